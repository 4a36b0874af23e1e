/*
 * Checks two numeric helpers: CLogScale, which bends a linear range into logarithmic positions and
 * back, and animStripOffset, which turns a position from 0 to 1 into the pixel offset of an image
 * in a strip. Tables of cases cover ordinary values as well as degenerate bases, ranges, sizes and
 * positions.
 */
#include "editor/LogScale.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LogScale, MapsValuesOntoLogarithmicPositionsAndBack)
{
    struct Case
    {
        float base;
        float min;
        float max;
        float value;
        float position;
    };
    // Value and position share the range min to max: value = min + k * (base^position - base^min),
    // with k = (max - min) / (base^max - base^min).
    const Case cases[] = {
        {2.0f, 0.0f, 1.0f, 0.5f, 0.5849625f},                                            // log2(1.5)
        {2.0f, 0.0f, 1.0f, 0.0f, 0.0f},                                                  // ends map onto themselves
        {2.0f, 0.0f, 1.0f, 1.0f, 1.0f},          {10.0f, 0.0f, 1.0f, 0.1f, 0.2787536f},  // log10(1 + 0.9)
        {1.0f, 0.0f, 1.0f, 0.5f, 0.5849625f},                                            // base 1, 0 or below is base 2
        {0.0f, 0.0f, 1.0f, 0.5f, 0.5849625f},    {-3.0f, 0.0f, 1.0f, 0.5f, 0.5849625f},
        {2.0f, 10.0f, 20.0f, 15.0f, 19.001408f},  // log2(5 / k + 2^10), k = 10 / (2^20 - 2^10)
    };
    for (const Case& c : cases)
    {
        const CLogScale scale(c.base, c.min, c.max);
        EXPECT_NEAR(c.position, scale.valueToLog(c.value), 2e-5f) << c.base << " " << c.value;
        EXPECT_NEAR(c.value, scale.logToValue(scale.valueToLog(c.value)), 2e-5f) << c.base << " " << c.value;
    }
}

TEST(LogScale, EmptyRangeMapsEverythingToTheMinimum)
{
    // The second maximum lies below the minimum: a reversed range counts as empty too.
    for (const float max : {3.0f, 1.0f})
    {
        const CLogScale scale(2.0f, 3.0f, max);
        for (const float x : {-1.0f, 3.0f, 5.0f})
        {
            EXPECT_EQ(3.0f, scale.valueToLog(x));
            EXPECT_EQ(3.0f, scale.logToValue(x));
        }
    }
}

TEST(LogScale, BaseAndRangeChangesKeepTheMappingConsistent)
{
    CLogScale scale(2.0f, 0.0f, 1.0f);
    scale.setBase(10.0f);
    // k is 1 / (10^1 - 10^0) = 1/9 here, so position 0.5 gives 2.162 / 9, about 0.24.
    EXPECT_NEAR((std::pow(10.0f, 0.5f) - 1.0f) / 9.0f, scale.logToValue(0.5f), 1e-6f);
    scale.setRange(0.0f, 2.0f);
    // Changing the range must also renew k: with the old 1/9, position 2 would give 99 / 9 = 11.
    EXPECT_NEAR(2.0f, scale.logToValue(2.0f), 1e-5f);
    EXPECT_NEAR(0.0f, scale.logToValue(0.0f), 1e-6f);
}

TEST(AnimStripOffset, PicksTheImageAtOrBelowThePosition)
{
    struct Case
    {
        float position;
        int height;
        int count;
        int offset;
    };
    // The position spans height * (count - 1) pixels, cut down to a whole image: 0.5 * 49 * 90 =
    // 2205 is exactly image 45, counted from 0.
    const Case cases[] = {
        {0.0f, 49, 91, 0},       {1.0f, 49, 91, 49 * 90},  // the last image
        {0.5f, 49, 91, 49 * 45}, {0.505f, 10, 3, 10},      // 10.1 pixels: the second image
        {0.499f, 10, 3, 0},                                // 9.98 pixels: still the first
        {-0.2f, 10, 3, 0},                                 // below 0: the first image
        {1.5f, 10, 3, 20},                                 // beyond 1: the last image, never past the strip
        {0.7f, 0, 3, 0},                                   // no image height: no endless search
        {0.7f, -4, 3, 0},        {0.7f, 10, 1, 0},         // a single image
        {0.7f, 10, 0, 0},        {std::nanf(""), 10, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, animStripOffset(c.position, c.height, c.count))
            << c.position << " " << c.height << " " << c.count;
}
