/*
 * Counts the live traps of the process under a mutex, so that the first one installs the shared
 * Xlib handler and the last one takes it out. Beside that each thread keeps its own chain of
 * traps, innermost first, which the handler walks to find the trap an error belongs to. The
 * destructor restores the outer trap as the head, so traps must end in the reverse order of their
 * making.
 */
#include "platform/win32/x11_error_trap_posix.h"

#include <mutex>

namespace platform::x11
{
namespace
{

std::mutex g_handlerMutex;
int g_nTraps = 0;
XErrorHandler g_pfnPrevious = nullptr;

thread_local CX11ErrorTrap* t_pInnermost = nullptr;

}  // namespace

CX11ErrorTrap::CX11ErrorTrap(Display* display, EWait wait) : m_pDisplay(display), m_pOuter(t_pInnermost), m_eWait(wait)
{
    {
        const std::lock_guard<std::mutex> lock(g_handlerMutex);
        if (g_nTraps++ == 0)
            g_pfnPrevious = XSetErrorHandler(&CX11ErrorTrap::onError);
    }
    t_pInnermost = this;
}

CX11ErrorTrap::~CX11ErrorTrap()
{
    // Comes before the unlinking below, so errors that arrive during this wait still find the
    // trap.
    if (m_eWait == EWait::kYes)
        XSync(m_pDisplay, False);
    t_pInnermost = m_pOuter;
    const std::lock_guard<std::mutex> lock(g_handlerMutex);
    if (--g_nTraps == 0)
    {
        // A handler someone installed after ours stays in place.
        const XErrorHandler current = XSetErrorHandler(g_pfnPrevious);
        if (current != &CX11ErrorTrap::onError)
            XSetErrorHandler(current);
    }
}

bool CX11ErrorTrap::failed()
{
    XSync(m_pDisplay, False);
    return m_bFailed;
}

int CX11ErrorTrap::onError(Display* display, XErrorEvent* error)
{
    for (CX11ErrorTrap* trap = t_pInnermost; trap != nullptr; trap = trap->m_pOuter)
    {
        if (trap->m_pDisplay == display)
        {
            trap->m_bFailed = true;
            return 0;
        }
    }
    XErrorHandler previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_handlerMutex);
        previous = g_pfnPrevious;
    }
    return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace platform::x11
