#pragma once
// Catches the X errors of one display's requests made on the calling thread while it lives, so
// that Xlib's default handler, which ends the process, never sees them: a host's window that is
// gone or never was one fails a request, not the host. Errors of other displays or threads go
// on to the handler installed before. Traps nest; the last one out puts the handler back. Made
// and destroyed on one thread; any thread may have its own. A trap that does not wait leaves the
// errors of its requests to a later trap of the display, the one alive when Xlib reads them.

#include <X11/Xlib.h>

namespace platform::x11
{

class CX11ErrorTrap
{
public:
    enum class EWait
    {
        kYes,
        kNo
    };
    explicit CX11ErrorTrap(Display* display, EWait wait = EWait::kYes);
    // With EWait::kYes waits for the replies to every request made under the trap first.
    ~CX11ErrorTrap();
    CX11ErrorTrap(const CX11ErrorTrap&) = delete;
    CX11ErrorTrap& operator=(const CX11ErrorTrap&) = delete;

    // Waits for the replies so far; whether any request made under the trap failed.
    bool failed();

private:
    static int onError(Display* display, XErrorEvent* error);

    Display* m_pDisplay;
    CX11ErrorTrap* m_pOuter;  // the trap this one nests in on this thread, or null
    EWait m_eWait;
    bool m_bFailed = false;
};

}  // namespace platform::x11
