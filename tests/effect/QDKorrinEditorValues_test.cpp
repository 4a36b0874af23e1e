/*
 * Table-driven checks of the editor's value helpers for decibels, edit texts, band picking and the
 * analysis rate, run on plain numbers without opening a window.
 */
#include "effect/QDKorrinEditorValues.h"

#include "effect/QDKorrinParameters.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(QDKorrinEditorValues, PowerToDb)
{
    struct Case
    {
        float power, dB;
    };
    // Power converts as 10*log10, so 0.01 gives -20 dB; zero and negative powers, which have no
    // finite logarithm, land on the -140 dB floor.
    const Case cases[] = {{1e-15f, -140.0f}, {0.0f, -140.0f}, {-1.0f, -140.0f},
                          {1.0f, 0.0f},      {0.01f, -20.0f}, {100.0f, 20.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(powerToDb(c.power), c.dB, 1e-4f) << c.power;
    // 1e-14 is exactly where the floor begins, so this compares without a tolerance.
    EXPECT_EQ(powerToDb(1e-14f), -140.0f);
}

TEST(QDKorrinEditorValues, EditTexts)
{
    struct Case
    {
        bool frequency;
        float value;
        std::string text;
    };
    // Frequencies round to whole hertz (999.5 reads 1000) and NaN reads as 0 Hz, while depths keep
    // two decimals.
    const Case cases[] = {{true, 999.5f, "1000 Hz"},    {true, 440.2f, "440 Hz"},    {true, 0.0f, "0 Hz"},
                          {true, 20000.0f, "20000 Hz"}, {true, kNaN, "0 Hz"},        {false, -6.0f, "-6.00 dB"},
                          {false, -60.0f, "-60.00 dB"}, {false, -12.5f, "-12.50 dB"}};
    for (const Case& c : cases)
    {
        char text[32];
        (c.frequency ? formatFrequencyText : formatDepthText)(c.value, text);
        EXPECT_EQ(std::string(text), c.text) << c.value;
    }
}

TEST(QDKorrinEditorValues, BandPickingTargets)
{
    struct Case
    {
        float band, mode, hz;
        // -1 means that the pick sets no parameter.
        int32_t target;
    };
    // The band's fraction is dropped (0.99 is still the first band) and 7 falls to the last band,
    // but a negative or NaN band picks nothing. Mode counts as on at 0.5, and the frequency must
    // lie from 0 up to, but not including, 20000 Hz.
    const Case cases[] = {
        {0.0f, 1.0f, 440.0f, kFreq1},   {0.99f, 1.0f, 440.0f, kFreq1}, {1.0f, 1.0f, 440.0f, kFreq2},
        {2.0f, 1.0f, 440.0f, kFreq3},   {7.0f, 1.0f, 440.0f, kFreq3},  {-1.0f, 1.0f, 440.0f, -1},
        {kNaN, 1.0f, 440.0f, -1},       {0.0f, 0.0f, 440.0f, -1},      {0.0f, 1.0f, 20000.0f, -1},
        {0.0f, 1.0f, 19999.9f, kFreq1}, {0.0f, 1.0f, -0.5f, -1},       {0.0f, 1.0f, 0.0f, kFreq1},
        {0.0f, 1.0f, kNaN, -1},         {0.0f, 0.5f, 440.0f, kFreq1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickTarget(c.band, c.mode, c.hz), c.target) << c.band << " " << c.mode << " " << c.hz;
}

TEST(QDKorrinEditorValues, AnalysedSignalRate)
{
    // The larger of the two rates wins, so equal rates come back unchanged.
    EXPECT_EQ(analysedSignalRate(192000.0f, 40000.0f), 192000.0f);
    EXPECT_EQ(analysedSignalRate(40000.0f, 40000.0f), 40000.0f);
    EXPECT_EQ(analysedSignalRate(8000.0f, 40000.0f), 40000.0f);  // slower signals are converted up
}
