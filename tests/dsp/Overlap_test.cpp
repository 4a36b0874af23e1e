/*
 * Runs the overlap modes on test signals and compares the output with the input, delayed by the
 * path's latency and scaled by its gain. Two subclasses stand in for real spectral work: process
 * gathers blocks, calls inputHook and processSpectrum for each frame, and rebuilds the signal from
 * the changed spectra. ScaledOverlap applies a gain and counts its calls; ShiftingOverlap turns
 * the phase so that the output moves by whole samples. Signal history carries over from call to
 * call until reset.
 */
#include "dsp/Overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
using enum OverlapWindow;
constexpr OverlapMode kOla = OverlapMode::kOverlapAdd;
constexpr OverlapMode kOls = OverlapMode::kOverlapSave;
constexpr OverlapMode kOlsWindow = OverlapMode::kWindowedOverlapSave;

// Scales every spectrum by a gain and records the hook calls.
class ScaledOverlap : public Overlap
{
public:
    ScaledOverlap(OverlapMode mode, int channels, int n, OverlapWindow window, float gain)
        : Overlap(mode, channels, n, window, -1, -1), m_fGain(gain)
    {
    }
    // Keeps the first sample of channel 0 at each call, enough to tell which hop a frame was given
    // when the input is a ramp.
    void inputHook(float** block, int, int) override { m_vHookFirstSamples.push_back(block[0][0]); }
    void processSpectrum(float** re, float** im, int channels, int fftSize) override
    {
        ++m_nSpectra;
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k <= fftSize / 2; ++k)
            {
                re[c][k] *= m_fGain;
                im[c][k] *= m_fGain;
            }
    }
    // Moves every channel on by the same offset, so successive calls with a growing offset act as
    // one stream. in and out may be the same vectors.
    void run(std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out, int offset, int count)
    {
        std::vector<float*> pin, pout;
        for (size_t c = 0; c < in.size(); ++c)
        {
            pin.push_back(in[c].data() + offset);
            pout.push_back(out[c].data() + offset);
        }
        process(pin.data(), pout.data(), count, 0);
    }

    float m_fGain;
    int m_nSpectra = 0;
    std::vector<float> m_vHookFirstSamples;
};

std::vector<std::vector<float>> noise(int channels, int frames, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<std::vector<float>> v(size_t(channels), std::vector<float>(size_t(frames), 0.0f));
    for (auto& ch : v)
        for (float& x : ch)
            x = dist(rng);
    return v;
}

// Multiplies every spectrum by e^(-2 pi i k d / N): a frame shifted on by d samples. Any fault in
// the phase of what processSpectrum sees (a conjugated or swapped spectrum) moves the output.
class ShiftingOverlap : public ScaledOverlap
{
public:
    ShiftingOverlap(OverlapMode mode, int channels, int n, OverlapWindow window, int shift)
        : ScaledOverlap(mode, channels, n, window, 1.0f), m_nShift(shift)
    {
    }
    // Replaces the gain step without calling it, so m_fGain and m_nSpectra play no part here.
    void processSpectrum(float** re, float** im, int channels, int fftSize) override
    {
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k <= fftSize / 2; ++k)
            {
                // For fftSize 64 and a shift of 5, bin 16 turns by -450 degrees, the same as -90,
                // so (a, b) becomes (b, -a). With a whole-number shift, bins 0 and 32 are only
                // multiplied by 1 or -1, so real values there stay real, as a real output needs.
                const double angle = -6.283185307179586 * k * m_nShift / fftSize;
                const double a = re[c][k], b = im[c][k];
                re[c][k] = float(a * std::cos(angle) - b * std::sin(angle));
                im[c][k] = float(a * std::sin(angle) + b * std::cos(angle));
            }
    }
    int m_nShift;
};

struct DelayCase
{
    OverlapMode mode;
    int channels;
    OverlapWindow window;
    float gain;  // overall gain of the path with a unit spectrum gain
    int delay;
    const char* name;
};

TEST(Overlap, DelaysInputByItsReportedLatency)
{
    const int n = 64;
    // In these rows the delay depends on the mode and on whether there is one channel or more, not
    // on the window. kOls with two or more channels comes out 64 times larger, a factor equal to
    // n.
    const DelayCase cases[] = {
        {kOlsWindow, 1, kBlackman, 1.0f, 81, "OlsWindowMono"},
        {kOlsWindow, 1, kHann, 1.0f, 81, "OlsWindowMono"},
        {kOls, 1, kHamming, 1.0f, 81, "OlsMono"},
        {kOls, 1, kRectangular, 1.0f, 81, "OlsMono"},
        {kOlsWindow, 2, kBlackman, 1.0f, 49, "OlsWindow"},
        {kOlsWindow, 3, kHann, 1.0f, 49, "OlsWindow"},
        {kOlsWindow, 5, kHamming, 1.0f, 49, "OlsWindow"},
        {kOls, 2, kHann, 64.0f, 49, "Ols"},
        {kOls, 3, kRectangular, 64.0f, 49, "Ols"},
        {kOla, 2, kRectangular, 1.0f, 48, "Ola"},
        {kOla, 2, kHann, 1.0f, 48, "Ola"},
        {kOla, 2, kHamming, 1.0f, 48, "Ola"},
        {kOla, 3, kHann, 1.0f, 48, "Ola"},
        {kOla, 1, kHann, 1.0f, 64, "OlaMono"},
        {kOla, 1, kRectangular, 1.0f, 64, "OlaMono"},
    };
    const int frames = 1000;
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.channels << " channels, window " << int(c.window));
        ScaledOverlap overlap(c.mode, c.channels, n, c.window, 1.0f);
        EXPECT_EQ(overlap.latency(), c.delay);
        EXPECT_STREQ(overlap.name(), c.name);
        auto in = noise(c.channels, frames, 7u);
        // Starting from noise instead of zeros proves that the silence before the delay is
        // written, not merely left over.
        auto out = noise(c.channels, frames, 8u);
        // Uneven calls, including one that crosses several blocks and one of 0 samples.
        int pos = 0;
        for (int count : {1, 0, 30, 200, 3, 64, 500})
        {
            overlap.run(in, out, pos, count);
            pos += count;
        }
        // The listed calls add up to 798 samples, so this one takes the last 202.
        overlap.run(in, out, pos, frames - pos);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int t = 0; t < frames; ++t)
            {
                const float expected = t < c.delay ? 0.0f : c.gain * in[size_t(ch)][size_t(t - c.delay)];
                ASSERT_NEAR(out[size_t(ch)][size_t(t)], expected, 2e-5f * c.gain)
                    << "channel " << ch << " sample " << t;
            }
    }
}

TEST(Overlap, PhaseOfTheSpectraReachesTheOutput)
{
    // Paths whose frames have room for the shift: overlap-save without a window (the
    // one-channel path with the rectangular window) and overlap-add with its zero pads.
    const int n = 64;
    const int shift = 5;
    const DelayCase cases[] = {
        {kOls, 1, kRectangular, 1.0f, 81, "OlsMono"}, {kOls, 2, kRectangular, 64.0f, 49, "Ols"},
        {kOls, 3, kHann, 64.0f, 49, "Ols"},           {kOla, 2, kRectangular, 1.0f, 48, "Ola"},
        {kOla, 1, kRectangular, 1.0f, 64, "OlaMono"},
    };
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.channels << " channels");
        ShiftingOverlap overlap(c.mode, c.channels, n, c.window, shift);
        auto in = noise(c.channels, 700, 5u);
        auto out = noise(c.channels, 700, 6u);
        overlap.run(in, out, 0, 700);
        // The phase turn adds its 5 samples to the latency of the path, so OlsMono first carries
        // input at 81 + 5 = 86.
        const int delay = c.delay + shift;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int t = 0; t < 700; ++t)
            {
                const float expected = t < delay ? 0.0f : c.gain * in[size_t(ch)][size_t(t - delay)];
                ASSERT_NEAR(out[size_t(ch)][size_t(t)], expected, 3e-5f * c.gain)
                    << "channel " << ch << " sample " << t;
            }
    }
}

TEST(Overlap, SpectrumChangesReachTheOutputInPlace)
{
    for (int channels : {1, 2, 3})
    {
        ScaledOverlap overlap(kOlsWindow, channels, 64, kBlackman, 0.5f);
        auto signal = noise(channels, 600, 3u);
        // The run overwrites signal, so the input has to be saved for the comparison.
        const auto original = signal;
        overlap.run(signal, signal, 0, 600);  // in and out are the same buffers
        for (int ch = 0; ch < channels; ++ch)
            for (int t = overlap.latency(); t < 600; ++t)
                ASSERT_NEAR(signal[size_t(ch)][size_t(t)], 0.5f * original[size_t(ch)][size_t(t - overlap.latency())],
                            2e-5f)
                    << channels << " channels, sample " << t;
    }
}

TEST(Overlap, ProductConfigurationRunsTwoFramesPerBlock)
{
    ScaledOverlap overlap(kOlsWindow, 1, 2048, kBlackman, 1.0f);
    // 2561 is 2048 + 512 + 1, and the 81 of the one-channel overlap-save rows at n = 64 is 64 + 16
    // + 1: both are n + n / 4 + 1.
    EXPECT_EQ(overlap.latency(), 2561);
    EXPECT_EQ(overlap.hop(), 1024);
    EXPECT_STREQ(overlap.name(), "OlsWindowMono");
    std::vector<std::vector<float>> in(1, std::vector<float>(2048));
    // Each sample is its index plus 1, so the value a hook records names its position.
    for (int t = 0; t < 2048; ++t)
        in[0][size_t(t)] = float(t + 1);
    auto out = in;
    // One sample short of the block of 2048, no frame runs; the last sample releases both.
    overlap.run(in, out, 0, 2047);
    EXPECT_EQ(overlap.m_nSpectra, 0);
    overlap.run(in, out, 2047, 1);
    EXPECT_EQ(overlap.m_nSpectra, 2);
    // Each frame's hooks see the newest hop of that frame.
    EXPECT_EQ(overlap.m_vHookFirstSamples, (std::vector<float>{1.0f, 1025.0f}));
}

TEST(Overlap, ResetReturnsToSilence)
{
    ScaledOverlap overlap(kOla, 2, 64, kHann, 1.0f);
    auto in = noise(2, 200, 1u);
    auto out = in;
    overlap.run(in, out, 0, 200);
    // Without this, the last 48 samples of the noise, held back by the latency, would still come
    // out ahead of the silence.
    overlap.reset();
    std::vector<std::vector<float>> silence(2, std::vector<float>(200, 0.0f));
    auto after = noise(2, 200, 2u);
    overlap.run(silence, after, 0, 200);
    for (const auto& ch : after)
        for (float x : ch)
            ASSERT_EQ(x, 0.0f);
}

TEST(Overlap, UnknownModeProcessesNothing)
{
    // The value 4 selects no processing path, and process must then leave out as it was rather
    // than write silence to it.
    ScaledOverlap overlap(OverlapMode(4), 1, 64, kHann, 1.0f);
    auto in = noise(1, 100, 1u);
    auto out = noise(1, 100, 2u);
    const auto before = out;
    overlap.run(in, out, 0, 100);
    EXPECT_EQ(out, before);
    EXPECT_EQ(overlap.m_nSpectra, 0);
}
}  // namespace
