#pragma once
// 32-bit pixel rows, top row first, over memory its owner provides (a bitmap section in the
// editor, a plain buffer in tests). Pixels are 0xFFRRGGBB words: in memory blue, green, red, 255.
// Thread: the owner's (the GUI thread in the editor). Never allocates. Without memory every
// operation does nothing; clear, fillRect and scrollLeft clip to the surface, while the cursor
// and putPixel are the unchecked inner loop: callers keep their runs inside.

#include "platform/vstgui/CGeometry.h"

#include <cstdint>

class CPixelSurface
{
public:
    CPixelSurface() = default;
    CPixelSurface(uint32_t* bits, int32_t width, int32_t height, CColor background) noexcept;

    void attach(uint32_t* bits, int32_t width, int32_t height, CColor background) noexcept;

    void clear() noexcept;
    void fillRect(const CRect& rect, CColor colour) noexcept;
    // Shifts every row left by pixels; 0, a negative shift or one of the width or more moves
    // nothing. The rightmost columns keep their old pixels for the caller to overwrite.
    void scrollLeft(int32_t pixels) noexcept;

    void setCursor(int32_t x, int32_t y) noexcept
    {
        m_pRow = m_pBits + std::intptr_t(y) * m_nWidth;
        m_pPixel = m_pRow + x;
    }
    void putPixel(uint32_t value) noexcept { *m_pPixel++ = value; }

    static constexpr uint32_t pixelValue(CColor colour) noexcept
    {
        return 0xFF000000u | (uint32_t(colour.red) << 16) | (uint32_t(colour.green) << 8) | uint32_t(colour.blue);
    }

    bool hasPixels() const noexcept { return m_pBits != nullptr; }
    uint32_t* getBits() const noexcept { return m_pBits; }
    int32_t getWidth() const noexcept { return m_nWidth; }
    int32_t getHeight() const noexcept { return m_nHeight; }
    int32_t getRowBytes() const noexcept { return m_nWidth * 4; }
    CColor getBackColor() const noexcept { return m_backColor; }
    uint32_t pixelAt(int32_t x, int32_t y) const noexcept { return m_pBits[std::intptr_t(y) * m_nWidth + x]; }

    uint32_t* m_pRow = nullptr;
    uint32_t* m_pPixel = nullptr;

private:
    uint32_t* m_pBits = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    CColor m_backColor{};
};
