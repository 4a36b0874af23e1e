/*
 * Writes 32-bit pixels into a buffer that someone else supplies, row after row without gaps.
 */
#include "effect/CPixelSurface.h"

#include <algorithm>
#include <cstring>

CPixelSurface::CPixelSurface(uint32_t* bits, int32_t width, int32_t height, CColor background) noexcept
{
    attach(bits, width, height, background);
}

void CPixelSurface::attach(uint32_t* bits, int32_t width, int32_t height, CColor background) noexcept
{
    // An unusable buffer also zeroes the size, so the pointer and the size always agree. The
    // previous buffer is dropped, not freed.
    const bool usable = bits && width > 0 && height > 0;
    m_pBits = usable ? bits : nullptr;
    m_nWidth = usable ? width : 0;
    m_nHeight = usable ? height : 0;
    m_backColor = background;
    m_pRow = m_pBits;
    m_pPixel = m_pBits;
}

void CPixelSurface::clear() noexcept
{
    fillRect(CRect{0, 0, m_nWidth, m_nHeight}, m_backColor);
}

void CPixelSurface::fillRect(const CRect& rect, CColor colour) noexcept
{
    if (!m_pBits)
        return;
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    const int32_t right = std::min(rect.right, m_nWidth);
    const int32_t bottom = std::min(rect.bottom, m_nHeight);
    // Right and bottom are exclusive. On a surface 100 wide, a rectangle from 90 to 120 is cut to
    // 90..100 and fills 10 pixels per row; one wholly outside ends here.
    if (right - left < 1 || bottom - top < 1)
        return;
    const uint32_t value = pixelValue(colour);
    for (int32_t y = top; y < bottom; ++y)
        std::fill_n(m_pBits + std::intptr_t(y) * m_nWidth + left, right - left, value);
}

void CPixelSurface::scrollLeft(int32_t pixels) noexcept
{
    if (!m_pBits || pixels <= 0 || pixels >= m_nWidth)
        return;
    for (int32_t y = 0; y < m_nHeight; ++y)
    {
        uint32_t* row = m_pBits + std::intptr_t(y) * m_nWidth;
        // Source and target overlap, hence memmove. With width 100 and a shift of 3, columns 3 to
        // 99 move to 0 to 96, while 97 to 99 keep their old pixels until the caller repaints them.
        std::memmove(row, row + pixels, std::size_t(m_nWidth - pixels) * sizeof(uint32_t));
    }
}
