/*
 * Checks the sample-rate converter against a slow reference that works out the same windowed-sinc
 * filter and its sums term by term. The stream tests build a signal, pass it through convertAll
 * with chosen piece sizes and output limits, and compare each channel with
 * ReferenceFilter::convert, within a small tolerance or bit for bit. Others pin the filter table,
 * the step arithmetic, skipping, resetting, measured tone levels and the state after a failed
 * allocation. The converter keeps input history and phase between calls, so a feed has to resume
 * where the consumed count of the previous call ended.
 */
#include "AllocationProbe.h"

#include "signal_utils/CResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <xmmintrin.h>

namespace
{
using mirrow::CResampler;
using mirrow::CResamplerFilter;
using Signal = std::vector<std::vector<float>>;  // per channel

constexpr double kPi = std::numbers::pi;

// The converter's filter written out independently: half-length, cutoff and the windowed sinc.
struct ReferenceFilter
{
    ReferenceFilter(double ratio, double cutoff, int phases) : phases(phases)
    {
        const double span = ratio >= 1.0 ? 1.0 - 1.0 / ratio + cutoff : 1.0 - ratio + cutoff;
        // Input frames on each side of the centre. For 32000 to 40000 Hz with cutoff 0.1 the span
        // is 0.2 + 0.1 = 0.3; 0.3 x 28 = 8.4 is cut to 8, and 8 / 2 + 4 gives 8. The integer
        // division also drops an odd remainder: 48000 to 40000 Hz gives 7.47, then 7 / 2 + 4 = 7.
        halfLength = int(std::trunc(span * 28.0)) / 2 + 4;
        // When the rate rises, fc is fixed and the cutoff argument changes only the half-length.
        // When it falls, fc shrinks with the ratio: ratio 96 with cutoff 1 makes the middle term
        // vanish and leaves 0.9 / 96 = 0.009375.
        const double fc = ratio >= 1.0 ? (0.9 - (1.0 - 1.0 / (ratio * ratio)) * (1.0 - cutoff) * 0.3) / ratio : 0.9;
        // Entries from halfLength x phases on keep this 0. convert relies on them: its first
        // past-side term reads index halfLength x phases + phase, beyond the last filled entry.
        table.assign(34 * phases + 1, 0.0);
        const int half = halfLength * phases;
        for (int j = 0; j < half; ++j)
        {
            // Only the falling half of the symmetric window is needed, so t runs from 0.5 at the
            // centre towards 1. The window's 0.42 and 0.08 are written as their float values,
            // which puts its peak slightly below 1.
            const double t = double(half + j) / (2.0 * half);
            const double window =
                0.41999998688697815 - 0.5 * std::cos(2.0 * kPi * t) + 0.07999999821186066 * std::cos(4.0 * kPi * t);
            const double x = j * fc * kPi / phases;
            // sin(x) / x would be 0 / 0 at the centre. The sinc and the finished entry are each
            // rounded to float, because the table test compares entries for equality and a missing
            // rounding step would show.
            const double sinc = j == 0 ? 1.0 : double(float(std::sin(x) / x));
            table[j] = double(float(window * fc * sinc));
        }
    }

    // All output frames a whole input allows: output k lies at input time
    // (inStep mod outStep + k inStep) / outStep - 1 and needs the 32 frames after its centre.
    std::vector<float> convert(const std::vector<float>& x, int inStep, int outStep) const
    {
        std::vector<float> y;
        // Frames before the start read as silence. There is no upper check: the loop returns
        // before centre + 32 passes the last frame, and the half-lengths used here do not exceed
        // 32.
        const auto at = [&](std::int64_t i) { return i < 0 ? 0.0f : x[std::size_t(i)]; };
        for (std::int64_t k = 0;; ++k)
        {
            // Output 0 gets a time from -outStep to -1, so its centre is frame -1 for any pair of
            // steps. With steps 4 and 5, the times -1, 3, 7 give centre -1 with phase 4, centre 0
            // with phase 3, centre 1 with phase 2.
            const std::int64_t time = inStep % outStep + k * inStep - outStep;  // in 1 / outStep frames
            // Negative times must round down, but C++ division rounds towards 0: -1 / 5 would give
            // centre 0 and phase -1. Here -((1 + 4) / 5) gives centre -1, which keeps the phase in
            // 0 .. outStep - 1.
            const std::int64_t centre = time >= 0 ? time / outStep : -((-time + outStep - 1) / outStep);
            const int phase = int(time - centre * outStep);
            if (centre + 32 > std::int64_t(x.size()) - 1)
                return y;
            // Each product is rounded to float before it joins the double sum, from the oldest
            // frame up to the centre, then outwards through the later frames. The bit-for-bit test
            // depends on this order, since floating-point additions in another order can end in
            // different last bits.
            double acc = 0.0;
            for (int m = halfLength; m >= 0; --m)
                acc += float(double(at(centre - m)) * table[phases * m + phase]);
            // The output lies phase / phases of a frame after its centre, so later frame m is m -
            // phase / phases away. With 5 phases and phase 4, the centre frame uses entry 4 and
            // the frame after it entry 1.
            for (int m = 1; m <= halfLength; ++m)
                acc += float(double(at(centre + m)) * table[phases * m - phase]);
            y.push_back(float(acc));
        }
    }

    int phases;
    int halfLength;
    // One side of the symmetric filter: entry j is its value at j / phases input frames from the
    // centre.
    std::vector<double> table;
};

// Feeds the whole input in pieces of the given sizes (cycled), calling again with the untaken rest
// of each piece, as the analysis feed does; finally calls with no input until nothing comes out.
Signal convertAll(CResampler& resampler, const Signal& input, const std::vector<int>& pieces, int maxOut)
{
    const int channels = int(input.size());
    const int total = int(input[0].size());
    Signal output(channels);
    Signal scratch(channels, std::vector<float>(std::max(maxOut, 1)));
    std::vector<float*> in(channels);
    std::vector<float*> out(channels);
    for (int k = 0; k < channels; ++k)
        out[k] = scratch[k].data();
    const auto call = [&](int position, int frames) {
        for (int k = 0; k < channels; ++k)
            in[k] = const_cast<float*>(input[k].data()) + position;
        // Starting at -1 makes a count that process leaves unwritten fail the checks below instead
        // of passing as 0.
        int consumed = -1;
        int produced = -1;
        resampler.process(in.data(), out.data(), frames, maxOut, &consumed, &produced);
        EXPECT_GE(consumed, 0);
        EXPECT_LE(consumed, frames);
        EXPECT_GE(produced, 0);
        EXPECT_LE(produced, maxOut);
        // The scratch buffers are reused by the next call, so the frames just produced are copied
        // out here, and only those: the rest of the buffer is stale.
        for (int k = 0; k < channels; ++k)
            output[k].insert(output[k].end(), scratch[k].begin(), scratch[k].begin() + produced);
        return std::pair{consumed, produced};
    };

    int position = 0;
    for (std::size_t piece = 0; position < total; ++piece)
    {
        const int end = std::min(total, position + pieces[piece % pieces.size()]);
        // A full output buffer can end a call before the whole piece is taken, so the remainder is
        // offered again until the piece is used up.
        while (position < end)
        {
            const auto [consumed, produced] = call(position, end - position);
            position += consumed;
            // Taking nothing is fine while output still comes out. When neither moves, the same
            // call would repeat for ever, so the test fails and returns what it has.
            if (consumed == 0 && produced == 0)
            {
                ADD_FAILURE() << "no progress at frame " << position;
                return output;
            }
        }
    }
    // Output held back by maxOut comes out here. No zeros are appended to the input, so the output
    // ends where the reference runs out of following frames.
    while (call(total, 0).second > 0)
    {
    }
    return output;
}

std::vector<float> sine(int frames, double hz, int rate, double amplitude = 0.5)
{
    std::vector<float> x(frames);
    for (int i = 0; i < frames; ++i)
        x[i] = float(amplitude * std::sin(2.0 * kPi * hz * i / rate));
    return x;
}

std::vector<float> impulses(int frames)
{
    std::vector<float> x(frames, 0.0f);
    // The spacing of 97 exceeds the at most 65 frames that one output sums over, so an output here
    // sees at most one impulse and shows a single table entry.
    for (int i = 0; i < frames; i += 97)
        x[i] = 1.0f;
    return x;
}

// Level in dB of a sine of frequency hz in y, Blackman-windowed over len frames from start.
double levelDb(const std::vector<float>& y, int start, int len, double hz, int rate)
{
    double re = 0.0;
    double im = 0.0;
    double weight = 0.0;
    // Correlating with both cosine and sine makes the result independent of the tone's phase. The
    // window keeps a strong tone from leaking into the measurement of a weak alias.
    for (int i = 0; i < len; ++i)
    {
        const double t = double(i) / (len - 1);
        const double w = 0.42 - 0.5 * std::cos(2.0 * kPi * t) + 0.08 * std::cos(4.0 * kPi * t);
        weight += w;
        re += w * y[start + i] * std::cos(2.0 * kPi * hz * i / rate);
        im += w * y[start + i] * std::sin(2.0 * kPi * hz * i / rate);
    }
    // A sine of amplitude A gives a magnitude of about A x weight / 2, which the factor 2 / weight
    // undoes: amplitude 0.5 reads as about -6.02 dB.
    return 20.0 * std::log10(2.0 * std::hypot(re, im) / weight);
}

struct DesignCase
{
    int inRate;
    int outRate;
    float cutoff;
    int inStep;
    int outStep;
    int halfLength;
};

class ResamplerDesignTest : public testing::TestWithParam<DesignCase>
{
};

// The table has the stated properties: its size, the reference entries, zeros from H x P on,
// the centre entry equal to the cutoff, unity gain at 0 Hz for every phase; and every entry is
// a normal float or 0 (the converter takes its products in single precision, exactly the double
// products rounded, also when subnormals are flushed).
TEST_P(ResamplerDesignTest, TableHasTheStatedProperties)
{
    const auto& [inRate, outRate, cutoff, inStep, outStep, halfLength] = GetParam();
    CResampler resampler(1, inRate, outRate, cutoff);
    EXPECT_EQ(resampler.getInStep(), inStep);
    EXPECT_EQ(resampler.getOutStep(), outStep);
    const CResamplerFilter& filter = resampler.getFilter();
    ASSERT_EQ(filter.getHalfLength(), halfLength);
    ASSERT_EQ(filter.getPhases(), outStep);
    const auto& table = filter.getCoefficients();
    ASSERT_EQ(table.size(), 34 * outStep + 1);

    // The cutoff is read back from the filter because the converter may have limited the one it
    // was given; the reference itself does no limiting.
    const ReferenceFilter reference(double(inRate) / outRate, filter.getCutoff(), outStep);
    ASSERT_EQ(reference.halfLength, halfLength);
    for (int j = 0; j < table.size(); ++j)
        ASSERT_EQ(table[j], reference.table[j]) << "entry " << j;
    for (int j = halfLength * outStep; j < table.size(); ++j)
        ASSERT_EQ(table[j], 0.0) << "entry " << j;
    for (int j = 0; j < table.size(); ++j)
    {
        ASSERT_EQ(double(float(table[j])), table[j]) << "entry " << j;
        ASSERT_TRUE(table[j] == 0.0 || std::fabs(table[j]) >= std::numeric_limits<float>::min()) << "entry " << j;
    }

    const double ratio = double(inRate) / outRate;
    const double fc =
        ratio >= 1.0 ? (0.9 - (1.0 - 1.0 / (ratio * ratio)) * (1.0 - filter.getCutoff()) * 0.3) / ratio : 0.9;
    // Not an exact comparison: the window's peak is slightly below 1 and the entry is rounded to
    // float.
    EXPECT_NEAR(table[0], fc, 1e-7);
    if (ratio < 1.0)
    {
        for (int phase = 0; phase < outStep; ++phase)
        {
            // This is the sum of the coefficients that convert applies at one phase, so it is the
            // factor by which a constant input is scaled. Uneven gains would make a constant
            // signal ripple from one output frame to the next.
            double gain = 0.0;
            for (int m = 0; m <= halfLength; ++m)
                gain += table[outStep * m + phase];
            for (int m = 1; m <= halfLength; ++m)
                gain += table[outStep * m - phase];
            ASSERT_NEAR(gain, 1.0, 2e-4) << "phase " << phase;
        }
    }
}

// The steps are the rates divided by their greatest common divisor: 22050 and 40000 share 50,
// giving 441 and 800. 39999 and 40000 share only 1, which makes the largest table, 34 x 40000 + 1
// entries. The cutoffs 1.5 and NaN both expect 20, the half-length for cutoff 1: 1.2 x 28 = 33.6,
// then 33 / 2 + 4.
INSTANTIATE_TEST_SUITE_P(
    Rates, ResamplerDesignTest,
    testing::Values(DesignCase{32000, 40000, 0.1f, 4, 5, 8}, DesignCase{8000, 40000, 0.1f, 1, 5, 16},
                    DesignCase{22050, 40000, 0.1f, 441, 800, 11}, DesignCase{11025, 40000, 0.1f, 441, 1600, 15},
                    DesignCase{39999, 40000, 0.1f, 39999, 40000, 5},
                    // the cutoff limited to 0 .. 1
                    DesignCase{32000, 40000, -0.5f, 4, 5, 6}, DesignCase{32000, 40000, 1.5f, 4, 5, 20},
                    DesignCase{32000, 40000, std::numeric_limits<float>::quiet_NaN(), 4, 5, 20},
                    // reductions of the rate
                    DesignCase{48000, 40000, 0.1f, 6, 5, 7}, DesignCase{44100, 8000, 0.1f, 441, 80, 16},
                    DesignCase{96000, 1000, 1.0f, 96, 1, 31}));

// Ratio -1 with cutoff 0.1 would give 2.1 x 28 = 58.8, then 58 / 2 + 4 = 33, and has to be limited
// to 32; a NaN ratio has to end at the minimum of 4. The table size depends on the phases alone:
// 34 x 5 + 1 = 171.
TEST(ResamplerFilterTest, HalfLengthStaysInRangeForAnyRatio)
{
    struct Case
    {
        double ratio;
        double cutoff;
        int halfLength;
    };
    for (const auto& [ratio, cutoff, halfLength] :
         {Case{1.0, 0.0, 4}, Case{1e9, 1.0, 31}, Case{0.0, 1.0, 32}, Case{-1.0, 0.1, 32}, Case{-1e30, 1.0, 32},
          Case{std::numeric_limits<double>::quiet_NaN(), 0.1, 4},
          Case{std::numeric_limits<double>::infinity(), 1.0, 32}})
    {
        CResamplerFilter filter;
        filter.setup(ratio, cutoff, 5);
        EXPECT_EQ(filter.getHalfLength(), halfLength) << ratio;
        EXPECT_EQ(filter.getCoefficients().size(), 171);
    }
}

// The last two cases pin arguments below 1, where the positive argument is the expected result.
TEST(ResamplerTest, GreatestCommonDivisor)
{
    struct Case
    {
        int a;
        int b;
        int gcd;
    };
    for (const auto& [a, b, gcd] : {Case{32000, 40000, 8000}, Case{40000, 44100, 100}, Case{7, 7, 7}, Case{1, 40000, 1},
                                    Case{0, 5, 5}, Case{-3, 6, 6}})
        EXPECT_EQ(CResampler::gcd(a, b), gcd) << a << ", " << b;
}

TEST(ResamplerTest, RatesBelowOneAreRefused)
{
    struct Case
    {
        int inRate;
        int outRate;
    };
    for (const auto& [inRate, outRate] : {Case{0, 40000}, Case{-44100, 40000}, Case{32000, 0}, Case{32000, -1}})
    {
        EXPECT_THROW(CResampler(1, inRate, outRate, 0.1f), std::invalid_argument) << inRate << " -> " << outRate;
        // A refused configuration must leave the earlier one working, unlike a failed allocation,
        // which leaves the converter inert. Both the step and a full conversion are checked.
        CResampler kept(1, 32000, 40000, 0.1f);
        EXPECT_THROW(kept.configure(1, inRate, outRate, 0.1f), std::invalid_argument);
        EXPECT_EQ(kept.getOutStep(), 5);
        const Signal input{sine(400, 1000.0, 32000)};
        // Exact equality is possible here although the reference takes 0.1 and the converter 0.1f:
        // at an increase of the rate the cutoff enters only the half-length, which is 8 for both.
        EXPECT_EQ(convertAll(kept, input, {400}, 2048)[0], ReferenceFilter(0.8, 0.1, 5).convert(input[0], 4, 5));
    }
}

// One feed: frames is the input length per channel, pieces the sizes offered in turn, maxOut the
// output room of each call.
struct StreamCase
{
    int inRate;
    int outRate;
    int channels;
    int frames;
    std::vector<int> pieces;
    int maxOut;
};

class ResamplerStreamTest : public testing::TestWithParam<StreamCase>
{
protected:
    void expectReference(const Signal& input)
    {
        const auto& [inRate, outRate, channels, frames, pieces, maxOut] = GetParam();
        CResampler resampler(channels, inRate, outRate, 0.1f);
        const ReferenceFilter reference(double(inRate) / outRate, 0.1, resampler.getOutStep());
        const Signal output = convertAll(resampler, input, pieces, maxOut);
        for (int k = 0; k < channels; ++k)
        {
            const std::vector<float> expected =
                reference.convert(input[k], resampler.getInStep(), resampler.getOutStep());
            // The length is part of the result: the converter must stop at the same last frame as
            // the reference, however the input was cut up.
            ASSERT_EQ(output[k].size(), expected.size()) << "channel " << k;
            // At reductions fc depends on the cutoff, so the reference's 0.1 and the converter's
            // 0.1f can lead to slightly different tables. The tolerance absorbs that.
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_NEAR(output[k][i], expected[i], 1e-6f) << "channel " << k << " frame " << i;
        }
    }
};

TEST_P(ResamplerStreamTest, ImpulsesMatchTheReference)
{
    const auto& p = GetParam();
    Signal input;
    for (int k = 0; k < p.channels; ++k)
    {
        input.push_back(impulses(p.frames));
        // Shifting each channel differently exposes mixed-up channels: the second impulse is at
        // frame 97 in channel 0 but at frame 84 in channel 1.
        std::rotate(input[k].begin(), input[k].begin() + 13 * k, input[k].end());
    }
    expectReference(input);
}

TEST_P(ResamplerStreamTest, SinesMatchTheReference)
{
    const auto& p = GetParam();
    Signal input;
    for (int k = 0; k < p.channels; ++k)
        input.push_back(sine(p.frames, 440.0 * (k + 1), p.inRate, 0.9));
    expectReference(input);
}

// The output room decides how often a feed has to call: 3000 frames at 32000 to 40000 Hz give 3711
// output frames, which at 3 per call take 1237 calls.
INSTANTIATE_TEST_SUITE_P(
    Feeds, ResamplerStreamTest,
    testing::Values(
        // the analysis feed: chunks of up to 2048 host frames, at most 2048 output frames a call
        StreamCase{32000, 40000, 1, 9000, {2048}, 2048}, StreamCase{32000, 40000, 2, 9000, {2048, 904}, 2048},
        StreamCase{8000, 40000, 3, 6000, {2048}, 2048}, StreamCase{22050, 40000, 2, 9000, {2048, 17}, 2048},
        // small and odd pieces, tiny output room, pieces larger than the input block
        StreamCase{32000, 40000, 1, 3000, {1, 7, 31, 2}, 2048}, StreamCase{32000, 40000, 2, 3000, {500}, 3},
        StreamCase{44100, 40000, 1, 12000, {9000}, 100000}, StreamCase{11025, 40000, 2, 5000, {5000}, 1},
        // reductions, down to centres that step past the whole held block
        StreamCase{48000, 40000, 2, 6000, {333}, 2048}, StreamCase{44100, 8000, 1, 20000, {4096}, 64},
        StreamCase{96000, 1000, 1, 30000, {1000, 5, 70}, 2048}, StreamCase{192000, 1000, 2, 40000, {6000}, 7}));

// The passes of one to three channel pairs and the single channel give every channel exactly
// what a one-channel converter gives it.
TEST(ResamplerTest, EveryChannelCountGivesTheOneChannelResult)
{
    for (const int channels : {2, 3, 4, 5, 6, 7})
    {
        Signal input;
        for (int k = 0; k < channels; ++k)
            input.push_back(sine(7000, 300.0 + 1700.0 * k, 22050, 0.8));
        CResampler multi(channels, 22050, 40000, 0.1f);
        const Signal output = convertAll(multi, input, {2048, 31}, 2048);
        for (int k = 0; k < channels; ++k)
        {
            CResampler single(1, 22050, 40000, 0.1f);
            EXPECT_EQ(convertAll(single, {input[k]}, {2048, 31}, 2048)[0], output[k])
                << channels << " channels, channel " << k;
        }
    }
}

// Input skipped instead of converted leaves counts, history and phase as converting does: the
// calls after it give the converting run's frames bit for bit.
TEST(ResamplerTest, SkippedInputLeavesTheConversionAsIfConverted)
{
    struct Case
    {
        int inRate;
        int outRate;
        int channels;
        std::vector<int> pieces;
        int maxOut;
        int skippedCalls;
    };
    const std::vector<Case> cases{
        {22050, 40000, 6, {512}, 2048, 7},       {32000, 40000, 1, {64, 7}, 2048, 40},
        {8000, 40000, 2, {2048}, 2048, 3},       {22050, 40000, 3, {1, 33, 500}, 5, 200},
        {44100, 40000, 2, {4096, 100}, 9000, 3}, {96000, 1000, 1, {1000, 5, 70}, 2048, 9},
    };
    for (const auto& [inRate, outRate, channels, pieces, maxOut, skippedCalls] : cases)
    {
        Signal input;
        for (int k = 0; k < channels; ++k)
            input.push_back(sine(12000, 300.0 + 900.0 * k, inRate, 0.8));
        CResampler converting(channels, inRate, outRate, 0.1f);
        CResampler skipping(channels, inRate, outRate, 0.1f);
        Signal expected(channels, std::vector<float>(maxOut));
        Signal actual(channels, std::vector<float>(maxOut));
        std::vector<float*> in(channels);
        std::vector<float*> expectedOut(channels);
        std::vector<float*> actualOut(channels);
        for (int k = 0; k < channels; ++k)
        {
            expectedOut[k] = expected[k].data();
            actualOut[k] = actual[k].data();
        }
        int position = 0;
        for (int call = 0; position < 12000; ++call)
        {
            // Piece sizes advance with every call, even if part of the input was not taken; the
            // untaken frames are offered again at the next size.
            const int frames = std::min(12000 - position, pieces[std::size_t(call) % pieces.size()]);
            for (int k = 0; k < channels; ++k)
                in[k] = input[k].data() + position;
            // Index 0 belongs to the converting run, index 1 to the skipping one.
            int consumed[2] = {-1, -1};
            int produced[2] = {-1, -1};
            converting.process(in.data(), expectedOut.data(), frames, maxOut, &consumed[0], &produced[0]);
            if (call < skippedCalls)
                skipping.skip(in.data(), frames, maxOut, &consumed[1], &produced[1]);
            else
                skipping.process(in.data(), actualOut.data(), frames, maxOut, &consumed[1], &produced[1]);
            ASSERT_EQ(consumed[1], consumed[0]) << inRate << " -> " << outRate << ", call " << call;
            ASSERT_EQ(produced[1], produced[0]) << inRate << " -> " << outRate << ", call " << call;
            // Nothing is compared while skipping, as skip has no output to give. The first frames
            // after the switch matter most: their sums reach back into input that was only
            // skipped.
            for (int k = 0; k < channels && call >= skippedCalls; ++k)
                for (int i = 0; i < produced[0]; ++i)
                    ASSERT_EQ(actual[k][i], expected[k][i]) << inRate << " -> " << outRate << ", call " << call;
            // One position serves both converters because their consumed counts were just found
            // equal.
            position += consumed[0];
        }
    }
}

// Every kernel and channel count's path, at increases and reductions of the rate, gives exactly the sums of
// the reference written out term by term over the converter's own table: the same products, the
// same roundings, the same order of the double additions; also for samples whose products are
// subnormal, kept or flushed (with subnormal inputs taken as 0) as the plug-in runs.
TEST(ResamplerTest, EveryPathGivesTheReferenceSumsBitForBit)
{
    struct Rates
    {
        int inRate;
        int outRate;
    };
    constexpr unsigned kFlushBits = 0x8040;  // MXCSR: flush to zero, subnormal inputs as zero
    const unsigned savedMode = _mm_getcsr();
    std::vector<CResampler::Path> paths{CResampler::Path::kSse2};
    if (CResampler::hasAvx())
        paths.push_back(CResampler::Path::kAvx);
    for (const CResampler::Path path : paths)
        for (const bool flushed : {false, true})
            for (const double level : {0.9, 3e-38})
                for (const auto& [inRate, outRate] : {Rates{22050, 40000}, Rates{32000, 40000}, Rates{8000, 40000},
                                                      Rates{44100, 40000}, Rates{96000, 1000}})
                    for (const int channels : {1, 2, 3, 4, 5, 6, 7, 8})
                    {
                        // The mode covers the signal, the converter and the reference alike, so
                        // both sides keep or flush the same values.
                        _mm_setcsr(flushed ? savedMode | kFlushBits : savedMode & ~kFlushBits);
                        Signal input;
                        for (int k = 0; k < channels; ++k)
                            input.push_back(sine(6000, 250.0 + 1300.0 * k, inRate, level));
                        CResampler resampler(channels, inRate, outRate, 0.1f);
                        ASSERT_TRUE(resampler.usePath(path));
                        ReferenceFilter reference(double(inRate) / outRate, 0.1, resampler.getOutStep());
                        const auto& table = resampler.getFilter().getCoefficients();
                        // With the converter's own entries in the reference, small differences
                        // between the tables drop out and only the summation is compared.
                        reference.table.assign(table.data(), table.data() + table.size());
                        const Signal output = convertAll(resampler, input, {2048, 31}, 2048);
                        for (int k = 0; k < channels; ++k)
                        {
                            const auto expected =
                                reference.convert(input[k], resampler.getInStep(), resampler.getOutStep());
                            EXPECT_EQ(output[k], expected)
                                << inRate << " -> " << outRate << ", " << channels << " channels, channel " << k
                                << ", level " << level << (flushed ? ", flushed" : "");
                        }
                    }
    _mm_setcsr(savedMode);
}

TEST(ResamplerTest, FewerThanThirtyTwoFramesAfterResetGiveNothing)
{
    CResampler resampler(1, 32000, 40000, 0.1f);
    std::vector<float> x(40, 0.25f);
    std::vector<float> y(64, -1.0f);
    float* in = x.data();
    float* out = y.data();
    int consumed = -1;
    int produced = -1;
    // Output 0 has its centre at frame -1 and needs frame 31, the 32nd. All 31 frames are still
    // consumed, because the converter holds them for later calls.
    resampler.process(&in, &out, 31, 64, &consumed, &produced);
    EXPECT_EQ(consumed, 31);
    EXPECT_EQ(produced, 0);
    EXPECT_EQ(y[0], -1.0f);
    in = x.data() + 31;
    resampler.process(&in, &out, 1, 64, nullptr, &produced);  // the 32nd frame completes output 0
    EXPECT_EQ(produced, 1);

    // Without this, the 32 frames already held would let the next 31 complete further outputs at
    // once.
    resampler.reset();
    in = x.data();
    resampler.process(&in, &out, 31, 64, &consumed, &produced);
    EXPECT_EQ(produced, 0);
}

TEST(ResamplerTest, OutputLimitTakesOnlyPartOfTheInput)
{
    CResampler resampler(1, 32000, 40000, 0.1f);
    std::vector<float> x = sine(10000, 1000.0, 32000);
    std::vector<float> y(100);
    float* in = x.data();
    float* out = y.data();
    int consumed = 0;
    int produced = 0;
    // The converter may take more input than 100 output frames need, so only loose bounds are set
    // on the consumed count.
    resampler.process(&in, &out, 10000, 100, &consumed, &produced);
    EXPECT_EQ(produced, 100);
    EXPECT_GT(consumed, 0);
    EXPECT_LT(consumed, 10000);
    in = x.data() + consumed;
    // The frame count is evaluated before the call, so it still uses the previous consumed value
    // although the same variable receives the new one.
    resampler.process(&in, &out, 10000 - consumed, 0, &consumed, &produced);
    EXPECT_EQ(produced, 0);
}

TEST(ResamplerTest, LongBlockIsTakenInPiecesWithinOneCall)
{
    CResampler resampler(2, 44100, 40000, 0.1f);
    const Signal input(2, sine(9000, 500.0, 44100));
    Signal output(2, std::vector<float>(9000));
    float* in[2] = {const_cast<float*>(input[0].data()), const_cast<float*>(input[1].data())};
    float* out[2] = {output[0].data(), output[1].data()};
    int consumed = 0;
    int produced = 0;
    // 9000 frames at steps 441 and 400 give 8136 output frames, which fit the room of 9000, so the
    // output limit cannot be what stops the call.
    resampler.process(in, out, 9000, 9000, &consumed, &produced);
    EXPECT_EQ(consumed, 9000);
    const std::vector<float> expected = ReferenceFilter(44100.0 / 40000.0, 0.1, 400).convert(input[0], 441, 400);
    ASSERT_EQ(produced, int(expected.size()));
    for (int i = 0; i < produced; ++i)
        ASSERT_NEAR(output[1][i], expected[i], 1e-6f) << i;
}

// A configuration whose allocation fails leaves a converter that takes and writes nothing until
// it is configured again.
TEST(ResamplerTest, FailedConfigurationLeavesItInert)
{
    const long before = probe::liveBlocks();
    {
        // The inner scope destroys the converter before the live blocks are counted again at the
        // end.
        CResampler resampler(1, 32000, 40000, 0.1f);
        // Failing the first and then the second allocation covers a configuration that breaks off
        // with nothing allocated and one that breaks off half-way. The second round starts from a
        // converter that is already inert.
        for (long failing = 0; failing < 2; ++failing)
        {
            {
                probe::ScopedAllocationFailure failure(failing);
                EXPECT_THROW(resampler.configure(2, 8000, 40000, 0.1f), std::bad_alloc) << failing;
            }
            std::vector<float> x(100, 1.0f);
            std::vector<float> y(100, -1.0f);
            // Two pointers each, because the failed configuration asked for two channels.
            float* in[2] = {x.data(), x.data()};
            float* out[2] = {y.data(), y.data()};
            int consumed = -1;
            int produced = -1;
            // Resetting must not bring an inert converter back to life.
            resampler.reset();
            resampler.process(in, out, 100, 100, &consumed, &produced);
            EXPECT_EQ(consumed, 0);
            EXPECT_EQ(produced, 0);
            EXPECT_EQ(y[0], -1.0f);
        }
        resampler.configure(1, 32000, 40000, 0.1f);
        const Signal input{sine(400, 1000.0, 32000)};
        EXPECT_EQ(convertAll(resampler, input, {400}, 2048)[0], ReferenceFilter(0.8, 0.1, 5).convert(input[0], 4, 5));
    }
    EXPECT_EQ(probe::liveBlocks(), before);
}

// In the steady state 4 input frames give 5 output frames at 32000 -> 40000 Hz.
TEST(ResamplerTest, SteadyStateRatio)
{
    CResampler resampler(1, 32000, 40000, 0.1f);
    std::vector<float> x(400, 0.0f);
    std::vector<float> y(1000);
    float* in = x.data();
    float* out = y.data();
    int produced = 0;
    // These 200 frames get past the start-up, and the room of 1000 lets all finished output out.
    // Frames held back here would raise the counts checked below above 5.
    resampler.process(&in, &out, 200, 1000, nullptr, &produced);
    for (int i = 0; i < 10; ++i)
    {
        resampler.process(&in, &out, 4, 1000, nullptr, &produced);
        EXPECT_EQ(produced, 5) << i;
    }
}

TEST(ResamplerTest, SilenceAndConstantPassUnchanged)
{
    struct Case
    {
        int inRate;
        float level;
    };
    for (const auto& [inRate, level] : {Case{32000, 0.0f}, Case{32000, 0.7f}, Case{8000, -0.3f}, Case{22050, 1.0f}})
    {
        CResampler resampler(2, inRate, 40000, 0.1f);
        const Signal input(2, std::vector<float>(6000, level));
        const Signal output = convertAll(resampler, input, {2048}, 2048);
        ASSERT_GT(output[0].size(), 7000u);
        // The first outputs still sum over the silence before the input. At 8000 to 40000 Hz the
        // half-length of 16 input frames spans 80 output frames, so skipping 100 is enough.
        for (int k = 0; k < 2; ++k)
            for (std::size_t i = 100; i < output[k].size() - 100; ++i)
                ASSERT_NEAR(output[k][i], level, 2e-4f) << inRate << " frame " << i;
    }
}

// A tone near the top of the pass band keeps its level and its image is far below it.
TEST(ResamplerTest, ToneNearTheBandEdgeDoesNotAlias)
{
    struct Case
    {
        int inRate;
        int outRate;
        double tone;
        double alias;  // where the unfiltered image or alias would appear at the output rate
        double minRejectionDb;
    };
    // Images lie at the input rate minus the tone: 32000 - 13000 = 19000. In the last case 6000 Hz
    // exceeds half the output rate and would fold to 8000 - 6000 = 2000.
    for (const auto& [inRate, outRate, tone, alias, minRejectionDb] :
         {Case{32000, 40000, 13000.0, 19000.0, 40.0}, Case{8000, 40000, 3000.0, 5000.0, 60.0},
          Case{22050, 40000, 9000.0, 13050.0, 60.0}, Case{44100, 8000, 6000.0, 2000.0, 50.0}})
    {
        CResampler resampler(1, inRate, outRate, 0.1f);
        // Enough input for about 10000 output frames, whatever the ratio; the measurement uses
        // 8192 of them after skipping the first 200.
        const int frames = int(10000.0 * inRate / outRate);
        const Signal output = convertAll(resampler, {sine(frames, tone, inRate)}, {2048}, 2048);
        const std::vector<float>& y = output[0];
        ASSERT_GT(y.size(), 8192u + 200u);
        const double toneDb = levelDb(y, 200, 8192, tone, outRate);
        const double aliasDb = levelDb(y, 200, 8192, alias, outRate);
        // A tone above half the output rate has to be removed, so its own level is not checked,
        // only its alias.
        const bool passes = tone < 0.5 * outRate;
        if (passes)
        {
            EXPECT_NEAR(toneDb, 20.0 * std::log10(0.5), 3.0) << inRate << " -> " << outRate;
        }
        // Rejection is measured against the input's amplitude of 0.5, so a limit of 40 dB requires
        // the alias to read below about -46 dB.
        EXPECT_LT(aliasDb - 20.0 * std::log10(0.5), -minRejectionDb) << inRate << " -> " << outRate;
    }
}
}  // namespace
