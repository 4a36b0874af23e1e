/*
 * Opens an X11 window on a display connection of its own, drives the pointer over it through XTest
 * and reads its picture back as opaque 32-bit pixels. create makes the connection that the other
 * operations work on; while it is closed, the input, sync and picture methods do nothing or return
 * false. XTest moves the server's own pointer, so a click is a move followed by button calls, each
 * pushed out by sync.
 */
#include "tools/vsthost/CX11ParentWindow.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <bit>

namespace
{

// A colour channel of a pixel as 8 bits, from the visual's mask for it.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no lowest bit to shift to and would make the divisor below 0.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    // Scales the field to 0..255 by its own maximum. Mask 0xF800 gives shift 11 and top 31, so a
    // field of 16 becomes 16 * 255 / 31 = 131.
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255u / top);
}

}  // namespace

CX11ParentWindow::~CX11ParentWindow()
{
    destroy();
}

bool CX11ParentWindow::create(int width, int height, std::string& error)
{
    m_pDisplay = XOpenDisplay(nullptr);
    if (m_pDisplay == nullptr)
    {
        error = "cannot open the X display (DISPLAY not set or not reachable)";
        return false;
    }
    int event = 0;
    int firstError = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(m_pDisplay, &event, &firstError, &major, &minor))
    {
        error = "the X server has no XTest extension to send the pointer's input with";
        // Closes the connection just opened, so this failure leaves none behind.
        destroy();
        return false;
    }
    const int screen = DefaultScreen(m_pDisplay);
    m_nWindow = XCreateSimpleWindow(m_pDisplay, RootWindow(m_pDisplay, screen), 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, BlackPixel(m_pDisplay, screen),
                                    BlackPixel(m_pDisplay, screen));
    XStoreName(m_pDisplay, m_nWindow, "Editor");
    // Must precede the mapping, or MapNotify would not be reported and the wait below would not
    // end.
    XSelectInput(m_pDisplay, m_nWindow, StructureNotifyMask);
    XMapWindow(m_pDisplay, m_nWindow);
    XEvent mapped;
    // Mapping is asynchronous. Other structure events are dropped until the window is mapped,
    // which XGetImage requires.
    do
        XWindowEvent(m_pDisplay, m_nWindow, StructureNotifyMask, &mapped);
    while (mapped.type != MapNotify);
    XSelectInput(m_pDisplay, m_nWindow, NoEventMask);
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void* CX11ParentWindow::handle() const noexcept
{
    // The pointer carries the window's X id as a number; it is not an address to read from.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_nWindow));
}

void CX11ParentWindow::sync()
{
    if (m_pDisplay != nullptr)
        XSync(m_pDisplay, True);  // the window selects no events: nothing to keep
}

void CX11ParentWindow::move(int x, int y)
{
    if (m_pDisplay == nullptr)
        return;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTest takes root coordinates: with the window at (100, 50), the point (10, 20) becomes (110,
    // 70).
    XTranslateCoordinates(m_pDisplay, m_nWindow, DefaultRootWindow(m_pDisplay), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(m_pDisplay, DefaultScreen(m_pDisplay), rootX, rootY, CurrentTime);
    sync();
}

void CX11ParentWindow::button(bool down)
{
    if (m_pDisplay == nullptr)
        return;
    XTestFakeButtonEvent(m_pDisplay, Button1, down ? True : False, CurrentTime);
    sync();
}

bool CX11ParentWindow::readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    if (m_pDisplay == nullptr)
        return false;
    XImage* image = XGetImage(m_pDisplay, m_nWindow, 0, 0, static_cast<unsigned>(m_nWidth),
                              static_cast<unsigned>(m_nHeight), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    width = m_nWidth;
    height = m_nHeight;
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The image's own masks pick out the channels, so different pixel layouts end up in
            // one order, alpha, red, green, blue: pure red gives 0xFFFF0000.
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | channel(pixel, image->red_mask) << 16 |
                                                              channel(pixel, image->green_mask) << 8 |
                                                              channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}

void CX11ParentWindow::destroy() noexcept
{
    if (m_pDisplay == nullptr)
        return;
    // The window goes first, as this needs the open connection. Clearing both members lets a
    // second call return at once.
    if (m_nWindow != 0)
        XDestroyWindow(m_pDisplay, m_nWindow);
    m_nWindow = 0;
    XCloseDisplay(m_pDisplay);
    m_pDisplay = nullptr;
}
