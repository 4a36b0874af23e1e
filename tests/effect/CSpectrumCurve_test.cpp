/*
 * Checks how a curve turns levels into columns and bins into rows, and how it fills its array of
 * points. Every test calls setup first, since the size, the dB range and the number of points
 * given there decide all later results. The setters then rewrite the points in place and return
 * how many they wrote.
 */
#include "effect/CSpectrumCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(CSpectrumCurve, LevelsToColumnsAndBinsToRows)
{
    CSpectrumCurve curve;
    // 201 columns are 200 steps over 100 dB, so -50 dB lies at column 100. The 103 rows are 102
    // steps over 1024 bins counted from the bottom, so bin 512 lies at 102 - 51 = 51.
    curve.setup(201, 103, -100.0f, 0.0f, 1025);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Level
    {
        float dB;
        int32_t column;
    };
    // Levels beyond the range, infinite ones included, stop one column outside the picture, at -1
    // or 201. NaN gives column 0.
    const Level levels[] = {
        {-100.0f, 0},  {-50.0f, 100}, {0.0f, 200},
        {-300.0f, -1}, {40.0f, 201},  {std::numeric_limits<float>::quiet_NaN(), 0},
        {kInf, 201},   {-kInf, -1},   {1.0e38f, 201},
    };
    for (const Level& l : levels)
        EXPECT_EQ(curve.columnOf(l.dB), l.column) << l.dB;
    struct Bin
    {
        int32_t bin, row;
    };
    for (const Bin& b : {Bin{0, 102}, Bin{512, 51}, Bin{1024, 0}})
        EXPECT_EQ(curve.rowOf(b.bin), b.row) << b.bin;
}

TEST(CSpectrumCurve, EveryBinIsAPointOfTheLine)
{
    CSpectrumCurve curve;
    curve.setup(201, 103, -100.0f, 0.0f, 3);
    const CPoint* line = curve.getPoints();
    const float levels[] = {-100.0f, -50.0f, 0.0f};
    ASSERT_EQ(curve.setLevels(levels), 3);
    const CPoint expected[] = {{0, 102}, {100, 51}, {200, 0}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(line[i].h, expected[i].h) << i;
        EXPECT_EQ(line[i].v, expected[i].v) << i;
    }
    EXPECT_EQ(curve.getPoints(), line);  // the points are made by setup, not per drawing

    ASSERT_EQ(curve.setLevels(nullptr), 3);  // a flat line at the left edge
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line[i].h, 0);

    CSpectrumCurve one;
    // A single bin leaves no distance between bins to scale by: the scale is 0 and the point stays
    // in the bottom row, 9 of 10.
    one.setup(10, 10, -100.0f, 0.0f, 1);
    EXPECT_EQ(one.getFreqScale(), 0.0f);
    const float level = -50.0f;
    EXPECT_EQ(one.setLevels(&level), 1);
    EXPECT_EQ(one.getPoints()[0].v, 9);
}

TEST(CSpectrumCurve, RawValuesReadNoMoreThanThePoints)
{
    CSpectrumCurve curve;
    curve.setup(201, 103, -100.0f, 0.0f, 4);
    const std::vector<float> values(2, -50.0f);
    EXPECT_EQ(curve.setRawValues(values.data(), 2), 2);
    EXPECT_EQ(curve.getPoints()[1].h, 100);
    // Raw values take their index as the row, counted from the top. As a bin, index 1 of 4 would
    // lie at 102 - 34 = 68.
    EXPECT_EQ(curve.getPoints()[1].v, 1);
    const std::vector<float> many(4, 0.0f);
    EXPECT_EQ(curve.setRawValues(many.data(), 100), 4);  // clamped to the 4 points
    EXPECT_EQ(curve.setRawValues(nullptr, 4), 0);
}
