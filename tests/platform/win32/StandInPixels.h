#pragma once
// Pixel helpers of the stand-in's tests: a white 32-bit memory surface to draw
// on, and pictures of which pixels hold a colour, as rows of '#' and '.' that
// read like the drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32_api.h"

namespace standin_test
{

inline constexpr std::uint32_t kWhite = 0xFFFFFFu;

// Colour of a 32-bit pixel without its alpha byte: 0xRRGGBB.
inline std::uint32_t rgbOf(std::uint32_t pixel)
{
    return pixel & 0xFFFFFFu;
}

class CMemorySurface
{
public:
    CMemorySurface(int width, int height) : m_nWidth(width), m_nHeight(height)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_hDC = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_hBitmap = CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_pBits = static_cast<std::uint32_t*>(bits);
        m_hStock = SelectObject(m_hDC, m_hBitmap);
        for (int i = 0; i < width * height; ++i)
            m_pBits[i] = 0xFF000000u | kWhite;
    }
    ~CMemorySurface()
    {
        SelectObject(m_hDC, m_hStock);
        DeleteDC(m_hDC);
        DeleteObject(m_hBitmap);
    }
    CMemorySurface(const CMemorySurface&) = delete;
    CMemorySurface& operator=(const CMemorySurface&) = delete;

    HDC dc() const { return m_hDC; }
    std::uint32_t at(int x, int y) const { return rgbOf(m_pBits[y * m_nWidth + x]); }
    // Rows of '#' where the pixel has the colour, '.' elsewhere.
    std::string picture(std::uint32_t rgb) const
    {
        std::string rows;
        for (int y = 0; y < m_nHeight; ++y)
        {
            for (int x = 0; x < m_nWidth; ++x)
                rows += at(x, y) == rgb ? '#' : '.';
            rows += '\n';
        }
        return rows;
    }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hStock = nullptr;
    std::uint32_t* m_pBits = nullptr;
};

// Joins picture rows written one per string.
inline std::string rows(std::initializer_list<const char*> lines)
{
    std::string joined;
    for (const char* line : lines)
        joined += std::string(line) + '\n';
    return joined;
}

}  // namespace standin_test
