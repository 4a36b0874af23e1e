#pragma once
// The editor's popups (the stand-in's tooltips) on the screen beside the presenter's window:
// one override-redirect window each, at the popup's place relative to the presenter's window
// (whose stand-in window sits at the stand-in screen's origin), made when the popup shows,
// moved with it, put again when its pixels change or the server asks, destroyed when it goes.
// Editor's thread, under the caller's error trap.

#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "platform/win32/standin_test_posix.h"
#include "platform/win32/x11_image_posix.h"

namespace platform::x11
{

class CX11Popups
{
public:
    CX11Popups(Display* display, ::Window anchor, Screen* screen) noexcept;
    // Destroys the popups' windows; before the connection closes.
    ~CX11Popups();
    CX11Popups(const CX11Popups&) = delete;
    CX11Popups& operator=(const CX11Popups&) = delete;

    // Follows the popups root's windows own now.
    void present(HWND root);
    // Takes an Expose of a popup's window; false for other windows' events.
    bool handle(const XEvent& event);

private:
    struct CPopup
    {
        HWND hWindow = nullptr;
        ::Window nWindow = 0;
        RECT rect{0, 0, 0, 0};  // on the screen, relative to the anchor
        std::unique_ptr<CX11Image> pImage;
        standin::CWindowPixels shown;
        bool bExposed = false;
    };

    CPopup& popupOf(const standin::CPopupWindow& shown, int originX, int originY);
    void destroy(CPopup& popup);

    Display* m_pDisplay;
    ::Window m_nAnchor;
    Screen* m_pScreen;
    std::vector<CPopup> m_vPopups;
    standin::CWindowPixels m_read;
};

}  // namespace platform::x11
