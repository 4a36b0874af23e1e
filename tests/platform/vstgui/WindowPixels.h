#pragma once
// A window's pixels after it painted what was invalid: the stand-in's surface on Linux, the
// window's device context copied into a bitmap section on Windows.

#include "platform/vstgui/CGeometry.h"
#include "platform/win32/win32_api.h"

#include <cstdint>
#include <vector>

struct CPixels
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> bgra;  // rows top-down

    CColor at(int x, int y) const
    {
        const uint32_t p = bgra[static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x)];
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
    }
};

bool paintAndRead(HWND window, CPixels& out);
