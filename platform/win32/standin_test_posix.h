#pragma once
// The Linux stand-in driven from outside (tests, the host's editor command and
// the presenter in a host's X11 window; no product code calls it): input
// injected as the pointer, the buttons and the keyboard would make it, the
// message loop run by hand, a window's pixels read back, and live object counts
// for leak checks. GUI thread.

#include <cstdint>
#include <vector>

#include "platform/win32/win32_api.h"

namespace platform::standin
{

// Mouse input at (x, y) of the window's client area: WM_MOUSEMOVE,
// WM_[LRM]BUTTONDOWN/UP or WM_LBUTTONDBLCLK. It goes to the capture window if
// there is one, else to the deepest visible, enabled child under the point, in
// that window's coordinates; a button released over the button it went down on
// clicks it. keys are the MK_ bits besides the buttons (the stand-in adds the
// buttons that are down).
void injectMouse(HWND window, UINT message, int x, int y, WPARAM keys = 0);
// The pointer left the window: the window under it that tracks leaving gets
// WM_MOUSELEAVE. Nothing when the pointer was over none of the window's tree.
void injectLeave(HWND window);
// WM_MOUSEWHEEL with delta in WHEEL_DELTA units at (x, y) of the window's
// client area; it goes to the focus window's or the pointed window's procedure
// as Windows routes it.
void injectWheel(HWND window, int x, int y, int delta, WPARAM keys = 0);
// WM_KEYDOWN/WM_KEYUP (virtual key) or WM_CHAR (UTF-16 unit) to the focus
// window, else to the given one; key downs and ups also change GetKeyState.
void injectKey(HWND window, UINT message, WPARAM key);
// WM_COMMAND as a child control would send it.
LRESULT injectCommand(HWND window, WPARAM wParam, LPARAM lParam);

// Dispatches every posted message, then paints every window with an update
// region, then fires due timers; answers the number of messages dispatched.
// With root, only those of root and the windows under it or owned by it.
int runMessages(HWND root = nullptr);

// A visible top-level window of width x height at the screen's origin for a
// host's editor to open in (its own class, which paints nothing); null on
// failure.
HWND createHostParent(int width, int height);
// Whether the keyboard focus is on an edit control under root.
bool typingInto(HWND root);
// The visible, non-empty top-level windows that root's windows own (tooltips),
// bottom to top, with their rectangles on the screen.
struct CPopupWindow
{
    HWND hWindow = nullptr;
    RECT rect{0, 0, 0, 0};
};
std::vector<CPopupWindow> shownPopups(HWND root);

// The window's pixels with its visible children composited, 32-bit BGRA rows
// top-down.
struct CWindowPixels
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint32_t> pixels;
    std::uint64_t nLayout = 0;  // for refreshWindowPixels: the windows' layout it shows
};
bool readWindowPixels(HWND window, CWindowPixels& out);
// Brings picture, the window's pixels as readWindowPixels gave them, up to
// date: composites again only the parts of the window's tree drawn into since
// the last call (those parts are taken: one such picture a tree), the whole
// window on the first call and after windows were made, destroyed, moved,
// resized, shown or hidden; appends the renewed parts (client coordinates) to
// renewed. Allocates nothing while the window's size stays.
bool refreshWindowPixels(HWND window, CWindowPixels& picture, std::vector<RECT>& renewed);

// Live objects of the stand-in: windows, device contexts (memory and window),
// GDI objects (bitmaps, fonts, brushes), GDI+ objects (graphics, brushes, pens,
// images, families, fonts, string formats) and tooltip windows.
struct CLiveCounts
{
    int nWindows = 0;
    int nDeviceContexts = 0;
    int nGdiObjects = 0;
    int nGdiplusObjects = 0;
    int nTooltips = 0;
};
CLiveCounts liveCounts();

}  // namespace platform::standin
