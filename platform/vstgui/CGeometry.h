#pragma once
// Points, rectangles and colours of the view toolkit. Plain values; any thread.

#include <cstdint>

struct CPoint
{
    int32_t h = 0;
    int32_t v = 0;
};

// Left and top inside, right and bottom outside.
struct CRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr int32_t getWidth() const noexcept { return right - left; }
    constexpr int32_t getHeight() const noexcept { return bottom - top; }
};

struct CColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
};

inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
