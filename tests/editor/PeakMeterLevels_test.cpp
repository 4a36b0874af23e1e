#include "EditorTesting.h"

#include "editor/PeakMeterLevels.h"

#include <gtest/gtest.h>

TEST(PeakMeterLevels, MapInterpolatesBetweenFallingInputs)
{
    const MeterMapPair pairs[] = {{1.0f, 1.0f}, {0.5f, 0.1f}, {0.0f, 0.0f}};
    struct Case
    {
        float in;
        float out;
    };
    for (const Case c : {Case{0.55f, 0.75f}, Case{0.1f, 0.5f}, Case{1.2f, 1.0f}, Case{-0.1f, 0.0f}, Case{0.05f, 0.25f}})
        EXPECT_NEAR(c.out, mapMeterValue(pairs, 3, c.in), 1e-6f) << c.in;
    const MeterMapPair single[] = {{0.3f, 0.5f}};
    EXPECT_EQ(0.3f, mapMeterValue(single, 1, 0.9f));
    EXPECT_EQ(0.3f, mapMeterValue(single, 1, 0.1f));
}

TEST(PeakMeterLevels, ShownLevelRisesAtOnceAndFallsByTheRelease)
{
    CPeakMeterBallistics meter;
    meter.bPeakHold = false;
    float shown = meter.advance(1.0f, 0.0f, 0.02f);
    EXPECT_EQ(1.0f, shown);
    shown = meter.advance(0.0f, shown, 1.0f);
    EXPECT_NEAR(0.5f, shown, 1e-6f);
    shown = meter.advance(0.0f, shown, 1.0f);
    EXPECT_NEAR(0.25f, shown, 1e-6f);
    EXPECT_EQ(0.4f, meter.advance(0.4f, shown, 1.0f));  // the release never falls below the input
}

TEST(PeakMeterLevels, PeakIsHeldThenFallsAndAHigherLevelRestartsTheHold)
{
    CPeakMeterBallistics meter;
    meter.advance(0.8f, 0.0f, 0.0f);
    EXPECT_EQ(0.8f, meter.fPeak);
    meter.advance(0.0f, 0.8f, 0.6f);
    meter.advance(0.0f, 0.8f, 0.6f);  // 1.2 s: past the hold, not yet applied
    EXPECT_EQ(0.8f, meter.fPeak);
    meter.advance(0.0f, 0.8f, 1.0f);
    EXPECT_NEAR(0.8f * 0.707f, meter.fPeak, 1e-6f);
    meter.advance(0.9f, 0.0f, 1.0f);
    EXPECT_EQ(0.9f, meter.fPeak);
    EXPECT_EQ(0.0f, meter.fPeakTime);

    meter.setDecay(0.0f, -1.0f, 0.0f);
    EXPECT_EQ(CPeakMeterBallistics::kDefaultRelease, meter.fRelease);
    EXPECT_EQ(CPeakMeterBallistics::kDefaultPeakRelease, meter.fPeakRelease);
    EXPECT_EQ(CPeakMeterBallistics::kDefaultHoldTime, meter.fHoldTime);
}

TEST(PeakMeterLevels, CutsFollowTheOrientation)
{
    const CRect view{10, 20, 110, 40};
    // Horizontal from the left, 100 LEDs on 100 pixels, level and peak 0.456: 46 pixels lit,
    // the marker on pixels 44 and 45.
    MeterCuts cuts = cutMeter(view, kMeterFromLeft, 100, 0.456f, 0.456f, 1.0f, 100, 20);
    expectRect({10, 20, 56, 40}, cuts.on);
    expectRect({56, 20, 110, 40}, cuts.off);
    expectRect({54, 20, 56, 40}, cuts.peak);
    EXPECT_EQ(46, cuts.offOffset.h);
    EXPECT_EQ(44, cuts.peakOffset.h);
    EXPECT_TRUE(cuts.hasPeak);

    cuts = cutMeter(view, kMeterFromRight, 100, 0.25f, 0.5f, 1.0f, 100, 20);
    expectRect({85, 20, 110, 40}, cuts.on);
    expectRect({10, 20, 85, 40}, cuts.off);
    expectRect({60, 20, 62, 40}, cuts.peak);
    EXPECT_EQ(75, cuts.onOffset.h);

    // Vertical, 10 LEDs on a 20-pixel-high view: level 0.5 is 5 LEDs, 10 pixels.
    const CRect column{0, 0, 8, 20};
    cuts = cutMeter(column, 0, 10, 0.5f, 0.7f, 1.0f, 8, 20);
    expectRect({0, 10, 8, 20}, cuts.on);
    expectRect({0, 0, 8, 10}, cuts.off);
    EXPECT_EQ(10, cuts.onOffset.v);
    expectRect({0, 6, 8, 8}, cuts.peak);
    EXPECT_EQ(6, cuts.peakOffset.v);
}

TEST(PeakMeterLevels, PeakMarkerStaysInsideTheView)
{
    const CRect view{10, 0, 110, 10};
    // A peak of one LED would put the left-filling marker 1 pixel left of the view.
    MeterCuts cuts = cutMeter(view, kMeterFromLeft, 100, 0.0f, 0.01f, 1.0f, 100, 10);
    expectRect({10, 0, 11, 10}, cuts.peak);
    EXPECT_EQ(0, cuts.peakOffset.h);
    EXPECT_TRUE(cuts.hasPeak);
    // A full peak on a vertical meter would put the marker past its top... and past its bottom at 0.
    cuts = cutMeter(CRect{0, 0, 8, 20}, 0, 20, 0.0f, 0.0f, 1.0f, 8, 20);
    EXPECT_FALSE(cuts.hasPeak);
    cuts = cutMeter(CRect{0, 0, 8, 20}, 0, 20, 0.0f, 1e-3f, 1.0f, 8, 20);
    EXPECT_FALSE(cuts.hasPeak);  // rounds to no LED: the marker lies below the view
    expectRect({0, 20, 8, 20}, cuts.peak);
}

TEST(PeakMeterLevels, ModuleClockIsMonotonicMilliseconds)
{
    const uint32_t first = moduleMilliseconds();
    const uint32_t second = moduleMilliseconds();
    EXPECT_LE(first, second);
}
