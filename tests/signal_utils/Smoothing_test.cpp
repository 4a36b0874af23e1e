/*
 * Checks the step arithmetic of two value ramps, one that adds a fixed step and one that
 * multiplies by a fixed factor. Setting a target turns the distance into a whole number of steps,
 * next() and advance() use those steps up, and setting a value ends the ramp at once. The tests
 * set step size, base and floor before the target, because the count comes from them. Much of the
 * work is at the edges: counts too large for an int, NaN, and distances that have no logarithm.
 */
#include "signal_utils/SmoothLog.h"
#include "signal_utils/SmoothParameter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace
{
using Linear = mirrow::SmoothParameter<float>;
using Decibel = mirrow::SmoothLog<float>;

// Calls next() until the value holds; answers how many calls changed it.
template <typename Ramp>
int countChanges(Ramp& ramp, int limit = 100000)
{
    int changes = 0;
    float previous = ramp.getValue();
    // Runs all limit calls instead of stopping at the first repeat, so a change after the ramp
    // should have ended is counted too. The limit must therefore exceed the expected number of
    // steps.
    for (int i = 0; i < limit; ++i)
    {
        const float value = ramp.next();
        if (value != previous)
            ++changes;
        previous = value;
    }
    return changes;
}

struct LinearCase
{
    float stepSize;
    float start;
    float target;
    // Whole steps that fit in the distance: 1 / 0.3 is 3.33, so 3 steps are made and the ramp
    // holds at 0.9.
    int steps;
};

class LinearRampTest : public testing::TestWithParam<LinearCase>
{
};

TEST_P(LinearRampTest, MakesItsStepsAndHoldsShortOfTheTarget)
{
    const auto& [stepSize, start, target, steps] = GetParam();
    Linear ramp(stepSize);
    ramp.setValue(start);
    ramp.setTarget(target);
    EXPECT_EQ(ramp.getSteps(), steps);
    // The 20 extra calls show that the value holds once the count is used up.
    EXPECT_EQ(countChanges(ramp, steps + 20), steps);
    // What remains is less than one step, 0.1 of 0.3 in the example above; the factor 1.001 leaves
    // room for rounding.
    EXPECT_LT(std::fabs(target - ramp.getValue()), stepSize * 1.001f);
    EXPECT_NEAR(ramp.getValue(), start + float(steps) * (target > start ? stepSize : -stepSize), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Ramps, LinearRampTest,
                         testing::Values(LinearCase{0.1f, 0.0f, 1.0f, 10},  // 1 / 0.1 is 10 in single precision
                                         LinearCase{0.1f, 1.0f, 0.0f, 10}, LinearCase{0.25f, 1.0f, -1.0f, 8},
                                         LinearCase{0.3f, 0.0f, 1.0f, 3}, LinearCase{0.5f, 2.0f, 2.0f, 0}));

TEST(LinearRampTest, TenStepsOfATenthReachOne)
{
    Linear ramp(0.1f);
    ramp.setTarget(1.0f);
    for (int i = 0; i < 10; ++i)
        ramp.next();
    EXPECT_NEAR(ramp.getValue(), 1.0f, 1e-6f);
    // The ramp is over, so it does not matter which of the two calls is evaluated first.
    EXPECT_EQ(ramp.next(), ramp.getValue());
}

TEST(LinearRampTest, AdvanceStopsAtTheEndOfTheRamp)
{
    Linear ramp(1.0f);
    ramp.setTarget(8.0f);
    EXPECT_EQ(ramp.advance(3), 3.0f);
    ramp.advance(100);  // 5 steps left
    EXPECT_EQ(ramp.getValue(), 8.0f);
    EXPECT_EQ(ramp.advance(100), 8.0f);
    // A negative count leaves the value alone.
    EXPECT_EQ(ramp.advance(-4), 8.0f);
}

TEST(LinearRampTest, SetValueEndsTheRamp)
{
    // The linear ramp starts at 0 and the decibel ramp at 1, so the target 0.5 starts a ramp in
    // both. Working through the base pointer checks that the decibel ramp's own state is ended as
    // well.
    for (auto* ramp : {static_cast<Linear*>(new Linear(0.1f)), static_cast<Linear*>(new Decibel(0.1f))})
    {
        ramp->setTarget(0.5f);
        ramp->next();
        ramp->setValue(0.25f);
        EXPECT_EQ(ramp->getSteps(), 0);
        EXPECT_EQ(ramp->next(), 0.25f);
        EXPECT_EQ(ramp->advance(50), 0.25f);
        delete ramp;  // deleted through the base
    }
}

TEST(LinearRampTest, UnusableStepSizesBecomeTheSmallestStep)
{
    // NaN is in the list because it fails every ordered comparison, so a test such as "step <= 0"
    // would let it through.
    for (const float unusable : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        Linear ramp(0.5f);
        ramp.setStepSize(unusable);
        ramp.setTarget(1.0f);
        EXPECT_EQ(ramp.getSteps(), 8388608) << unusable;  // 1 / 1.1920929e-7
        EXPECT_FLOAT_EQ(ramp.next(), 1.1920929e-7f) << unusable;
    }
}

// A step size of 0 from the constructor gives an infinite count: it saturates, and long
// advances do not overflow the step counter.
TEST(LinearRampTest, InfiniteStepCountSaturates)
{
    Linear ramp(0.0f);
    ramp.setTarget(1.0f);
    EXPECT_EQ(ramp.getSteps(), INT_MAX);
    // The two long advances add up to more than an int can hold. With a step of 0 the value stays
    // at 0 throughout.
    ramp.advance(INT_MAX - 1);
    ramp.advance(INT_MAX);
    EXPECT_EQ(ramp.advance(INT_MAX), 0.0f);
    EXPECT_EQ(ramp.next(), 0.0f);

    // Here the count is finite but too large: 1e6 / 1e-7 is about 1e13. A NaN target gives no
    // steps at all.
    Linear huge(1e-7f);
    huge.setTarget(1e6f);
    EXPECT_EQ(huge.getSteps(), INT_MAX);
    huge.setTarget(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(huge.getSteps(), 0);
}

TEST(DecibelRampTest, OneToTwoInHundredthsOfADecibel)
{
    Decibel ramp(0.01f);
    ramp.setTarget(2.0f);
    EXPECT_EQ(ramp.getSteps(), 602);  // 6.0206 dB
    // One step of 0.01 dB is a factor of 10^(0.01 / 20). The float step is widened to double
    // first, so the factor starts from the rounded step and can be compared exactly.
    const float factor = float(std::pow(10.0, double(0.01f) * 0.05));
    EXPECT_EQ(ramp.next(), factor);
    // A fresh ramp, since the first has already taken a step.
    Decibel counted(0.01f);
    counted.setTarget(2.0f);
    EXPECT_EQ(countChanges(counted, 700), 601);  // one step fewer than the count
    // 601 steps give 10^0.3005, about 1.9976, which is just short of the target.
    EXPECT_NEAR(counted.getValue(), std::pow(10.0, 0.0005 * 601), 1e-4);
    EXPECT_LT(counted.getValue(), 2.0f);
}

TEST(DecibelRampTest, AdvanceAppliesNoStepOnceItReachesTheCount)
{
    struct Case
    {
        int first;
        int second;
        double exponent;  // steps applied in all
    };
    // The count is 602. A call that reaches it applies none of its own steps: 602 at once leaves
    // the value at 1, and 100 then 502 keeps just the first 100. 100 then 501 stays below the
    // count and applies all 601. The last case would overflow an int if the two counts were simply
    // added.
    for (const auto& [first, second, exponent] : {Case{10, 0, 10}, Case{601, 0, 601}, Case{602, 0, 0},
                                                  Case{100, 501, 601}, Case{100, 502, 100}, Case{1, INT_MAX, 1}})
    {
        Decibel ramp(0.01f);
        ramp.setTarget(2.0f);
        ramp.advance(first);
        ramp.advance(second);
        // The tolerance grows with the number of steps applied, to leave room for accumulated
        // rounding.
        EXPECT_NEAR(ramp.getValue(), std::pow(10.0, 0.0005 * exponent), 2e-6 * (1 + exponent))
            << first << " then " << second;
    }
}

TEST(DecibelRampTest, TargetsBelowTheFloorAreRaised)
{
    // Zero, negative values and NaN have no usable logarithm; 1e-9 has one but lies below the
    // default floor of 1e-6.
    for (const float low : {0.0f, -3.0f, 1e-9f, std::numeric_limits<float>::quiet_NaN()})
    {
        Decibel ramp(0.01f);
        ramp.setTarget(low);
        EXPECT_EQ(ramp.getTarget(), 1e-6f) << low;
        EXPECT_EQ(ramp.getSteps(), 12000) << low;  // -120 dB
        EXPECT_LT(ramp.next(), 1.0f) << low;
    }
    Decibel custom(1.0f);
    custom.setFloor(0.5);
    custom.setTarget(0.1f);
    EXPECT_EQ(custom.getTarget(), 0.5f);
}

// With no defined distance in dB the value jumps to the target instead of ramping.
TEST(DecibelRampTest, UndefinedDistanceJumpsToTheTarget)
{
    struct Case
    {
        float current;
        double base;
    };
    // Zero and negative values have no logarithm to measure from, base 1 has a logarithm of 0 to
    // divide by, and a negative base has none.
    for (const auto& [current, base] : {Case{0.0f, 10.0}, Case{-1.0f, 10.0}, Case{1.0f, 1.0}, Case{1.0f, -2.0}})
    {
        Decibel ramp(0.01f);
        ramp.setBase(base);
        ramp.setValue(current);
        ramp.setTarget(0.5f);
        EXPECT_EQ(ramp.getValue(), 0.5f) << current << " base " << base;
        EXPECT_EQ(ramp.getSteps(), 0);
        EXPECT_EQ(ramp.next(), 0.5f);
        EXPECT_EQ(ramp.advance(10), 0.5f);
    }
}

TEST(DecibelRampTest, OtherBaseAndInfiniteCount)
{
    Decibel ramp(1.0f);
    ramp.setBase(2.0);
    ramp.setTarget(4.0f);  // 20 * log2(4) = 40 units
    EXPECT_EQ(ramp.getSteps(), 40);
    EXPECT_FLOAT_EQ(ramp.next(), float(std::pow(2.0, 0.05)));

    Decibel frozen(0.0f);  // a step size of 0 from the constructor
    // A step of 0 dB is a factor of 1, so the value stays at 1 however far the ramp advances.
    frozen.setTarget(2.0f);
    EXPECT_EQ(frozen.getSteps(), INT_MAX);
    frozen.advance(INT_MAX - 1);
    EXPECT_EQ(frozen.advance(INT_MAX), 1.0f);
    EXPECT_EQ(frozen.next(), 1.0f);
}
}  // namespace
