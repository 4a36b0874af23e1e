/*
 * Checks the host's generated test signals by measuring them instead of comparing them with stored
 * samples. A name is parsed into a signal, which then generates audio for a given rate, channel
 * count and length. Single-frequency amplitudes, peaks and zero crossings show whether sine, hum,
 * sweep and noise have the promised content. Rejected names and zero lengths are covered as well.
 */
#include "tools/vsthost/CDemoSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Amplitude of one frequency in the signal (single-bin DFT, normalised to a sine's peak).
double amplitudeAt(const std::vector<float>& samples, double frequency, int rate, size_t start = 0, size_t count = 0)
{
    // A count of 0 stands for everything from start to the end.
    if (count == 0)
        count = samples.size() - start;
    double re = 0.0;
    double im = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        re += samples[start + i] * std::cos(phase);
        im += samples[start + i] * std::sin(phase);
    }
    // Over whole cycles a sine of amplitude A sums to A * count / 2, hence the factor 2. Taking
    // the magnitude of both parts makes the result independent of the sine's phase at the start of
    // the window.
    return 2.0 * std::hypot(re, im) / static_cast<double>(count);
}

float peakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

AudioData make(const std::string& name, int rate, int channels, long long frames)
{
    CDemoSignal signal;
    std::string error;
    // Not fatal, because the fatal form can be used only in functions that return void.
    EXPECT_TRUE(CDemoSignal::parse(name, signal, error)) << error;
    return signal.generate(rate, channels, frames);
}

TEST(DemoSignal, ParseRejectsUnknownNamesAndBadFrequencies)
{
    // Names are case-sensitive, and a frequency has to be a positive number with nothing after it.
    for (const char* text : {"", "square", "sine", "sine:", "sine:abc", "sine:-5", "sine:0", "sine:100x", "Sweep"})
    {
        CDemoSignal signal;
        std::string error;
        EXPECT_FALSE(CDemoSignal::parse(text, signal, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(DemoSignal, SineHasItsFrequencyAndLevelOnEveryChannel)
{
    const AudioData audio = make("sine:1000", 48000, 3, 48000);
    ASSERT_EQ(audio.numChannels(), 3);
    ASSERT_EQ(audio.numFrames(), 48000);
    EXPECT_NEAR(amplitudeAt(audio.channels[0], 1000.0, 48000), CDemoSignal::kLevel, 1e-3);
    // One second holds a whole number of cycles of both 1000 and 1100 Hz, so the tone does not
    // leak into this measurement.
    EXPECT_LT(amplitudeAt(audio.channels[0], 1100.0, 48000), 1e-3);
    EXPECT_EQ(audio.channels[1], audio.channels[0]);
    EXPECT_EQ(audio.channels[2], audio.channels[0]);
}

TEST(DemoSignal, HumHoldsTheMainsHarmonicsBelowTheLevel)
{
    const AudioData audio = make("hum", 44100, 1, 44100);
    const double fundamental = amplitudeAt(audio.channels[0], 50.0, 44100);
    EXPECT_GT(fundamental, 0.1);
    // Harmonic n has 1/n of the fundamental's amplitude: half at 100 Hz, an eighth at 400 Hz. 75
    // Hz lies between two harmonics and must be empty.
    EXPECT_NEAR(amplitudeAt(audio.channels[0], 100.0, 44100), fundamental / 2.0, 1e-3);
    EXPECT_NEAR(amplitudeAt(audio.channels[0], 400.0, 44100), fundamental / 8.0, 1e-3);
    EXPECT_LT(amplitudeAt(audio.channels[0], 75.0, 44100), 1e-3);
    EXPECT_LE(peakOf(audio.channels[0]), CDemoSignal::kLevel);
}

TEST(DemoSignal, SweepRisesFromLowToHighFrequencies)
{
    const int rate = 44100;
    const AudioData audio = make("sweep", rate, 1, 10 * rate);
    const std::vector<float>& s = audio.channels[0];
    // A tenth of a second, short enough for the sweep to stay near one end of its range.
    const size_t window = 4410;
    // Early on the energy is at low frequencies, at the end near the top.
    EXPECT_GT(amplitudeAt(s, 22.0, rate, 0, window), amplitudeAt(s, 5000.0, rate, 0, window));
    EXPECT_GT(amplitudeAt(s, 18000.0, rate, s.size() - window, window),
              amplitudeAt(s, 100.0, rate, s.size() - window, window));
    EXPECT_LE(peakOf(s), CDemoSignal::kLevel);
}

TEST(DemoSignal, SweepStaysBelowNyquistAtLowRates)
{
    const int rate = 8000;
    const AudioData audio = make("sweep", rate, 1, 4 * rate);
    const std::vector<float>& s = audio.channels[0];
    // Over the last 50 ms the frequency from zero crossings is near the end point, 0.45 of the
    // rate (3600 Hz), not a fold-back of 20 kHz.
    const size_t window = 400;
    int crossings = 0;
    for (size_t i = s.size() - window; i < s.size(); ++i)
        crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    // A sine crosses zero twice per cycle: 360 crossings in 0.05 s are 180 cycles, or 3600 Hz.
    const double frequency = crossings / 2.0 / (static_cast<double>(window) / rate);
    EXPECT_GT(frequency, 3300.0);
    EXPECT_LT(frequency, 3700.0);
}

TEST(DemoSignal, NoiseIsDeterministicBoundedAndDiffersPerChannel)
{
    const AudioData first = make("noise", 44100, 2, 10000);
    // Generated by a second signal object, so equal samples mean the noise has a fixed starting
    // state.
    const AudioData second = make("noise", 44100, 2, 10000);
    EXPECT_EQ(first.channels, second.channels);
    EXPECT_NE(first.channels[0], first.channels[1]);
    EXPECT_LE(peakOf(first.channels[0]), CDemoSignal::kLevel);
    double mean = 0.0;
    for (float v : first.channels[0])
        mean += v;
    EXPECT_NEAR(mean / 10000.0, 0.0, 0.02);
    // Without this lower bound, silence would pass the peak and mean checks.
    EXPECT_GT(peakOf(first.channels[0]), 0.9f * CDemoSignal::kLevel);
}

TEST(DemoSignal, EmptyLengthsGiveEmptyChannels)
{
    const AudioData audio = make("sine:440", 44100, 2, 0);
    // The channel count is kept even when there are no frames.
    EXPECT_EQ(audio.numChannels(), 2);
    EXPECT_EQ(audio.numFrames(), 0);
}
}  // namespace
