// Stand-in of Win32 input: the pointer's position and buttons, the keys that
// are down, mouse capture and leave tracking, and the injection of input as the
// system would route it.
#include <array>
#include <utility>

#include "platform/win32/standin_test_posix.h"
#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

// Pointer and keyboard state shared by the inject functions and by the capture, cursor and key
// calls below. GetCursorPos and GetKeyState answer from it, so they reflect injected input rather
// than a real device.
struct CInputState
{
    POINT cursor{0, 0};
    // MK_LBUTTON, MK_RBUTTON and MK_MBUTTON bits of the buttons now down, ready to be merged into
    // a message's wParam.
    WPARAM nButtons = 0;
    HWND hCapture = nullptr;
    // The window that last took an injected mouse message, null once the pointer has left;
    // enterLocked compares against it to notice a change.
    HWND hHover = nullptr;
    std::array<bool, 256> keysDown{};
};

// Built on the first call and kept for the process. It takes no lock itself, so its users must run
// under standinLock.
CInputState& input()
{
    static CInputState state;
    return state;
}

// The left and top edges belong to the window, the right and bottom ones do not: with origin 10
// and width 20, x = 29 hits and x = 30 misses.
bool contains(const CStandInWindow& window, POINT screen)
{
    const POINT origin = screenOrigin(window);
    return screen.x >= origin.x && screen.y >= origin.y && screen.x < origin.x + windowWidth(window) &&
           screen.y < origin.y + windowHeight(window);
}

// The topmost visible descendant under the screen point, or the window itself.
CStandInWindow* deepestAt(CStandInWindow& window, POINT screen)
{
    std::vector<CStandInWindow*> children = childrenOf(handleOf(&window));
    // Walked from the back, so where siblings overlap the last entry of childrenOf wins. The
    // search then stays inside that child's rectangle.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        if ((*it)->bVisible && contains(**it, screen))
            return deepestAt(**it, screen);
    }
    return &window;
}

// Answers 0 for moves and other messages, which lets injectMouse merge the result into nButtons
// without changing it.
WPARAM buttonOf(UINT message)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return MK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return MK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

bool isButtonUp(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

WPARAM modifierBits()
{
    return (input().keysDown[VK_SHIFT] ? MK_SHIFT : 0) | (input().keysDown[VK_CONTROL] ? MK_CONTROL : 0);
}

// Moves the pointer to a window; the window it leaves gets WM_MOUSELEAVE if it
// tracks it. With the lock held; answers the window to notify, or null.
HWND enterLocked(HWND target)
{
    HWND left = nullptr;
    if (input().hHover != target)
    {
        // The tracking flag is cleared as the handle is picked, so one request yields one
        // WM_MOUSELEAVE and the window has to ask again for the next.
        if (CStandInWindow* previous = windowOf(input().hHover); previous && previous->bTrackLeave)
        {
            previous->bTrackLeave = false;
            left = input().hHover;
        }
        input().hHover = target;
    }
    return left;
}

// Moves the cursor to (x, y) in the client area of handle and answers the window the
// pointer's input goes to: the capture, else the deepest window under the cursor; null
// when handle is no window. With the lock held; screen receives the cursor's position.
CStandInWindow* pointerTargetLocked(HWND handle, int x, int y, POINT& screen)
{
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return nullptr;
    const POINT origin = screenOrigin(*window);
    screen = POINT{origin.x + x, origin.y + y};
    input().cursor = screen;
    // A capture whose window is gone resolves to null and falls back to the hit test, which starts
    // at the given window, not at its top-level parent.
    CStandInWindow* receiver = windowOf(input().hCapture);
    if (receiver == nullptr)
        receiver = deepestAt(*window, screen);
    return receiver;
}

}  // namespace

// Clears the references to a window without sending it WM_MOUSELEAVE. It takes no lock itself,
// unlike the inject functions.
void forgetWindowInput(HWND window)
{
    if (input().hCapture == window)
        input().hCapture = nullptr;
    if (input().hHover == window)
        input().hHover = nullptr;
}

void injectMouse(HWND handle, UINT message, int x, int y, WPARAM keys)
{
    HWND target = nullptr;
    HWND left = nullptr;
    LPARAM position = 0;
    WPARAM state = 0;
    {
        CStandInLock lock(standinLock());
        POINT screen{};
        CStandInWindow* receiver = pointerTargetLocked(handle, x, y, screen);
        if (receiver == nullptr)
            return;
        if (!receiver->bEnabled)
            return;  // disabled windows take no mouse input
        target = handleOf(receiver);
        left = enterLocked(target);
        const WPARAM button = buttonOf(message);
        // The button state is updated before it is merged below, so a button-down message carries
        // its own MK_ bit and a button-up message does not get it from nButtons.
        if (isButtonUp(message))
            input().nButtons &= ~button;
        else
            input().nButtons |= button;
        // Converts to the receiver's own client area. Injecting (15, 25) into a window at (100,
        // 50) gives screen (115, 75); a child at screen (110, 70) receives (5, 5). Under capture
        // the result may be negative: -3 is stored as 0xFFFD and GET_X_LPARAM reads it back as -3.
        const POINT client = screenOrigin(*receiver);
        position = MAKELPARAM(static_cast<WORD>(screen.x - client.x), static_cast<WORD>(screen.y - client.y));
        state = keys | input().nButtons | modifierBits();
    }
    // Both messages go out after the lock's scope, since window procedures may call back into this
    // state; the window being left hears first.
    if (left != nullptr)
        SendMessageW(left, WM_MOUSELEAVE, 0, 0);
    SendMessageW(target, message, state, position);
}

void injectLeave(HWND handle)
{
    HWND left = nullptr;
    {
        CStandInLock lock(standinLock());
        const CStandInWindow* window = windowOf(handle);
        const CStandInWindow* hover = windowOf(input().hHover);
        // The pointer has to be over the given window or one of its descendants; otherwise the
        // hover state of an unrelated window would be dropped.
        if (window == nullptr || hover == nullptr || !insideTree(*hover, handle))
            return;
        left = enterLocked(nullptr);
    }
    if (left != nullptr)
        SendMessageW(left, WM_MOUSELEAVE, 0, 0);
}

void injectWheel(HWND handle, int x, int y, int delta, WPARAM keys)
{
    HWND target = nullptr;
    LPARAM position = 0;
    WPARAM state = 0;
    {
        CStandInLock lock(standinLock());
        POINT screen{};
        CStandInWindow* receiver = pointerTargetLocked(handle, x, y, screen);
        if (receiver == nullptr)
            return;
        target = handleOf(receiver);
        // Unlike the button messages, the wheel message carries screen coordinates.
        position = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
        // The low word holds keys and buttons, the high word the signed delta: -120 becomes
        // 0xFF88, which GET_WHEEL_DELTA_WPARAM turns back into -120.
        state = MAKEWPARAM(static_cast<WORD>(keys | input().nButtons | modifierBits()),
                           static_cast<WORD>(static_cast<SHORT>(delta)));
    }
    SendMessageW(target, WM_MOUSEWHEEL, state, position);
}

void injectKey(HWND handle, UINT message, WPARAM key)
{
    HWND target = nullptr;
    {
        CStandInLock lock(standinLock());
        // Other messages, such as WM_CHAR, leave the key table alone. The mask keeps the index
        // within the 256 entries.
        if (message == WM_KEYDOWN || message == WM_KEYUP)
            input().keysDown[key & 0xFF] = message == WM_KEYDOWN;
        // Keys go to the focused window wherever it is; the given handle serves when no live
        // window has the focus.
        target = windowOf(focusWindow()) != nullptr ? focusWindow() : handle;
    }
    SendMessageW(target, message, key, message == WM_KEYUP ? LPARAM(0xC0000001) : LPARAM(1));
}

LRESULT injectCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(window, WM_COMMAND, wParam, lParam);
}

}  // namespace platform::standin

using namespace platform::standin;

HWND SetCapture(HWND handle)
{
    CStandInLock lock(standinLock());
    if (windowOf(handle) == nullptr)
        return nullptr;
    // Answers the previous holder. An unknown handle has returned above, leaving the capture as it
    // was.
    return std::exchange(input().hCapture, handle);
}

BOOL ReleaseCapture()
{
    CStandInLock lock(standinLock());
    input().hCapture = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    CStandInLock lock(standinLock());
    return input().hCapture;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    HWND leave = nullptr;
    {
        CStandInLock lock(standinLock());
        if (track == nullptr || track->cbSize < sizeof(TRACKMOUSEEVENT))
            return FALSE;
        CStandInWindow* window = windowOf(track->hwndTrack);
        if (window == nullptr)
            return FALSE;
        if ((track->dwFlags & TME_LEAVE) == 0)
            return TRUE;
        window->bTrackLeave = (track->dwFlags & TME_CANCEL) == 0;
        // A request for a window the pointer is not over is already fulfilled, so the flag is
        // dropped again. The message is posted rather than sent, so it arrives through the queue
        // and not inside this call.
        if (window->bTrackLeave && input().hHover != track->hwndTrack)
        {
            window->bTrackLeave = false;
            leave = track->hwndTrack;  // the pointer is elsewhere already
        }
    }
    if (leave != nullptr)
        PostMessageW(leave, WM_MOUSELEAVE, 0, 0);
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    CStandInLock lock(standinLock());
    if (point == nullptr)
        return FALSE;
    *point = input().cursor;
    return TRUE;
}

SHORT GetKeyState(int virtualKey)
{
    CStandInLock lock(standinLock());
    // The set high bit makes the result -32768, so callers may test either the bit or a negative
    // value.
    return input().keysDown[static_cast<unsigned>(virtualKey) & 0xFF] ? SHORT(0x8000 - 65536) : 0;
}

// Nothing is allocated, and loading the same resource number twice gives equal handles.
HCURSOR LoadCursorW(HINSTANCE /*instance*/, LPCWSTR name)
{
    // Cursors have no picture here: the resource number stands for the cursor.
    return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    static HCURSOR s_current = nullptr;
    CStandInLock lock(standinLock());
    return std::exchange(s_current, cursor);
}
