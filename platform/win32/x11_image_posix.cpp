/*
 * Keeps one XImage for the current picture size and hands its areas to XPutImage. imageOf decides,
 * when it makes the image, whether the caller's pixels can be sent directly or go through
 * m_vConverted first, and put follows that choice until the size changes. The image never owns its
 * data, so releaseImage detaches it before the XImage is destroyed. The display must still be open
 * when the object goes, as its GC is freed through it.
 */
#include "platform/win32/x11_image_posix.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

namespace platform::x11
{
namespace
{

// An 8-bit channel scaled into the bits of mask.
unsigned long toMask(std::uint32_t channel, unsigned long mask) noexcept
{
    // A zero mask has no lowest bit: countr_zero would return the full width of the type, and
    // shifting by that is undefined.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long top = mask >> shift;
    // Adding 127 rounds to the nearest step. For mask 0xF800 the shift is 11 and top is 31, so
    // channel 128 gives (3968 + 127) / 255 = 16, placed as 0x8000; 255 gives the full mask.
    return ((channel * top + 127) / 255) << shift;
}

}  // namespace

CX11Image::CX11Image(Display* display, ::Window window, Visual* visual, int depth)
    : m_pDisplay(display), m_nWindow(window), m_pVisual(visual), m_nDepth(depth),
      m_pGc(XCreateGC(display, window, 0, nullptr))
{
}

CX11Image::~CX11Image()
{
    releaseImage();
    XFreeGC(m_pDisplay, m_pGc);
}

void CX11Image::releaseImage() noexcept
{
    if (m_pImage == nullptr)
        return;
    m_pImage->data = nullptr;  // borrowed: XDestroyImage would free it
    XDestroyImage(m_pImage);
    m_pImage = nullptr;
}

XImage* CX11Image::imageOf(int width, int height)
{
    if (m_pImage != nullptr && m_pImage->width == width && m_pImage->height == height)
        return m_pImage;
    releaseImage();
    m_pImage = XCreateImage(m_pDisplay, m_pVisual, static_cast<unsigned>(m_nDepth), ZPixmap, 0, nullptr,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (m_pImage == nullptr)
        return nullptr;
    // The source rows are packed without padding, so a longer line in the image would skew each
    // row after the first.
    m_bAsTheyAre = takesPixelsAsTheyAre(*m_pImage) && m_pImage->bytes_per_line == width * 4;
    if (!m_bAsTheyAre)
    {
        m_vConverted.resize(static_cast<std::size_t>(m_pImage->bytes_per_line) * height);
        m_pImage->data = m_vConverted.data();
    }
    return m_pImage;
}

bool CX11Image::takesPixelsAsTheyAre(const XImage& image) const noexcept
{
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.byte_order == hostOrder && image.red_mask == 0xFF0000 &&
           image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

void CX11Image::put(const std::uint32_t* pixels, int width, int height, const std::vector<RECT>& areas)
{
    XImage* image = imageOf(width, height);
    if (image == nullptr)
        return;
    const bool asTheyAre = m_bAsTheyAre;
    // Set anew on each call, since the cached image may still point at the pixels of an earlier
    // one. Xlib reads the data inside XPutImage, so the caller's buffer need not outlive this
    // call.
    if (asTheyAre)
        image->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    for (const RECT& area : areas)
    {
        const int left = std::max<int>(area.left, 0);
        const int top = std::max<int>(area.top, 0);
        const int right = std::min<int>(area.right, width);
        const int bottom = std::min<int>(area.bottom, height);
        // Also drops areas wholly outside the picture, whose unsigned width or height would
        // otherwise wrap to a huge value.
        if (left >= right || top >= bottom)
            continue;
        for (int y = top; y < bottom && !asTheyAre; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
                XPutPixel(image, x, y,
                          toMask((pixel >> 16) & 0xFF, image->red_mask) |
                              toMask((pixel >> 8) & 0xFF, image->green_mask) | toMask(pixel & 0xFF, image->blue_mask));
            }
        }
        XPutImage(m_pDisplay, m_nWindow, m_pGc, image, left, top, left, top, static_cast<unsigned>(right - left),
                  static_cast<unsigned>(bottom - top));
    }
}

}  // namespace platform::x11
