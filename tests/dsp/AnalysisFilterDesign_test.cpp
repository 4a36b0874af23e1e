/*
 * Checks FIR low-pass designs against stated figures: tap count, gain at DC, -6 dB point and
 * stop-band peak. The helpers evaluate a cosine sum over the taps, which equals the frequency
 * response only for symmetric taps, so the property tests check symmetry before they measure.
 * Frequencies are in cycles per sample, from 0 to 0.5.
 */
#include "dsp/AnalysisFilterDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Amplitude of symmetric taps at normalised frequency f, in double.
double amplitude(const std::vector<float>& h, double f)
{
    // Measuring phase from the middle (14 for 29 taps) cancels the sine terms, so a signed real
    // amplitude remains.
    const double centre = 0.5 * double(h.size() - 1);
    double sum = 0.0;
    for (size_t n = 0; n < h.size(); ++n)
        sum += double(h[n]) * std::cos(2.0 * kPi * f * (double(n) - centre));
    return sum;
}

// First frequency where the amplitude falls to 0.5.
double minus6dBPoint(const std::vector<float>& h)
{
    double low = 0.0;
    // The 1e-4 scan brackets the first crossing, so later ripple cannot mislead the bisection. 0.5
    // is absolute, not half the DC gain: with a gain of 0.836, half would be 0.418. The scan needs
    // a response that does fall to 0.5.
    while (amplitude(h, low + 1e-4) > 0.5)
        low += 1e-4;
    double high = low + 1e-4;
    for (int i = 0; i < 40; ++i)
    {
        const double mid = 0.5 * (low + high);
        if (amplitude(h, mid) > 0.5)
            low = mid;
        else
            high = mid;
    }
    return 0.5 * (low + high);
}

// Scans a 1e-4 grid up to 0.5 and takes magnitudes, since stop-band lobes can be negative.
double peakFrom(const std::vector<float>& h, double from)
{
    double peak = 0.0;
    for (double f = from; f <= 0.5; f += 1e-4)
        peak = std::max(peak, std::abs(amplitude(h, f)));
    return peak;
}

void expectSymmetric(const std::vector<float>& h)
{
    // A failed ASSERT leaves only this helper; the calling test goes on.
    for (size_t n = 0; n < h.size(); ++n)
        ASSERT_EQ(h[n], h[h.size() - 1 - n]) << "tap " << n;
}

struct StatedClass
{
    int sampleRate;  // a rate inside the class
    int factor;
    int taps;
    double minus6dB;
    double dcGain;
    double dcTolerance;  // half a unit of the last stated digit
    double stopFloor;    // largest amplitude from twice the -6 dB point on; 0: not checked
};

const StatedClass kStated[] = {
    {11025, 3, 29, 0.0906, 1.000, 5e-4, 1e-3},    {22050, 5, 47, 0.0850, 1.000, 5e-4, 1e-3},
    {32000, 8, 69, 0.0584, 1.000, 5e-4, 1e-3},    {44100, 11, 95, 0.0424, 0.9995, 5e-5, 1e-3},
    {48000, 12, 103, 0.0390, 0.9997, 5e-5, 1e-3}, {64000, 16, 139, 0.0292, 0.999, 5e-4, 1e-3},
    {88200, 22, 191, 0.0212, 0.999, 5e-4, 1e-3},  {96000, 24, 169, 0.0182, 0.983, 5e-4, 1e-3},
    {176400, 44, 183, 0.0065, 0.836, 5e-4, 0.0},  {192000, 48, 199, 0.0060, 0.836, 5e-4, 0.0},
};

TEST(AnalysisFilterDesign, LowPassTablesHaveTheStatedProperties)
{
    for (const StatedClass& stated : kStated)
    {
        SCOPED_TRACE(testing::Message() << "rate " << stated.sampleRate);
        const RateClass& rateClass = rateClassFor(stated.sampleRate);
        EXPECT_EQ(rateClass.nFactor, stated.factor);
        const std::vector<float> h = designLowPassTable(rateClass);
        // The count comes first because a wrong table length would make the later measurements
        // meaningless.
        ASSERT_EQ(int(h.size()), stated.taps);
        expectSymmetric(h);
        EXPECT_NEAR(amplitude(h, 0.0), stated.dcGain, stated.dcTolerance);
        EXPECT_NEAR(minus6dBPoint(h), stated.minus6dB, 5e-5);
        if (stated.stopFloor > 0.0)
        {
            // For the first row the scan starts at 2 * 0.0906 = 0.1812.
            EXPECT_LT(peakFrom(h, 2.0 * stated.minus6dB), stated.stopFloor);
        }
    }
}

TEST(AnalysisFilterDesign, RateClassBounds)
{
    // Pairs of neighbouring rates pin down inclusive upper bounds: 11025 still gives 3, 11026
    // gives 5. Rates above 192000 stay with factor 48.
    const struct
    {
        int rate;
        int factor;
    } cases[] = {{8000, 3},    {11025, 3},   {11026, 5},   {32000, 8},   {32001, 11}, {40000, 11},
                 {44100, 11},  {44101, 12},  {48000, 12},  {48001, 16},  {96000, 24}, {96001, 44},
                 {176400, 44}, {176401, 48}, {192000, 48}, {192001, 48}, {384000, 48}};
    for (const auto& c : cases)
        EXPECT_EQ(rateClassFor(c.rate).nFactor, c.factor) << c.rate;
}

TEST(AnalysisFilterDesign, LowBandFirHasTheStatedProperties)
{
    const std::vector<float> h = designLowBandFir();
    ASSERT_EQ(int(h.size()), 51);
    expectSymmetric(h);
    // Index 25 is the centre of 51 taps.
    EXPECT_NEAR(h[25], 0.49098, 5e-6);
    EXPECT_NEAR(amplitude(h, 0.0), 0.987, 5e-4);
    EXPECT_NEAR(minus6dBPoint(h), 0.245, 5e-4);
    EXPECT_LT(peakFrom(h, 0.3), 1e-3);  // -60 dB
}
}  // namespace
