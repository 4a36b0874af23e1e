// The frame's child window: its class, its life and its window procedure.
#include "platform/vstgui/CFrame.h"

#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CTextEdit.h"
#include "platform/vstgui/CTooltipSupport.h"
#include "platform/win32/module_handle.h"

#include <mutex>
#include <utility>

namespace
{
const WCHAR* const kFrameClassName = WIDE_TEXT("SorvaneToolkitFrame");

// Guards the count together with the register and unregister calls, so one frame cannot find the
// class registered just as another frame's release removes it.
std::mutex g_classMutex;
// Counts holders of the class, not live windows: it goes up before the window is made and comes
// down after the window is gone.
int g_nFrameWindows = 0;

// The first holder registers the class and later ones just raise the count. If registration fails
// the count stays at 0, so the next call tries again.
bool acquireFrameClass()
{
    const std::lock_guard<std::mutex> lock(g_classMutex);
    if (g_nFrameWindows == 0)
    {
        WNDCLASSW windowClass{};
        // Without CS_DBLCLKS Windows sends no double-click messages, and buttonOfMessage would
        // have no kDoubleClick to report.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &CFrame::frameWindowProc;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
        windowClass.lpszClassName = kFrameClassName;
        if (RegisterClassW(&windowClass) == 0)
            return false;
    }
    ++g_nFrameWindows;
    return true;
}

// The last holder unregisters. Windows does not remove a DLL's classes when it unloads it, and a
// class left behind would still point at frameWindowProc.
void releaseFrameClass()
{
    const std::lock_guard<std::mutex> lock(g_classMutex);
    if (g_nFrameWindows > 0 && --g_nFrameWindows == 0)
        UnregisterClassW(kFrameClassName, platform::moduleInstance());
}

long buttonsFromKeys(WPARAM keys) noexcept
{
    long buttons = 0;
    if ((keys & MK_LBUTTON) != 0)
        buttons |= kLButton;
    if ((keys & MK_RBUTTON) != 0)
        buttons |= kRButton;
    if ((keys & MK_MBUTTON) != 0)
        buttons |= kMButton;
    if ((keys & MK_SHIFT) != 0)
        buttons |= kShift;
    if ((keys & MK_CONTROL) != 0)
        buttons |= kControl;
    // Mouse messages carry no flag for Alt, so it is read from the keyboard state; the high bit
    // means the key is down.
    if ((GetKeyState(VK_MENU) & 0x8000) != 0)
        buttons |= kAlt;
    return buttons;
}

// Names the button that caused the message. On a release the key flags no longer contain that
// button, so callers combine both: letting go of the left button with Shift held gives kShift from
// the flags and kLButton from here.
long buttonOfMessage(UINT message) noexcept
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return kLButton;
    case WM_LBUTTONDBLCLK:
        return kLButton | kDoubleClick;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return kRButton;
    case WM_RBUTTONDBLCLK:
        return kRButton | kDoubleClick;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return kMButton;
    case WM_MBUTTONDBLCLK:
        return kMButton | kDoubleClick;
    default:
        return 0;
    }
}

// Signed client coordinates packed in a mouse message.
CPoint pointOf(LPARAM lParam) noexcept
{
    // The casts to short keep the sign. Under capture the pointer can be left of the window: a low
    // word of 0xFFFB becomes -5, not 65531.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

// Takes the class first, then makes the window as a child of m_hParent, and gives the class back
// if that fails. Expects no window to be open, since m_hWnd is overwritten.
bool CFrame::createWindow()
{
    if (!acquireFrameClass())
        return false;
    m_hWnd =
        CreateWindowExW(0, kFrameClassName, WIDE_TEXT(""), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        m_windowPosition.h, m_windowPosition.v, m_size.getWidth(), m_size.getHeight(), m_hParent,
                        nullptr, platform::moduleInstance(), nullptr);
    if (m_hWnd == nullptr)
    {
        releaseFrameClass();
        return false;
    }
    // Messages sent during CreateWindowExW arrive before this pointer is stored; fromWindow
    // returns null for them and they get default handling.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Kept apart from m_hWnd because the window can be destroyed from outside while the class is
    // still held.
    m_bHoldsClass = true;
    return true;
}

// May be called repeatedly, or after the window has already gone: each half runs only if its
// member is still set.
void CFrame::destroyWindow()
{
    if (m_hWnd != nullptr)
    {
        // The handle and the back pointer are cleared first, so the messages DestroyWindow sends,
        // WM_DESTROY among them, no longer reach this object and windowDestroyed does not run on
        // this path.
        const HWND window = std::exchange(m_hWnd, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    // Only once the window is gone: a class cannot be unregistered while a window of it lives.
    if (std::exchange(m_bHoldsClass, false))
        releaseFrameClass();
}

// Runs when the window is destroyed by something other than destroyWindow, such as its parent
// going away. The window still exists during WM_DESTROY, so the class stays held until
// destroyWindow gives it back.
void CFrame::windowDestroyed()
{
    if (m_pTooltips != nullptr)
        m_pTooltips->detach();
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
}

// Null before createWindow stores the pointer and after it is cut. The window must be of the frame
// class, because the user data is cast unchecked.
CFrame* CFrame::fromWindow(HWND window) noexcept
{
    if (window == nullptr)
        return nullptr;
    return reinterpret_cast<CFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Looks up the frame afresh for each message. Cases that return have handled the message; those
// that break go on to DefWindowProcW.
LRESULT CFrame::frameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CFrame* frame = fromWindow(window);
    if (frame == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);

    switch (message)
    {
    case WM_PAINT:
    {
        if (GetUpdateRect(window, nullptr, FALSE) == 0)
            return 0;
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        {
            // The inner block drops the context before EndPaint takes the device context back.
            const auto context = makeOwned<CDrawContext>(frame, dc, window);
            CRect update(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
            frame->drawRect(context, update);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
    {
        // An open text field hears that its edit window lost the focus.
        CTextEdit* edit = frame->m_pActiveEdit;
        // For a control's notification lParam is the control's window and the high word of wParam
        // the code. The edit's other codes are swallowed here and do not reach onNativeCommand.
        if (edit != nullptr && reinterpret_cast<HWND>(lParam) == edit->getEditWindow())
        {
            if (HIWORD(wParam) == EN_KILLFOCUS)
                edit->looseFocus();
            return 0;
        }
        const HDC dc = GetDC(window);
        {
            const auto context = makeOwned<CDrawContext>(frame, dc, window);
            frame->onNativeCommand(context, window, message, wParam, lParam);
        }
        ReleaseDC(window, dc);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    {
        CTextEdit* edit = frame->m_pActiveEdit;
        // The returned brush paints the field's background; other edit controls fall through to
        // the default colours.
        if (edit != nullptr && reinterpret_cast<HWND>(lParam) == edit->getEditWindow())
            return reinterpret_cast<LRESULT>(edit->editBackgroundBrush(reinterpret_cast<HDC>(wParam)));
        break;
    }
    case WM_ERASEBKGND:
        return 1;  // the frame paints every pixel
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    {
        // A click beside an open edit field ends the edit; the keyboard stays with the host.
        if (CTextEdit* edit = frame->m_pActiveEdit)
            edit->looseFocus();
        CPoint where = pointOf(lParam);
        const long buttons = buttonsFromKeys(wParam) | buttonOfMessage(message);
        // Capture keeps a drag going outside the window. It is taken only for kMouseEventHandled,
        // so a control that answers that it needs no moved or up events leaves the mouse free.
        if (frame->onMouseDown(where, buttons) == kMouseEventHandled)
            SetCapture(window);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        CPoint where = pointOf(lParam);
        const long buttons = buttonsFromKeys(wParam) | buttonOfMessage(message);
        frame->onMouseUp(where, buttons);
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        // Windows reports a leave once per request, so tracking is asked for again on the first
        // move after each leave. If the request fails the flag stays false and the next move
        // retries.
        if (!frame->m_bTrackingLeave)
        {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = window;
            frame->m_bTrackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        CPoint where = pointOf(lParam);
        frame->onMouseMoved(where, buttonsFromKeys(wParam));
        return 0;
    }
    case WM_MOUSELEAVE:
    {
        frame->m_bTrackingLeave = false;
        // WM_MOUSELEAVE carries no coordinates, so the frame's stored position stands in for them.
        CPoint where = frame->m_mousePosition;
        frame->onMouseExited(where, 0);
        return 0;
    }
    case WM_MOUSEWHEEL:
    {
        const CPoint packed = pointOf(lParam);
        // Wheel messages give screen coordinates, unlike the button and move messages, hence the
        // conversion to client coordinates.
        POINT screen{packed.h, packed.v};
        ScreenToClient(window, &screen);
        const CPoint where(screen.x, screen.y);
        // Distance in wheel notches: a delta of 120 gives 1.0, and a fine wheel's 30 gives 0.25
        // because the division is done in float.
        const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        frame->onWheel(where, distance, buttonsFromKeys(GET_KEYSTATE_WPARAM(wParam)));
        return 0;
    }
    case WM_TIMER:
        if (wParam == CTooltipSupport::kTimerId && frame->m_pTooltips != nullptr)
        {
            frame->m_pTooltips->onTimer();
            return 0;
        }
        break;
    case WM_DESTROY:
        frame->windowDestroyed();
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
