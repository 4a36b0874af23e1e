/*
 * Checks that Transform maps an x interval onto a y interval and back, spaced evenly either in y
 * or in the logarithm of y, as the isLog argument selects. Each test builds its own maps, so
 * nothing carries over from one to another. Expected values are derived from the interval's end
 * points, and tests that loop over rows or variants name the current one in a trace, so a failure
 * inside a loop can be placed.
 */
#include "dsp/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr int kLinear = 0;
constexpr int kLog = 1;

}  // namespace

TEST(Transform, MapsForwardAndBack)
{
    struct Case
    {
        int isLog;
        float x, y;
        float tolerance;
    };
    const Case cases[] = {
        {kLinear, 0.0f, 20.0f, 1e-3f},      {kLinear, 50.0f, 10010.0f, 1e-3f},
        {kLinear, 100.0f, 20000.0f, 1e-3f}, {kLog, 0.0f, 20.0f, 1e-3f},
        {kLog, 100.0f, 20000.0f, 1e-1f},    {kLog, 50.0f, static_cast<float>(std::sqrt(20.0 * 20000.0)), 1e-2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << (c.isLog ? "log" : "linear") << " at " << c.x);
        Transform map(0.0f, 100.0f, 20.0f, 20000.0f, c.isLog);
        EXPECT_NEAR(map.forward(c.x), c.y, c.tolerance);
        // The inverse is given the expected y, not the result of forward(), so matching errors in
        // the two directions can't cancel out.
        EXPECT_NEAR(map.inverse(c.y), c.x, 1e-4f);
    }
}

TEST(Transform, LogSpacingGivesEqualRatios)
{
    Transform map(0.0f, 100.0f, 20.0f, 20000.0f, kLog);
    // 20 to 20000 is a factor of 1000 over 100 units, so ten units multiply y by 1000^0.1, about
    // 1.995.
    const float step = map.forward(10.0f) / map.forward(0.0f);
    for (float x = 10.0f; x < 100.0f; x += 10.0f)
    {
        EXPECT_NEAR(map.forward(x + 10.0f) / map.forward(x), step, 1e-4f * step) << x;
    }
}

TEST(Transform, EmptyXRangeHasSlopeOne)
{
    for (int isLog : {kLinear, kLog})
    {
        SCOPED_TRACE(isLog);
        Transform map(5.0f, 5.0f, 10.0f, 1000.0f, isLog);
        // With slope one, the log variant counts the 2 units as decades: 10 becomes 1000, where
        // the linear variant gives 12.
        const float expected = isLog ? std::pow(10.0f, 1.0f + 2.0f) : 12.0f;  // y0 plus 2 units
        EXPECT_NEAR(map.forward(7.0f), expected, 1e-3f * expected);
        EXPECT_EQ(map.getX0(), 5.0f);
        EXPECT_EQ(map.getX1(), 5.0f);
    }
}

TEST(Transform, SetRangeKeepsVariantAndXBounds)
{
    for (int isLog : {kLinear, kLog})
    {
        SCOPED_TRACE(isLog);
        Transform map(0.0f, 1.0f, 1.0f, 10.0f, isLog);
        map.setRange(-3.5f, 12.25f, 100.0f, 10000.0f);
        EXPECT_EQ(map.getX0(), -3.5f);
        EXPECT_EQ(map.getX1(), 12.25f);
        EXPECT_NEAR(map.forward(-3.5f), 100.0f, 1e-2f);
        EXPECT_NEAR(map.forward(12.25f), 10000.0f, 1.0f);
        // The midpoint tells the variants apart, which the end points can't: at x = 4.375 the log
        // map gives sqrt(100 * 10000) = 1000, the linear one (100 + 10000) / 2 = 5050.
        const float middle = map.forward(0.5f * (-3.5f + 12.25f));
        EXPECT_NEAR(middle, isLog ? 1000.0f : 5050.0f, 0.5f);
    }
}

// Answers stay finite where the plain formulas would divide by zero or take log10 of 0.
TEST(Transform, DegenerateRangesGiveFiniteAnswers)
{
    struct Case
    {
        const char* name;
        int isLog;
        float y0, y1;
        float probeY;
    };
    const Case cases[] = {
        {"linear, empty y range", kLinear, 7.0f, 7.0f, 7.0f},
        {"log, empty y range", kLog, 7.0f, 7.0f, 7.0f},
        {"log, zero lower bound", kLog, 0.0f, 1000.0f, 10.0f},
        {"log, negative bounds", kLog, -5.0f, -1.0f, 3.0f},
        {"log, inverse of 0", kLog, 1.0f, 1000.0f, 0.0f},
        {"log, inverse of a negative y", kLog, 1.0f, 1000.0f, -2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform map(0.0f, 10.0f, c.y0, c.y1, c.isLog);
        EXPECT_TRUE(std::isfinite(map.forward(3.0f)));
        EXPECT_TRUE(std::isfinite(map.inverse(c.probeY)));
    }
    Transform flat(2.0f, 10.0f, 7.0f, 7.0f, kLinear);
    // Being finite isn't enough here: a flat linear range must answer with x0, and x0 = 2 keeps
    // that distinct from a plain 0.
    EXPECT_EQ(flat.inverse(7.0f), 2.0f);
}

// The stored pointers reach a derived class's routines.
TEST(Transform, DispatchesToOverriddenRoutines)
{
    struct Doubling : Transform
    {
        Doubling() : Transform(0.0f, 1.0f, 0.0f, 1.0f, kLinear) {}
        float forwardLinear(const float& x) const override { return 2.0f * Transform::forwardLinear(x); }
    };
    Doubling map;
    EXPECT_EQ(map.forward(0.25f), 0.5f);
}
