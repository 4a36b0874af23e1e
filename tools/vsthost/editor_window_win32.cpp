// The editor's parent on Windows: a real top-level window; input goes to the enabled child window
// under the point and the picture is read back from the window's device context.
#include "tools/vsthost/CEditorWindow.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace
{
constexpr const wchar_t* kClassName = L"VstHostEditorParent";
// Indexed by the value of EMouse, so the order must stay that of the enum.
constexpr UINT kMouseMessages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};

// The deepest visible, enabled child under a client point of the window, and the point in its
// client coordinates: a disabled child takes no input, as with a real pointer.
HWND windowAt(HWND window, POINT& point)
{
    // Each round goes one level down, as the call looks at immediate children only. It returns the
    // window itself when no child qualifies and null when the point lies outside; both end the
    // search. The point is mapped before the step down, so it stays relative to the current
    // window: with a child at (10, 20), (50, 60) becomes (40, 40).
    for (;;)
    {
        HWND child = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == window)
            return window;
        MapWindowPoints(window, child, &point, 1);
        window = child;
    }
}
}  // namespace

struct CEditorWindow::CState
{
    HWND hWindow = nullptr;
    bool bRegistered = false;
    // Kept between calls to mouse, so that a move during a drag still reports the button as held.
    WPARAM nButtons = 0;
};

CEditorWindow::CEditorWindow() : m_pState(std::make_unique<CState>()) {}

CEditorWindow::~CEditorWindow()
{
    destroy();
}

bool CEditorWindow::bind(const CPluginLoader& /*loader*/, bool x11, std::string& error)
{
    if (x11)
        error = "X11 parent windows are made on Linux only";
    return !x11;  // any module's editor can be shown in a real window
}

bool CEditorWindow::create(int width, int height, std::string& error)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    // Registration fails if the class already exists. The flag is then false and destroy leaves
    // the class alone, while the window is still attempted.
    m_pState->bRegistered = RegisterClassW(&windowClass) != 0;
    // A popup without border or caption, so its client area is the full width by height.
    m_pState->hWindow = CreateWindowExW(0, kClassName, L"Editor", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_pState->hWindow == nullptr)
    {
        error = "cannot make a parent window for the editor (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

void* CEditorWindow::parentHandle() const noexcept
{
    return m_pState->hWindow;
}

void CEditorWindow::runMessages()
{
    MSG message;
    // The null window filter takes messages for all windows of this thread, the editor's children
    // included. The loop ends when the queue is empty and does not wait.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void CEditorWindow::mouse(EMouse what, int x, int y)
{
    if (m_pState->hWindow == nullptr)
        return;
    // Updated before sending, so the down message carries the flag and the up message does not.
    if (what == EMouse::kDown)
        m_pState->nButtons |= MK_LBUTTON;
    else if (what == EMouse::kUp)
        m_pState->nButtons &= ~WPARAM(MK_LBUTTON);
    POINT point{x, y};
    // A window that has captured the mouse gets the message even if the point lies outside it,
    // which keeps a drag going.
    HWND target = GetCapture();
    if (target != nullptr)
        MapWindowPoints(m_pState->hWindow, target, &point, 1);
    else
        target = windowAt(m_pState->hWindow, point);
    // The real cursor moves first, so a handler that asks for its position finds the same point as
    // in the message.
    POINT screen{x, y};
    ClientToScreen(m_pState->hWindow, &screen);
    SetCursorPos(screen.x, screen.y);
    // Returns only once the target has handled the message. The point is in the target's client
    // coordinates and may be negative in a drag: -5 travels as 0xFFFB and reads back as -5 when
    // taken as signed 16 bits.
    SendMessageW(target, kMouseMessages[static_cast<int>(what)], m_pState->nButtons,
                 MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

bool CEditorWindow::readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    RECT client{};
    if (m_pState->hWindow == nullptr || !GetClientRect(m_pState->hWindow, &client))
        return false;
    width = client.right;
    height = client.bottom;
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits a pixel the rows have no padding, so
    // the picture can be copied in one run.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC window = GetDC(m_pState->hWindow);
    HDC memory = CreateCompatibleDC(window);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool done = false;
    if (bitmap != nullptr)
    {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        done = BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch drawing calls, so they must be flushed before the bits are read directly.
        GdiFlush();
        const auto* read = static_cast<const std::uint32_t*>(bits);
        pixels.assign(read, read + static_cast<std::size_t>(width) * height);
        // The blit does not provide a usable alpha, so it is set to opaque: 0x00336699 becomes
        // 0xFF336699.
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
        // A bitmap cannot be deleted while selected. Its bits go with it, hence the copy above.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(m_pState->hWindow, window);
    return done;
}

void CEditorWindow::destroy() noexcept
{
    if (m_pState->hWindow != nullptr)
        DestroyWindow(m_pState->hWindow);
    m_pState->hWindow = nullptr;
    // Comes after DestroyWindow, because a class with a window still open cannot be unregistered.
    if (m_pState->bRegistered)
        UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    m_pState->bRegistered = false;
}
