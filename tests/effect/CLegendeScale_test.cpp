/*
 * Checks the colour legend of the level display: the palette builder, the mapping from dB to rows
 * and the painted strip. The scale top and bottom are turned into rows, and their distance is the
 * palette's entry count. Painting puts the first colour above the scale, one entry on each row
 * within it and the background below. Because the palette buffer is reused, a Palette taken
 * earlier sees the colours of later settings but keeps its old count.
 */
#include "effect/CLegendeScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
bool sameColour(CColor a, CColor b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
}  // namespace

TEST(RainbowPalette, WorkedEntries)
{
    std::vector<CColor> entries(220);
    buildRainbowPalette(entries.data(), 220);
    struct Case
    {
        int entry;
        CColor colour;
    };
    const Case cases[] = {
        {0, {173, 0, 0, 255}},     {3, {198, 0, 0, 255}},   {65, {255, 255, 0, 255}},
        {155, {0, 255, 255, 255}}, {219, {56, 0, 59, 255}},
    };
    // The channels are cast to int because an 8-bit value would be printed as a character.
    for (const Case& c : cases)
        EXPECT_TRUE(sameColour(entries[std::size_t(c.entry)], c.colour))
            << "entry " << c.entry << ": " << int(entries[std::size_t(c.entry)].red) << ","
            << int(entries[std::size_t(c.entry)].green) << "," << int(entries[std::size_t(c.entry)].blue);

    CColor one{};
    buildRainbowPalette(&one, 1);
    EXPECT_TRUE(sameColour(one, CColor{173, 0, 0, 255}));
}

TEST(CLegendeScale, LevelsToRowsClampedIntoTheView)
{
    // 280 rows at frame row 10, 0 dB at the top edge, -140 dB at the bottom edge.
    const CLegendeScale scale(10, 280, 0.0f, -140.0f);
    struct Case
    {
        float dB;
        int32_t row;
    };
    // 280 rows over 140 dB are 2 rows per dB, so -70 dB lies 140 rows below row 10. Row 290 is one
    // past the last row and serves as the bottom edge; NaN lands there too.
    const Case cases[] = {
        {0.0f, 10},    {-70.0f, 150},   {-140.0f, 290},
        {27.8f, 10},   {-300.0f, 290},  {-0.1f, 10},
        {1.0e30f, 10}, {-1.0e30f, 290}, {std::numeric_limits<float>::quiet_NaN(), 290},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scale.rowOf(c.dB), c.row) << c.dB;
}

TEST(CLegendeScale, ScaleRowsSetThePaletteAndThePicture)
{
    CLegendeScale scale(0, 280, 0.0f, -140.0f);
    const Palette before = scale.getPalette();
    EXPECT_EQ(before.count, 280);

    // -70 dB is row 140, which leaves 280 - 140 = 140 entries down to the bottom edge.
    scale.setScaleTop(-70.0f);
    const Palette after = scale.getPalette();
    EXPECT_EQ(after.colours, before.colours);  // same buffer, new count
    EXPECT_EQ(after.count, 140);
    EXPECT_TRUE(sameColour(after.colours[0], CColor{173, 0, 0, 255}));

    // A colour top above 0 dB lands on the top edge: the palette never grows past the view.
    scale.setScaleTop(20.0f * 1.39f);
    EXPECT_EQ(scale.getPalette().count, 280);
    scale.setScaleTop(-70.0f);

    std::vector<uint32_t> pixels(std::size_t(3 * 280));
    CPixelSurface surface(pixels.data(), 3, 280, kDisplayBackColor);
    scale.setScaleBottom(-140.0f);  // row 280: no background rows
    scale.paint(surface);
    const uint32_t loudest = CPixelSurface::pixelValue(CColor{173, 0, 0, 255});
    // The rows above the scale top take entry 0, the loudest colour.
    for (int32_t row = 0; row < 140; ++row)
        EXPECT_EQ(surface.pixelAt(2, row), loudest) << row;
    EXPECT_EQ(surface.pixelAt(0, 279), CPixelSurface::pixelValue(after.colours[139]));

    scale.setScaleBottom(-105.0f);  // row 210: the rest is background
    scale.paint(surface);
    // Rows 140 to 209 make 70 entries, so entry 69 is on row 209. It is read through the older
    // `after`, whose pointer still refers to the current buffer.
    EXPECT_EQ(scale.getPalette().count, 70);
    EXPECT_EQ(surface.pixelAt(1, 209), CPixelSurface::pixelValue(after.colours[69]));
    EXPECT_EQ(surface.pixelAt(1, 210), CPixelSurface::pixelValue(kDisplayBackColor));

    // Top below bottom: no scale rows, and the count says so.
    scale.setScaleTop(-130.0f);
    EXPECT_LT(scale.getPalette().count, 1);
    scale.paint(surface);
    EXPECT_EQ(surface.pixelAt(1, 100), loudest);
    EXPECT_EQ(surface.pixelAt(1, 270), CPixelSurface::pixelValue(kDisplayBackColor));
}
