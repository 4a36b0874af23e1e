#pragma once
// The Linux stand-in's window records, shared by its class registry, window
// tree, painting, input, message queue and predefined controls. Every record
// lives in the one live set and is reached only with the stand-in's lock held
// (standin_core_posix.h); window procedures are called without it, so they may
// call back. GUI thread.

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/win32/standin_core_posix.h"

namespace platform::standin
{

enum class EWindowKind
{
    kButton,
    kEdit,
    kTooltips,
    kRegistered
};

struct CStandInWindow
{
    EWindowKind eKind;
    std::u16string className;
    WNDPROC pfnProc;  // the class's, or the predefined control's own procedure
    DWORD dwStyle;
    std::u16string title;
    HWND hParent;
    int nId;
    bool bVisible;
    bool bEnabled;
    RECT rect;  // in the parent's client coordinates (the screen's for top-level
                // windows)
    std::vector<std::uint32_t> surface;
    std::vector<RECT> updateRegion;
    RECT drawn{0, 0, 0, 0};  // the part of the client area drawn into since a reader took it
    bool bEraseRequested = false;
    LONG_PTR nUserData = 0;
    WPARAM nCheck = BST_UNCHECKED;
    bool bPushed = false;
    WPARAM hFont = 0;
    int nTools = 0;
    LRESULT nMaxTipWidth = -1;  // tooltips: -1 keeps the text on one line
    bool bTrackLeave = false;
    bool bDestroying = false;
    std::uint64_t nOrder = 0;  // creation order: later siblings lie on top
};

// Children of the window, bottom to top; with the lock held.
std::vector<CStandInWindow*> childrenOf(HWND window);

// The live windows; with the lock held.
std::unordered_set<const CStandInWindow*>& liveWindows();
// Counts the changes of which windows live, where they lie and which are shown; with the lock held.
std::uint64_t& layoutChanges();
// Adds the part of the window that a drawing inside area and clip may touch to its drawn part;
// with the lock held.
void noteWindowDrawing(CStandInWindow& window, const CClip& clip, const RECT& area);

// The live record of a handle, or null; with the lock held.
CStandInWindow* windowOf(HWND handle);
HWND handleOf(const CStandInWindow* window);
int windowWidth(const CStandInWindow& window);
int windowHeight(const CStandInWindow& window);
// Whether the window is root or lies under it, through parents and owners (a
// popup's hParent is its owner); every window when root is null. With the lock
// held.
bool insideTree(const CStandInWindow& window, HWND root);
// Whether the window and its ancestors up to its top-level window are visible.
bool shownOnScreen(const CStandInWindow& window);
// The window's client origin in screen coordinates.
POINT screenOrigin(const CStandInWindow& window);

// Class names compare ignoring ASCII case.
bool sameClass(const std::u16string& a, const std::u16string& b);
// The window procedure of a registered class, or null; with the lock held.
WNDPROC registeredProcedure(const std::u16string& className);
// The kind and procedure of a predefined control's class; false for other
// names.
bool predefinedClass(const std::u16string& className, EWindowKind& kind, WNDPROC& proc);

// WM_PAINT of a "BUTTON": its face, mark and title; takes the lock as it needs it.
void paintButton(HWND handle);

// Adds to the window's update region (clamped to its client area); with the
// lock held.
void invalidateLocked(CStandInWindow& window, const RECT* rect, bool erase);
// Focus of the whole stand-in; with the lock held.
HWND& focusWindow();

// Sends WM_PAINT to each visible window with an update region under root (all
// windows when null), parents first; answers how many.
int paintPendingWindows(HWND root);
// Drops the window from the input, timer and queue state when it is destroyed;
// with the lock.
void forgetWindowInput(HWND window);
void forgetWindowTimers(HWND window);

// The window's title (the text of edits), empty for a dead window; takes the lock.
std::u16string windowTitle(HWND window);

}  // namespace platform::standin
