/*
 * Checks a multichannel FIR filter with carried history against its impulse response, a direct
 * convolution in double, and itself with the input cut differently. Channels supplies the float**
 * arguments. Many comparisons are exact because splitting a signal must not change a single float.
 * The tests build separate filters for separate runs, since processing changes the history.
 */
#include "dsp/FirClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Per-channel sample arrays with the float** view the filter takes.
struct Channels
{
    Channels(int channels, int frames, float fill = 0.0f)
        : data(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), fill))
    {
        // The pointers are taken once the sample vectors have their final size. Resizing a channel
        // later would leave them dangling. Returning the struct from a function by move keeps the
        // buffers and thus the pointers, but a copy would still point into its source.
        for (auto& channel : data)
        {
            ptrs.push_back(channel.data());
        }
    }
    float** view() { return ptrs.data(); }
    // Same channels, starting offset frames later.
    std::vector<float*> viewAt(int offset)
    {
        // The caller must keep the returned vector alive while the filter uses its data(). An
        // offset equal to the length is fine for a piece of 0 frames.
        std::vector<float*> shifted;
        for (auto& channel : data)
        {
            shifted.push_back(channel.data() + offset);
        }
        return shifted;
    }

    std::vector<std::vector<float>> data;
    std::vector<float*> ptrs;
};

// Binary fractions without symmetry: they are exact in float, and a reversed tap order would
// change the impulse response.
const std::vector<float> kCoefs = {0.5f, -0.25f, 0.125f, 1.0f, -2.0f};

// A different deterministic signal per channel.
Channels testSignal(int channels, int frames)
{
    Channels signal(channels, frames);
    for (int k = 0; k < channels; ++k)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The sine frequency grows with the channel number and the small staircase is shifted
            // by it, so swapped channels are noticed.
            signal.data[k][i] = std::sin(0.37f * static_cast<float>(i) * static_cast<float>(k + 1)) +
                                0.1f * static_cast<float>((i * 7 + k) % 5);
        }
    }
    return signal;
}

std::vector<double> referenceFir(const std::vector<float>& x, const std::vector<float>& coefs)
{
    std::vector<double> y(x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i)
    {
        // The limit t <= i treats input before the start as silence: y[1] is 0.5 * x[1] - 0.25 *
        // x[0].
        for (size_t t = 0; t < coefs.size() && t <= i; ++t)
        {
            y[i] += static_cast<double>(coefs[t]) * x[i - t];
        }
    }
    return y;
}

}  // namespace

TEST(FirClass, ImpulseGivesCoefficientsThenZerosOnEveryChannelCount)
{
    for (int channels : {1, 2, 3, 6})
    {
        SCOPED_TRACE(channels);
        // Twelve frames make three blocks of 4, and the five-tap response crosses the first block
        // boundary.
        FirClass fir(channels, kCoefs.data(), static_cast<int>(kCoefs.size()), 4);
        EXPECT_TRUE(fir.isValid());
        const int frames = 12;
        Channels in(channels, frames);
        // Filled with 99 so that a frame the filter fails to write cannot pass for a zero.
        Channels out(channels, frames, 99.0f);
        for (int k = 0; k < channels; ++k)
        {
            in.data[k][0] = 1.0f;
        }
        fir.process(in.view(), out.view(), frames);
        for (int k = 0; k < channels; ++k)
        {
            for (int i = 0; i < frames; ++i)
            {
                const float expected = i < static_cast<int>(kCoefs.size()) ? kCoefs[i] : 0.0f;
                EXPECT_EQ(out.data[k][i], expected) << "channel " << k << " frame " << i;
            }
        }
    }
}

TEST(FirClass, MatchesDirectConvolutionPerChannel)
{
    const int channels = 3;
    const int frames = 300;
    // 300 frames are four blocks of 64 and a rest of 44.
    FirClass fir(channels, kCoefs.data(), static_cast<int>(kCoefs.size()), 64);
    Channels in = testSignal(channels, frames);
    Channels out(channels, frames);
    fir.process(in.view(), out.view(), frames);
    for (int k = 0; k < channels; ++k)
    {
        const std::vector<double> expected = referenceFir(in.data[k], kCoefs);
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_NEAR(out.data[k][i], expected[i], 1e-5) << "channel " << k << " frame " << i;
        }
    }
}

// Pieces of any size (also longer than the block size, and block sizes that must be made safe)
// give exactly the output of one call.
TEST(FirClass, PiecewiseCallsEqualOneCall)
{
    struct Case
    {
        int channels;
        int blockSize;
        std::vector<int> pieces;
    };
    // Each row's pieces add up to 200 frames. They include sizes just below, at and above the
    // block size, an empty piece, and single pieces spanning many blocks.
    const Case cases[] = {
        {1, 16, {1, 15, 16, 17, 100, 51}},
        {2, 16, {40, 3, 0, 157}},
        {3, 7, {200}},
        {2, 1, {5, 195}},
        {1, 0, {13, 187}},    // block size 0 works as 1
        {2, -5, {100, 100}},  // so does a negative one
    };
    const int frames = 200;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels, block " << c.blockSize);
        Channels in = testSignal(c.channels, frames);

        // The reference uses a fixed block of 64, so the comparison also shows that the block size
        // has no effect on the output.
        FirClass whole(c.channels, kCoefs.data(), static_cast<int>(kCoefs.size()), 64);
        Channels expected(c.channels, frames);
        whole.process(in.view(), expected.view(), frames);

        FirClass pieces(c.channels, kCoefs.data(), static_cast<int>(kCoefs.size()), c.blockSize);
        Channels out(c.channels, frames);
        int offset = 0;
        for (int piece : c.pieces)
        {
            std::vector<float*> src = in.viewAt(offset);
            std::vector<float*> dst = out.viewAt(offset);
            pieces.process(src.data(), dst.data(), piece);
            offset += piece;
        }
        // Guards the table itself: pieces that fall short would leave the tail of out at zero.
        ASSERT_EQ(offset, frames);
        EXPECT_EQ(out.data, expected.data);
    }
}

TEST(FirClass, ProcessAddAddsFilteredInputToOutput)
{
    const int channels = 2;
    const int frames = 50;
    Channels in = testSignal(channels, frames);

    FirClass replacing(channels, kCoefs.data(), static_cast<int>(kCoefs.size()), 16);
    Channels filtered(channels, frames);
    replacing.process(in.view(), filtered.view(), frames);

    // A second filter is needed because the first one's history already holds the end of the
    // signal.
    FirClass adding(channels, kCoefs.data(), static_cast<int>(kCoefs.size()), 16);
    Channels out(channels, frames, 0.75f);
    adding.processAdd(in.view(), out.view(), frames);
    for (int k = 0; k < channels; ++k)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Exact equality requires the filtered sample to be finished before it is added.
            // Accumulating tap by tap onto 0.75 could round differently.
            EXPECT_EQ(out.data[k][i], 0.75f + filtered.data[k][i]);
        }
    }
}

TEST(FirClass, NonPositiveFrameCountLeavesOutputAndHistoryAlone)
{
    for (int n : {0, -1, -2048})
    {
        SCOPED_TRACE(n);
        FirClass fir(1, kCoefs.data(), static_cast<int>(kCoefs.size()), 8);
        // The input is all ones, so any sample that slipped into the history would alter the
        // impulse response below.
        Channels in(1, 4, 1.0f);
        Channels out(1, 4, 5.0f);
        fir.process(in.view(), out.view(), n);
        fir.processAdd(in.view(), out.view(), n);
        EXPECT_EQ(out.data[0], std::vector<float>(4, 5.0f));

        // History still silent: an impulse gives the plain coefficients.
        Channels impulse(1, 5);
        impulse.data[0][0] = 1.0f;
        Channels response(1, 5);
        fir.process(impulse.view(), response.view(), 5);
        EXPECT_EQ(response.data[0], kCoefs);
    }
}

TEST(FirClass, ResetSilencesHistory)
{
    FirClass fir(2, kCoefs.data(), static_cast<int>(kCoefs.size()), 8);
    // Without the reset, the first output for silence would be 3 * (-0.25 + 0.125 + 1 - 2) =
    // -3.375.
    Channels loud(2, 10, 3.0f);
    Channels scratch(2, 10);
    fir.process(loud.view(), scratch.view(), 10);
    fir.reset();
    Channels silence(2, 10);
    Channels out(2, 10, 1.0f);
    fir.process(silence.view(), out.view(), 10);
    EXPECT_EQ(out.data, silence.data);
}

TEST(FirClass, SetCoefsKeepsHistoryAndRoundsDoublesToFloat)
{
    // Values such as 1/3 have no exact float, so the test can tell coefficients rounded to float
    // from ones kept in double. There are five, the tap count given to the constructors.
    const double wide[] = {0.1, 1.0 / 3.0, 1e-9, -0.7, 2.0 / 7.0};
    std::vector<float> rounded;
    for (double c : wide)
    {
        rounded.push_back(static_cast<float>(c));
    }

    // After an impulse the history holds one 1.0 that each new coefficient set then weights.
    FirClass fir(1, kCoefs.data(), static_cast<int>(kCoefs.size()), 4);
    Channels impulse(1, 1);
    impulse.data[0][0] = 1.0f;
    Channels first(1, 1);
    // A single frame leaves the impulse as the newest history sample, already weighted by the old
    // first coefficient.
    fir.process(impulse.view(), first.view(), 1);
    EXPECT_EQ(first.data[0][0], kCoefs[0]);

    fir.setCoefs(wide);
    Channels silence(1, 4);
    Channels tail(1, 4);
    fir.process(silence.view(), tail.view(), 4);
    // Four silent frames move the impulse past taps 1 to 4. The new first coefficient meets only
    // zeros, so it is left out.
    EXPECT_EQ(tail.data[0], std::vector<float>(rounded.begin() + 1, rounded.end()));

    // A fresh filter also shows the first new coefficient, which the run above could not.
    FirClass fromDoubles(1, kCoefs.data(), static_cast<int>(kCoefs.size()), 4);
    fromDoubles.setCoefs(wide);
    Channels response(1, 5);
    Channels pulse(1, 5);
    pulse.data[0][0] = 1.0f;
    fromDoubles.process(pulse.view(), response.view(), 5);
    EXPECT_EQ(response.data[0], rounded);
}

TEST(FirClass, CopyChannelsHandlesOverlap)
{
    FirClass fir(2, kCoefs.data(), static_cast<int>(kCoefs.size()), 4);
    Channels buffer(2, 8);
    for (int k = 0; k < 2; ++k)
    {
        for (int i = 0; i < 8; ++i)
        {
            buffer.data[k][i] = static_cast<float>(10 * k + i);
        }
    }
    // Frames 0 to 4 move to 2 to 6 in the same buffer. Copying upwards one by one would read
    // frames already overwritten and repeat 0, 1.
    fir.copyChannels(buffer.view(), 0, buffer.view(), 2, 5);  // forward overlap
    EXPECT_EQ(buffer.data[0], (std::vector<float>{0, 1, 0, 1, 2, 3, 4, 7}));
    fir.copyChannels(buffer.view(), 3, buffer.view(), 1, 4);  // backward overlap
    // Both copies have acted on this channel. The first left 10, 11, 10, 11, 12, 13, 14, 17, then
    // frames 3 to 6 moved to 1 to 4.
    EXPECT_EQ(buffer.data[1], (std::vector<float>{10, 11, 12, 13, 14, 13, 14, 17}));
}
