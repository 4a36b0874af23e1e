#include "platform/win32/x11_popups_posix.h"

#include <algorithm>

namespace platform::x11
{
namespace
{

unsigned widthOf(const RECT& rect)
{
    return static_cast<unsigned>(rect.right - rect.left);
}

unsigned heightOf(const RECT& rect)
{
    return static_cast<unsigned>(rect.bottom - rect.top);
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

CX11Popups::CX11Popups(Display* display, ::Window anchor, Screen* screen) noexcept
    : m_pDisplay(display), m_nAnchor(anchor), m_pScreen(screen)
{
}

CX11Popups::~CX11Popups()
{
    for (CPopup& popup : m_vPopups)
        destroy(popup);
}

void CX11Popups::destroy(CPopup& popup)
{
    popup.pImage.reset();
    XDestroyWindow(m_pDisplay, popup.nWindow);
}

// Finds the entry of a shown popup or makes and maps a new window for it. The reference points
// into m_vPopups and holds until the vector next grows or shrinks, so it must not be kept across
// another call.
CX11Popups::CPopup& CX11Popups::popupOf(const standin::CPopupWindow& shown, int originX, int originY)
{
    auto found = std::find_if(m_vPopups.begin(), m_vPopups.end(),
                              [&](const CPopup& popup) { return popup.hWindow == shown.hWindow; });
    const int x = originX + shown.rect.left;
    const int y = originY + shown.rect.top;
    if (found != m_vPopups.end())
    {
        if (!sameRect(found->rect, shown.rect))
        {
            XMoveResizeWindow(m_pDisplay, found->nWindow, x, y, widthOf(shown.rect), heightOf(shown.rect));
            found->rect = shown.rect;
            // Forgetting the last picture makes present see a difference and send it again for the
            // new place and size.
            found->shown.pixels.clear();
        }
        return *found;
    }
    XSetWindowAttributes settings{};
    settings.override_redirect = True;  // no frame and no focus from a window manager
    settings.save_under = True;
    settings.event_mask = ExposureMask;
    CPopup popup;
    popup.hWindow = shown.hWindow;
    popup.rect = shown.rect;
    popup.nWindow =
        XCreateWindow(m_pDisplay, RootWindowOfScreen(m_pScreen), x, y, widthOf(shown.rect), heightOf(shown.rect), 0,
                      DefaultDepthOfScreen(m_pScreen), InputOutput, DefaultVisualOfScreen(m_pScreen),
                      CWOverrideRedirect | CWSaveUnder | CWEventMask, &settings);
    popup.pImage = std::make_unique<CX11Image>(m_pDisplay, popup.nWindow, DefaultVisualOfScreen(m_pScreen),
                                               DefaultDepthOfScreen(m_pScreen));
    XMapRaised(m_pDisplay, popup.nWindow);
    m_vPopups.push_back(std::move(popup));
    return m_vPopups.back();
}

void CX11Popups::present(HWND root)
{
    const std::vector<standin::CPopupWindow> now = standin::shownPopups(root);
    std::erase_if(m_vPopups, [&](CPopup& popup) {
        const bool gone = std::none_of(
            now.begin(), now.end(), [&](const standin::CPopupWindow& shown) { return shown.hWindow == popup.hWindow; });
        if (gone)
            destroy(popup);
        return gone;
    });
    // Without popups the call below is spared, which waits for a reply from the server.
    if (now.empty())
        return;
    int originX = 0;
    int originY = 0;
    ::Window child = 0;
    // Yields the anchor's top left corner in root coordinates. With the anchor at (300, 200), a
    // popup whose rect starts at (10, 20) goes to (310, 220).
    XTranslateCoordinates(m_pDisplay, m_nAnchor, RootWindowOfScreen(m_pScreen), 0, 0, &originX, &originY, &child);
    for (const standin::CPopupWindow& shown : now)
    {
        CPopup& popup = popupOf(shown, originX, originY);
        // When the read fails the window keeps what it shows, and bExposed stays set for a later
        // try.
        if (!standin::readWindowPixels(shown.hWindow, m_read))
            continue;
        // An unchanged picture is not sent again unless the server lost part of the window.
        if (!popup.bExposed && m_read.pixels == popup.shown.pixels)
            continue;
        // Swapping avoids copying the pixels; the old picture's buffer becomes m_read, for the
        // next read to fill.
        std::swap(popup.shown, m_read);
        popup.bExposed = false;
        popup.pImage->put(popup.shown.pixels.data(), popup.shown.nWidth, popup.shown.nHeight,
                          {{0, 0, popup.shown.nWidth, popup.shown.nHeight}});
    }
}

bool CX11Popups::handle(const XEvent& event)
{
    for (CPopup& popup : m_vPopups)
    {
        if (popup.nWindow == event.xany.window)
        {
            // Kept once set, so another kind of event arriving before the next present does not
            // cancel the repaint.
            popup.bExposed = popup.bExposed || event.type == Expose;
            // True for any event of a popup's window, not just an Expose, so the caller does not
            // take it for one of its own.
            return true;
        }
    }
    return false;
}

}  // namespace platform::x11
