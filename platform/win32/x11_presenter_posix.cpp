// The presenter in a host's X11 window: its own connection to the display, a child window of the
// host's of the editor's size, and the stand-in window the editor draws into. Idle reads the
// connection's events and turns them into the stand-in's input, runs the stand-in's messages for
// the editor's windows, puts the parts of the stand-in's picture drawn into since (and the parts
// the server asked for again) into the child window with XPutImage, and shows the editor's
// tooltips in windows of their own (x11_popups_posix.cpp). Every X call runs on the thread that
// opened the editor, those that may fail under an error trap; an idle only flushes its requests,
// their errors reach the trap of a later idle, as idles wait for no reply. Closing destroys the
// windows and closes the connection, which frees whatever else the server holds for it.
#include "platform/win32/host_window.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/standin_test_posix.h"
#include "platform/win32/x11_error_trap_posix.h"
#include "platform/win32/x11_image_posix.h"
#include "platform/win32/x11_input_posix.h"
#include "platform/win32/x11_popups_posix.h"

namespace platform::x11
{
namespace
{

constexpr long kPointerEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | kPointerEvents;
constexpr long kKeyEvents = KeyPressMask | KeyReleaseMask;
// X resource ids have 29 bits: a larger value names no window.
constexpr std::uintptr_t kLargestResourceId = 0x1FFFFFFF;

struct CDisplayCloser
{
    void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};
// The connection, closed last: after every window and GC of it.
using CDisplayPointer = std::unique_ptr<Display, CDisplayCloser>;

class CX11Presenter final : public CHostWindow
{
public:
    // Takes over the connection and its window, a child of the host's of the parent's visual.
    CX11Presenter(CDisplayPointer&& display, ::Window window, const XWindowAttributes& parent, int width, int height)
        : m_pConnection(std::move(display)), m_pDisplay(m_pConnection.get()), m_nWindow(window),
          m_pImage(std::make_unique<CX11Image>(m_pDisplay, window, parent.visual, parent.depth)),
          m_pPopups(std::make_unique<CX11Popups>(m_pDisplay, window, parent.screen)),
          m_hSurface(standin::createHostParent(width, height)), m_input(m_hSurface, width, height)
    {
    }
    ~CX11Presenter() override;

    bool isComplete() const noexcept { return m_hSurface != nullptr; }

    HWND window() const noexcept override { return m_hSurface; }
    bool isEditorThread() const noexcept override { return std::this_thread::get_id() == m_owner; }
    void dispatchInput() override;
    void present() override;

private:
    void handle(XEvent& event);
    void paint();
    // Key events only while a text field of the editor has the focus: the host keeps its keys.
    void followTyping();

    CDisplayPointer m_pConnection;
    Display* m_pDisplay;
    ::Window m_nWindow;
    std::unique_ptr<CX11Image> m_pImage;
    std::unique_ptr<CX11Popups> m_pPopups;
    HWND m_hSurface;
    CX11Input m_input;
    std::thread::id m_owner = std::this_thread::get_id();
    standin::CWindowPixels m_shown;  // what the window shows
    std::vector<RECT> m_vPending;    // parts to put on the window
    bool m_bDispatching = false;
    bool m_bWindowGone = false;
    bool m_bTakingKeys = false;
};

CX11Presenter::~CX11Presenter()
{
    if (m_hSurface != nullptr)
        DestroyWindow(m_hSurface);
    CX11ErrorTrap trap(m_pDisplay);
    m_pPopups.reset();
    m_pImage.reset();
    if (!m_bWindowGone)
        XDestroyWindow(m_pDisplay, m_nWindow);
}

void CX11Presenter::dispatchInput()
{
    if (!isEditorThread() || m_bDispatching)
        return;
    m_bDispatching = true;
    {
        CX11ErrorTrap trap(m_pDisplay, CX11ErrorTrap::EWait::kNo);
        while (XPending(m_pDisplay) > 0)
        {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            // Of a run of moves only the last counts.
            while (event.type == MotionNotify && XEventsQueued(m_pDisplay, QueuedAlready) > 0)
            {
                XEvent next;
                XPeekEvent(m_pDisplay, &next);
                if (next.type != MotionNotify)
                    break;
                XNextEvent(m_pDisplay, &event);
            }
            handle(event);
        }
    }
    m_bDispatching = false;
}

void CX11Presenter::handle(XEvent& event)
{
    if (m_pPopups->handle(event) || event.xany.window != m_nWindow)
        return;
    switch (event.type)
    {
    case Expose:
        m_vPending.push_back({event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                              event.xexpose.y + event.xexpose.height});
        break;
    case DestroyNotify:
        m_bWindowGone = true;  // the host destroyed its window first
        break;
    default:
        m_input.dispatch(event);
        break;
    }
}

void CX11Presenter::present()
{
    if (!isEditorThread())
        return;
    if (!m_bDispatching)
        standin::runMessages(m_hSurface);
    if (m_bWindowGone)
        return;
    standin::refreshWindowPixels(m_hSurface, m_shown, m_vPending);
    CX11ErrorTrap trap(m_pDisplay, CX11ErrorTrap::EWait::kNo);
    paint();
    m_pPopups->present(m_hSurface);
    if (!m_bDispatching)
        followTyping();
    XFlush(m_pDisplay);
}

void CX11Presenter::paint()
{
    if (m_vPending.empty() || m_shown.pixels.empty())
        return;
    m_pImage->put(m_shown.pixels.data(), m_shown.nWidth, m_shown.nHeight, m_vPending);
    m_vPending.clear();
}

void CX11Presenter::followTyping()
{
    const bool typing = standin::typingInto(m_hSurface);
    if (typing == m_bTakingKeys)
        return;
    m_bTakingKeys = typing;
    XSelectInput(m_pDisplay, m_nWindow, kWindowEvents | (typing ? kKeyEvents : 0));
}

// The host's window, if it is one this display can put a child into; its attributes in attributes.
bool isUsableParent(Display* display, ::Window parent, XWindowAttributes& attributes)
{
    CX11ErrorTrap trap(display);
    const Status status = XGetWindowAttributes(display, parent, &attributes);
    return !trap.failed() && status != 0 && attributes.c_class == InputOutput;
}

}  // namespace
}  // namespace platform::x11

namespace platform
{

std::unique_ptr<CHostWindow> attachHostWindow(void* parent, int width, int height)
{
    using namespace platform::x11;
    const auto parentId = reinterpret_cast<std::uintptr_t>(parent);
    if (parentId == 0 || parentId > kLargestResourceId || width <= 0 || height <= 0)
        return nullptr;
    CDisplayPointer connection(XOpenDisplay(nullptr));
    Display* display = connection.get();
    if (display == nullptr)
        return nullptr;
    XWindowAttributes attributes{};
    ::Window window = 0;
    if (isUsableParent(display, parentId, attributes))
    {
        CX11ErrorTrap trap(display);
        XSetWindowAttributes settings{};
        settings.event_mask = kWindowEvents;
        settings.background_pixmap = None;  // no flash of a background before the first paint
        window = XCreateWindow(display, parentId, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                               CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixmap, &settings);
        XMapWindow(display, window);
        if (trap.failed())
            window = 0;
    }
    if (window == 0)
        return nullptr;
    auto presenter = std::make_unique<CX11Presenter>(std::move(connection), window, attributes, width, height);
    if (!presenter->isComplete())
        return nullptr;
    return presenter;
}

}  // namespace platform
