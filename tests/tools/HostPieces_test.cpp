// Pure pieces of the host: chunk comparison, sample statistics, tone levels, channel buffers and
// the CPU clock.
#include "tools/vsthost/CAudioBuffers.h"
#include "tools/vsthost/CChunkCompare.h"
#include "tools/vsthost/CSampleStats.h"
#include "tools/vsthost/CToneLevel.h"
#include "tools/vsthost/CpuClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

namespace
{
// One pair of chunks and the exact text the comparison must give for them.
struct ChunkCase
{
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
    const char* pExpected;
};

class ChunkCompareCases : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(ChunkCompareCases, DescribesTheDifference)
{
    const ChunkCase& c = GetParam();
    EXPECT_EQ(CChunkCompare::describeDifference(c.first.data(), c.first.size(), c.second.data(), c.second.size()),
              c.pExpected);
}

// Chunks of unequal size get only the size message, though their first two bytes agree. In the
// last case offsets 0 and 2 differ, so the count is 2, but only the first pair of bytes is spelled
// out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkCompareCases,
    ::testing::Values(ChunkCase{{}, {}, ""}, ChunkCase{{1, 2, 3}, {1, 2, 3}, ""},
                      ChunkCase{{1, 2, 3}, {1, 2}, "sizes 3 and 2"},
                      ChunkCase{{0x3f, 0, 0, 0}, {0x3f, 0, 0, 0x40}, "1 byte differs, first at offset 3 (00 and 40)"},
                      ChunkCase{{9, 1, 2, 3}, {8, 1, 0, 3}, "2 bytes differ, first at offset 0 (09 and 08)"}));

TEST(SampleStats, CountsEachKindOfBadSampleAndMeasuresTheRest)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const float kSubnormal = std::numeric_limits<float>::denorm_min();
    // Four ordinary values, one NaN, two infinities, one subnormal and one unwritten marker make
    // nine samples, so each counter has its own expected number.
    const float samples[] = {0.5f, -1.0f, kNaN, kInf, -kInf, kSubnormal, 0.0f, 0.5f, CSampleStats::kUnwritten};
    CSampleStats stats;
    stats.add(samples, 9);
    EXPECT_EQ(stats.numSamples(), 9);
    EXPECT_EQ(stats.numNaN(), 1);
    EXPECT_EQ(stats.numInfinite(), 2);
    EXPECT_EQ(stats.numSubnormal(), 1);
    EXPECT_EQ(stats.numUnwritten(), 1);
    EXPECT_FALSE(stats.clean());
    // The peak is a magnitude: it comes from -1.0, and neither the infinities nor the marker may
    // raise it.
    EXPECT_EQ(stats.peak(), 1.0f);
    // The squares 0.25 + 1 + 0 + 0.25 give 1.5. The divisor is 5 because the zero and the
    // subnormal still count as measured samples, while NaN, infinities and the marker do not.
    EXPECT_NEAR(stats.rms(), std::sqrt(1.5 / 5.0), 1e-9);
    EXPECT_EQ(stats.describeFaults(), "1 NaN, 2 infinite, 1 subnormal, 1 unwritten of 9 samples");

    CSampleStats clean;
    // The smallest normal float is the boundary case: it must not be taken for a subnormal.
    const float normal[] = {std::numeric_limits<float>::min(), -0.25f};
    clean.add(normal, 2);
    EXPECT_TRUE(clean.clean());
    EXPECT_EQ(clean.describeFaults(), "");
    // Merging adds the counts, 2 + 9 = 11, and keeps the larger peak, 1.0 over 0.25.
    clean.merge(stats);
    EXPECT_EQ(clean.numSamples(), 11);
    EXPECT_EQ(clean.numNaN(), 1);
    EXPECT_EQ(clean.peak(), 1.0f);
}

// A sine reads its level at its own frequency, whatever the phase and the channel count; other
// frequencies, and frequencies the rate cannot carry, read far below it.
TEST(ToneLevel, ReadsTheLevelOfASineAtItsFrequency)
{
    constexpr int kRate = 48000;
    // One second of samples, so the tones at 150 and 1000 Hz both fill a whole number of cycles.
    auto sine = [](double amplitude, double hz, double phase) {
        std::vector<float> samples(kRate);
        for (int i = 0; i < kRate; ++i)
            samples[std::size_t(i)] = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kRate + phase));
        return samples;
    };
    const std::vector<std::vector<float>> fullScale{sine(1.0, 1000.0, 0.0)};
    // The phases differ on purpose. Averaging the two channels sample by sample would cancel part
    // of the tone and read about -23.6 dB instead of the -20 dB of amplitude 0.1.
    const std::vector<std::vector<float>> twoChannels{sine(0.1, 150.0, 0.3), sine(0.1, 150.0, 2.0)};
    EXPECT_NEAR(toneLevelDb(fullScale, kRate, 1000.0), 0.0, 0.05);
    EXPECT_NEAR(toneLevelDb(twoChannels, kRate, 150.0), -20.0, 0.05);
    EXPECT_LT(toneLevelDb(fullScale, kRate, 1100.0), -60.0);
    // 24000 Hz is exactly half the rate and already counts as out of reach. No channels at all
    // gives the same answer.
    EXPECT_EQ(toneLevelDb(fullScale, kRate, 24000.0), -INFINITY);
    EXPECT_EQ(toneLevelDb({}, kRate, 1000.0), -INFINITY);
}

// With 2 inputs and 3 outputs, channels 0 and 1 share memory in place, while output 2 has no input
// partner and needs memory of its own.
TEST(AudioBuffers, InPlaceSharesTheCommonChannelsOnly)
{
    CAudioBuffers separate(2, 3, 16);
    CAudioBuffers inPlace(2, 3, 16, true);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NE(separate.inputs()[c], separate.outputs()[c]);
        EXPECT_EQ(inPlace.inputs()[c], inPlace.outputs()[c]);
    }
    EXPECT_NE(inPlace.outputs()[2], inPlace.inputs()[0]);
    EXPECT_NE(inPlace.outputs()[2], inPlace.inputs()[1]);
    EXPECT_NE(separate.outputs()[2], separate.outputs()[1]);
}

TEST(AudioBuffers, FillsFromAudioWithSilencePastItsEndAndChannels)
{
    AudioData audio;
    audio.nSampleRate = 44100;
    audio.channels = {{1, 2, 3, 4, 5}};
    CAudioBuffers buffers(2, 2, 4);
    // Starts at frame 3 of a five-frame channel and asks for 4 frames: 4 and 5 remain and two
    // zeros follow. Input 1 has no source channel, so all of it is silence.
    buffers.fillInputs(audio, 3, 4);
    EXPECT_EQ(std::vector<float>(buffers.inputs()[0], buffers.inputs()[0] + 4), (std::vector<float>{4, 5, 0, 0}));
    EXPECT_EQ(std::vector<float>(buffers.inputs()[1], buffers.inputs()[1] + 4), (std::vector<float>{0, 0, 0, 0}));

    buffers.outputs()[0][0] = 7;
    buffers.outputs()[0][1] = 8;
    AudioData out;
    // One channel more than the buffers have outputs: the extra one must receive zeros for the
    // same 2 frames, which keeps it as long as the others.
    out.channels.assign(3, {});
    buffers.appendOutputs(out, 2);
    EXPECT_EQ(out.channels[0], (std::vector<float>{7, 8}));
    EXPECT_EQ(out.channels[2], (std::vector<float>{0, 0}));
}

TEST(AudioBuffers, EffectsWithoutChannelsStillGetPointerTables)
{
    // Entry 0 must be a real pointer even with no channels, for effects that touch it without
    // looking at their channel count.
    CAudioBuffers buffers(0, 0, 8);
    EXPECT_NE(buffers.inputs(), nullptr);
    EXPECT_NE(buffers.inputs()[0], nullptr);
    EXPECT_NE(buffers.outputs()[0], nullptr);
}

// bench reports CPU time: a sleep must not count, work must.
TEST(CpuClock, CountsWorkButNotSleep)
{
    using namespace std::chrono_literals;
    // A wall clock would advance by at least 0.3 s here and miss the 0.15 s bound.
    const double dBeforeSleep = processCpuSeconds();
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(processCpuSeconds() - dBeforeSleep, 0.15);

    const double dBeforeWork = processCpuSeconds();
    // The deadline ends the loop if the CPU clock never advances, so the last check fails instead
    // of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Volatile keeps the compiler from dropping the square roots as unused work.
    volatile double dSink = 0.0;
    while (processCpuSeconds() - dBeforeWork < 0.02 && std::chrono::steady_clock::now() < deadline)
        for (int i = 0; i < 10000; ++i)
            dSink = dSink + std::sqrt(static_cast<double>(i));
    EXPECT_GE(processCpuSeconds() - dBeforeWork, 0.02);
}
}  // namespace
