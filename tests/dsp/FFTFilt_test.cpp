/*
 * Runs block-wise filtering on seeded noise and compares each output sample with a direct
 * convolution delayed by the expected block delay. The signals are fed in uneven pieces, so the
 * filter has to carry partly filled blocks from call to call. A counting subclass shows when
 * spectra are processed, and further tests cover the analysis mode, responses set without taps,
 * and reset.
 */
#include "dsp/FFTFilt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
using Signal = std::vector<std::vector<float>>;

// One generator fills the channels in turn, so they differ from each other, and equal seeds give
// equal signals.
Signal noise(int channels, int frames, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    Signal v(size_t(channels), std::vector<float>(size_t(frames), 0.0f));
    for (auto& ch : v)
        for (float& x : ch)
            x = dist(rng);
    return v;
}

// The pointers refer to the signal's own buffers, so the signal must outlive them and keep its
// size.
std::vector<float*> pointers(Signal& s, int offset = 0)
{
    std::vector<float*> p;
    for (auto& ch : s)
        p.push_back(ch.data() + offset);
    return p;
}

// Feeds the signal in uneven calls and answers the output.
Signal run(FFTFilt& filter, Signal in)
{
    // With 700 frames the listed calls take 383 and the last call 317. With 100 frames they become
    // 5, 0, 77, 18 and 0, because each is cut to what is left.
    const int frames = int(in[0].size());
    Signal out(in.size(), std::vector<float>(size_t(frames), 0.0f));
    int pos = 0;
    for (int call : {5, 0, 77, 300, 1})
    {
        const int count = std::min(call, frames - pos);
        auto pin = pointers(in, pos);
        auto pout = pointers(out, pos);
        EXPECT_EQ(filter.process(pin.data(), pout.data(), count), count);
        pos += count;
    }
    auto pin = pointers(in, pos);
    auto pout = pointers(out, pos);
    filter.process(pin.data(), pout.data(), frames - pos);
    return out;
}

// y[t] = sum h[k] x[t - delay - k]
void expectFiltered(const Signal& in, const Signal& out, const std::vector<float>& h, int delay)
{
    for (size_t c = 0; c < in.size(); ++c)
        for (int t = 0; t < int(in[c].size()); ++t)
        {
            // Input before the first sample counts as zero, so the first delay outputs must be
            // silent too.
            double expected = 0.0;
            for (int k = 0; k < int(h.size()); ++k)
                if (t - delay - k >= 0)
                    expected += double(h[size_t(k)]) * in[c][size_t(t - delay - k)];
            ASSERT_NEAR(out[c][size_t(t)], expected, 3e-5) << "channel " << c << " sample " << t;
        }
}

TEST(FFTFilt, FiltersWithItsReportedLatency)
{
    // A triangle rising from 1/64 to 8/64 and back. Its taps sum to exactly 1.
    const std::vector<float> taps15 = [] {
        std::vector<float> h(15);
        for (int k = 0; k < 15; ++k)
            h[size_t(k)] = float(1 + std::min(k, 14 - k)) / 64.0f;
        return h;
    }();
    // In these rows a block is n - taps + 1 samples, 64 - 15 + 1 = 50, and twice that for one
    // channel. Latency adds half the filter length: 50 + 7 = 57. For {0, 0, 1} the latency counts
    // the middle tap, 62 + 1, although the only non-zero tap is the last, so the convolution check
    // uses blockDelay instead.
    const struct
    {
        int channels;
        std::vector<float> taps;
        int n;
        int blockDelay;  // samples of block delay before the filter's own taps
        int latency;
        int blockLength;
    } cases[] = {
        {2, {1.0f}, 64, 64, 64, 64},
        {1, {1.0f}, 64, 128, 128, 128},
        {2, {0.0f, 0.0f, 1.0f}, 64, 62, 63, 62},
        {1, {0.0f, 0.0f, 1.0f}, 64, 124, 125, 124},
        {2, taps15, 64, 50, 57, 50},
        {1, taps15, 64, 100, 107, 100},
        {3, {1.0f}, 64, 64, 64, 64},
        {3, taps15, 64, 50, 57, 50},
        {4, taps15, 64, 50, 57, 50},
        {5, {0.0f, 0.0f, 1.0f}, 64, 62, 63, 62},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.taps.size() << " taps");
        FFTFilt filter(c.channels, c.n, c.taps.data(), int(c.taps.size()), 0);
        EXPECT_EQ(filter.getLatency(), c.latency);
        EXPECT_EQ(filter.getBlockLength(), c.blockLength);
        const Signal in = noise(c.channels, 700, 4u);
        expectFiltered(in, run(filter, in), c.taps, c.blockDelay);
    }
}

// Records how many spectra reached processSpectrum.
class CountingFilt : public FFTFilt
{
public:
    using FFTFilt::FFTFilt;
    // Forwards to the base class so that counting leaves the filtering as it is.
    void processSpectrum(float** re, float** im) override
    {
        ++m_nCalls;
        FFTFilt::processSpectrum(re, im);
    }
    int m_nCalls = 0;
};

TEST(FFTFilt, BlockEndingWithACallIsProcessedInThatCall)
{
    const float one = 1.0f;
    for (int channels : {1, 2})
    {
        CountingFilt filter(channels, 32, &one, 1, 0);
        // The signal is exactly one block long. Pointers are not advanced between the calls below,
        // since only the number of spectra matters here.
        Signal in = noise(channels, filter.getBlockLength(), 1u);
        Signal out = in;
        auto pin = pointers(in);
        auto pout = pointers(out);
        filter.process(pin.data(), pout.data(), filter.getBlockLength() - 1);
        EXPECT_EQ(filter.m_nCalls, 0);
        filter.process(pin.data(), pout.data(), 0);
        EXPECT_EQ(filter.m_nCalls, 0);
        filter.process(pin.data(), pout.data(), 1);
        // The one missing sample completes the block. A single channel then yields two spectra,
        // two channels yield one.
        EXPECT_EQ(filter.m_nCalls, channels == 1 ? 2 : 1);
    }
}

TEST(FFTFilt, AnalysisOnlyLeavesOutputUntouched)
{
    const float one = 1.0f;
    for (int channels : {1, 2, 3})
    {
        CountingFilt filter(channels, 32, &one, 1, 0);
        filter.setMode(1);
        Signal in = noise(channels, 200, 2u);
        // Noise from another seed fills the output, so that even a write of zeros or of the input
        // would show. The counter proves that the spectra were still computed.
        Signal out = noise(channels, 200, 3u);
        const Signal before = out;
        auto pin = pointers(in);
        auto pout = pointers(out);
        filter.process(pin.data(), pout.data(), 200);
        EXPECT_EQ(out, before);
        EXPECT_GT(filter.m_nCalls, 0);
    }
}

TEST(FFTFilt, ResponseSettersWorkWithoutCoefficients)
{
    const int n = 64;
    const int bins = n / 2 + 1;
    // All arrays hold 1000 values, enough for the largest count passed below.
    std::vector<float> ones(1000, 1.0f), minusOnes(1000, -1.0f), zeros(1000, 0.0f);
    {
        FFTFilt filter(2, n, 1, 0);  // no response yet: silence
        const Signal in = noise(2, 300, 5u);
        const Signal out = run(filter, in);
        for (const auto& ch : out)
            for (float x : ch)
                ASSERT_EQ(x, 0.0f);
    }
    {
        FFTFilt filter(2, n, 1, 0);
        filter.setRealResponse(ones.data(), bins);
        const Signal in = noise(2, 300, 6u);
        // A real response of one in all 33 bins equals the single tap 1, so the output is the
        // input delayed by n = 64.
        expectFiltered(in, run(filter, in), {1.0f}, n);
    }
    {
        FFTFilt filter(1, n, 1, 0);
        const int tooMany = 1000;  // clamped to the bins
        filter.setResponse(minusOnes.data(), zeros.data(), tooMany);
        const Signal in = noise(1, 400, 7u);
        // A response of -1 flips the sign, and one channel waits for two blocks, 128 samples.
        expectFiltered(in, run(filter, in), {-1.0f}, 2 * n);
    }
}

TEST(FFTFilt, ResetReturnsToTheBuiltState)
{
    const std::vector<float> h = {0.5f, 0.25f, 0.125f};
    FFTFilt filter(2, 32, h.data(), 3, 0);
    // With 3 taps and n = 32 a block is 30 samples, so 100 frames end inside a block. Anything
    // left over after reset would disturb the first outputs, which the check below expects to be
    // silent.
    run(filter, noise(2, 100, 8u));
    filter.reset();
    const Signal in = noise(2, 200, 9u);
    expectFiltered(in, run(filter, in), h, 30);
}
}  // namespace
