/*
 * Checks drawing on a pixel buffer that the caller owns: clearing, scrolling, clipped rectangles
 * and a write cursor. The surface keeps only a pointer to the memory, so a test can inspect its
 * own vector directly or ask pixelAt. Without memory the surface has width 0 and its drawing calls
 * do nothing.
 */
#include "effect/CPixelSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
constexpr CColor kBack{56, 0, 59, 255};

struct Surface
{
    // Members are initialised in the order of their declaration, so `pixels` must stay declared
    // before `surface`, which takes its address. The vector starts with zeros; clear() then gives
    // it the back colour.
    Surface(int32_t width, int32_t height, CColor back = kBack)
        : pixels(std::size_t(width * height), 0u), surface(pixels.data(), width, height, back)
    {
        surface.clear();
    }
    std::vector<uint32_t> pixels;
    CPixelSurface surface;
};
}  // namespace

TEST(CPixelSurface, NewPixelsReadBlueGreenRedOpaqueWhateverTheAlpha)
{
    for (const uint8_t alpha : {uint8_t(255), uint8_t(0)})
    {
        Surface s(3, 2, CColor{56, 0, 59, alpha});
        std::vector<uint8_t> bytes(6 * 4);
        // Copying out the bytes checks their order in memory, which comparing whole 32-bit values
        // would not show. Alpha reads 255 even when the colour was given with 0.
        std::memcpy(bytes.data(), s.pixels.data(), bytes.size());
        for (std::size_t p = 0; p < 6; ++p)
            EXPECT_EQ((std::vector<uint8_t>{bytes[4 * p], bytes[4 * p + 1], bytes[4 * p + 2], bytes[4 * p + 3]}),
                      (std::vector<uint8_t>{59, 0, 56, 255}));
    }
}

TEST(CPixelSurface, ScrollLeftMovesRowsAndIgnoresShiftsOutsideTheWidth)
{
    struct Case
    {
        int32_t shift;
        std::vector<uint32_t> row;
    };
    // A shift of 2 moves 3, 4, 5 to the left and leaves the old 4, 5 in the last two columns, so
    // the caller has to redraw those. Shifts of 0, below 0 or of the whole width and more change
    // nothing.
    const Case cases[] = {
        {2, {3, 4, 5, 4, 5}}, {0, {1, 2, 3, 4, 5}}, {5, {1, 2, 3, 4, 5}}, {9, {1, 2, 3, 4, 5}}, {-1, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> pixels{1, 2, 3, 4, 5, 1, 2, 3, 4, 5};
        CPixelSurface surface(pixels.data(), 5, 2, kBack);
        surface.scrollLeft(c.shift);
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(std::vector<uint32_t>(pixels.begin() + 5 * row, pixels.begin() + 5 * row + 5), c.row)
                << "shift " << c.shift;
    }
}

TEST(CPixelSurface, FillRectSetsItsPixelsOnlyAndClipsToTheSurface)
{
    const uint32_t back = CPixelSurface::pixelValue(kBack);
    const uint32_t red = CPixelSurface::pixelValue(CColor{255, 0, 0, 255});
    struct Case
    {
        CRect rect;
        int filled;
    };
    // Right and bottom are exclusive: {3, 2, 9, 9} clipped to 4 x 3 leaves the single pixel (3,
    // 2). Empty and reversed rectangles fill nothing.
    const Case cases[] = {
        {{0, 0, 4, 1}, 4}, {{2, 2, 2, 3}, 0}, {{3, 1, 1, 2}, 0}, {{-5, -5, 100, 100}, 12}, {{3, 2, 9, 9}, 1},
    };
    for (const Case& c : cases)
    {
        Surface s(4, 3);
        s.surface.fillRect(c.rect, CColor{255, 0, 0, 255});
        int filled = 0;
        for (uint32_t p : s.pixels)
        {
            filled += p == red;
            EXPECT_TRUE(p == red || p == back);
        }
        EXPECT_EQ(filled, c.filled);
    }
    Surface top(4, 3);
    top.surface.fillRect({0, 0, 4, 1}, CColor{255, 0, 0, 255});
    EXPECT_EQ(top.surface.pixelAt(3, 0), red);
    EXPECT_EQ(top.surface.pixelAt(0, 1), back);
}

TEST(CPixelSurface, CursorPutsConsecutivePixelsOfOneRow)
{
    Surface s(5, 3);
    s.surface.setCursor(1, 2);
    // Each call writes a raw pixel value and steps one to the right, so three calls from x = 1
    // fill 1 to 3.
    for (int i = 0; i < 3; ++i)
        s.surface.putPixel(7u);
    for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(s.surface.pixelAt(x, 2) == 7u, x >= 1 && x <= 3) << x;
    EXPECT_NE(s.surface.pixelAt(1, 1), 7u);
}

TEST(CPixelSurface, WithoutMemoryNothingIsTouched)
{
    CPixelSurface surface(nullptr, 4, 4, kBack);
    surface.clear();
    surface.fillRect({0, 0, 4, 4}, kBack);
    surface.scrollLeft(1);
    EXPECT_FALSE(surface.hasPixels());
    EXPECT_EQ(surface.getWidth(), 0);
}
