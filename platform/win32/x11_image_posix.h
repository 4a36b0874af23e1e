#pragma once
// Puts rectangles of a 32-bit BGRA picture (rows top-down, alpha ignored) into an X window with
// XPutImage: the picture's own memory when the window's visual takes its pixels as they are (24
// or 32 bits of depth at 32 bits a pixel, 8-bit channels in the BGRA places, the host's byte
// order), else a copy converted pixel by pixel for the visual's masks. The XImage and the copy
// are made once for a picture's size. Editor's thread, under the caller's error trap.

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/win32/win32_api.h"

namespace platform::x11
{

class CX11Image
{
public:
    CX11Image(Display* display, ::Window window, Visual* visual, int depth);
    ~CX11Image();
    CX11Image(const CX11Image&) = delete;
    CX11Image& operator=(const CX11Image&) = delete;

    // Each area (clipped to the picture) of the picture, width x height, to the same place.
    void put(const std::uint32_t* pixels, int width, int height, const std::vector<RECT>& areas);

private:
    bool takesPixelsAsTheyAre(const XImage& image) const noexcept;
    // The image of a picture of width x height, made again when the size changes; null on failure.
    XImage* imageOf(int width, int height);
    void releaseImage() noexcept;

    Display* m_pDisplay;
    ::Window m_nWindow;
    Visual* m_pVisual;
    int m_nDepth;
    GC m_pGc;
    XImage* m_pImage = nullptr;  // its data borrowed: the picture's or m_vConverted's
    bool m_bAsTheyAre = false;
    std::vector<char> m_vConverted;  // the converted picture, when the visual needs one
};

}  // namespace platform::x11
