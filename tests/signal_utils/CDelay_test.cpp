/*
 * Feeds a computed sample stream through CDelay and CBypass and compares the output with the same
 * stream shifted in time. streamSample defines the input, Block cuts pieces out of it, and
 * delayedSample gives the expected value for a frame. As a sample's value tells its channel and
 * frame, a mixed-up position shows as a wrong number. The tests keep a running frame position,
 * because the history must carry over from one block to the next.
 */
#include "signal_utils/CBypass.h"
#include "signal_utils/CDelay.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
constexpr int kChannels = 2;

// A distinct, non-zero sample for every channel and frame of the stream.
float streamSample(int channel, int frame)
{
    // Frame 3 gives 4.0 on channel 0 and 4.5 on channel 1. Samples start at 1, so they can't be
    // taken for silence, and these values are exact in float, so the tests can compare for
    // equality.
    return 1.0f + float(frame) + 0.5f * float(channel);
}

// The stream delayed by `delay` frames from frame `from` on, silent before its start.
float delayedSample(int channel, int frame, int delay, int from = 0)
{
    // With a delay of 3, frame 2 points to -1 and is silent, while frame 3 returns frame 0. `from`
    // is the first frame the line still remembers after a restart or a clear.
    const int source = frame - delay;
    return source < from ? 0.0f : streamSample(channel, source);
}

// Channel buffers of one block cut from the stream.
struct Block
{
    // A negative frame count gives empty buffers, but the channel pointers are still set up.
    Block(int start, int frames) : data(kChannels, std::vector<float>(std::max(frames, 0)))
    {
        for (int k = 0; k < kChannels; ++k)
        {
            for (int i = 0; i < frames; ++i)
                data[k][i] = streamSample(k, start + i);
            // The outer vector already has its final size, so these pointers stay valid. A copied
            // Block would still point into the buffers of its source.
            pointers.push_back(data[k].data());
        }
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

struct DelayCase
{
    int capacity;
    int delay;
    std::vector<int> blocks;
};

class DelayStreamTest : public testing::TestWithParam<DelayCase>
{
protected:
    // Runs the stream through a delay in the given blocks, in place or not, and checks every frame.
    void runBlocks(bool inPlace)
    {
        const auto& [capacity, delay, blocks] = GetParam();
        mirrow::CDelay<float> line(kChannels, capacity);
        line.setDelay(delay);
        // Checked first, because the expected samples below are computed from this delay.
        ASSERT_EQ(line.getDelay(), delay);
        int start = 0;
        for (const int frames : blocks)
        {
            Block in(start, frames);
            Block out(0, frames);
            line.process(in.pointers.data(), inPlace ? in.pointers.data() : out.pointers.data(), frames);
            const Block& result = inPlace ? in : out;
            for (int k = 0; k < kChannels; ++k)
                for (int i = 0; i < frames; ++i)
                    ASSERT_EQ(result.data[k][i], delayedSample(k, start + i, delay))
                        << "channel " << k << " frame " << start + i;
            // Blocks of zero or negative length use up no stream, so the next block continues at
            // the same frame.
            start += std::max(frames, 0);
        }
    }
};

TEST_P(DelayStreamTest, SeparateBuffers)
{
    runBlocks(false);
}

TEST_P(DelayStreamTest, InPlace)
{
    runBlocks(true);
}

TEST_P(DelayStreamTest, FrameByFrame)
{
    const auto& [capacity, delay, blocks] = GetParam();
    mirrow::CDelay<float> line(kChannels, capacity);
    line.setDelay(delay);
    // Counts only real frames: the blocks 4, 0, -2, 4, 7 make 15.
    const int total =
        std::accumulate(blocks.begin(), blocks.end(), 0, [](int sum, int frames) { return sum + std::max(frames, 0); });
    for (int i = 0; i < total; ++i)
    {
        float frame[kChannels] = {streamSample(0, i), streamSample(1, i)};
        line.processFrameInPlace(frame);
        for (int k = 0; k < kChannels; ++k)
            ASSERT_EQ(frame[k], delayedSample(k, i, delay)) << "channel " << k << " frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DelayStreamTest,
    testing::Values(DelayCase{8, 8, {3, 5, 1, 8, 20, 2, 7, 9}},  // shorter and longer than the delay
                    DelayCase{8, 3, {3, 5, 1, 8, 20, 2, 7, 9}},  // below the capacity
                    DelayCase{5, 5, {4, 4, 4, 4, 4, 4, 4}},      // every ring access wraps
                    DelayCase{6, 0, {5, 1, 12}},                 // delay 0 copies
                    DelayCase{0, 0, {5, 1, 12}},                 // empty ring passes through
                    DelayCase{-3, 0, {4, 4}},                    // a negative capacity acts as none
                    DelayCase{8, 5, {4, 0, -2, 4, 7}}));         // empty blocks change nothing

TEST(DelayTest, ConstructedDelayIsTheCapacity)
{
    // setDelay is deliberately not called, so the delay in force is the one the constructor chose.
    mirrow::CDelay<float> line(kChannels, 4);
    EXPECT_EQ(line.getDelay(), 4);
    Block in(0, 6);
    line.processInPlace(in.pointers.data(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(in.data[1][i], delayedSample(1, i, 4)) << i;
}

TEST(DelayTest, SetDelayRestartsWithSilence)
{
    mirrow::CDelay<float> line(kChannels, 10);
    Block first(0, 25);
    line.processInPlace(first.pointers.data(), 25);

    // Despite 25 frames of history, frames 25 to 28 must come out silent, and frame 29 is the
    // first to return a sample, that of frame 25.
    line.setDelay(4);
    Block second(25, 12);
    line.processInPlace(second.pointers.data(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(second.data[0][i], delayedSample(0, 25 + i, 4, 25)) << i;
}

TEST(DelayTest, OutOfRangeDelayIsIgnored)
{
    // -1 lies below the range, 11 is one above the capacity of 10, and 1 << 30 is far beyond it.
    for (const int refused : {-1, 11, 1 << 30})
    {
        mirrow::CDelay<float> line(kChannels, 10);
        line.setDelay(6);
        Block first(0, 9);
        line.processInPlace(first.pointers.data(), 9);
        // The refused call must keep the history as well as the delay: the next frame, 9, still
        // returns frame 3, which is 4.5 on channel 1.
        line.setDelay(refused);
        EXPECT_EQ(line.getDelay(), 6) << refused;
        Block second(9, 9);
        line.processInPlace(second.pointers.data(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(second.data[1][i], delayedSample(1, 9 + i, 6)) << refused << " frame " << i;
    }
}

TEST(DelayTest, ClearSilencesHistoryOnly)
{
    mirrow::CDelay<float> line(kChannels, 5);
    Block first(0, 7);
    line.processInPlace(first.pointers.data(), 7);
    // The delay of 5 survives the clear, so frames 7 to 11 are silent and frame 12 returns frame
    // 7.
    line.clear();
    Block second(7, 8);
    line.processInPlace(second.pointers.data(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(second.data[0][i], delayedSample(0, 7 + i, 5, 7)) << i;
}

TEST(DelayTest, EmptyRingSurvivesResumeAndFrames)
{
    for (const int capacity : {0, -44100})
    {
        mirrow::CDelay<float> line(kChannels, capacity);
        line.setDelay(0);  // what a resume with no latency does
        // One frame is more than an empty ring can hold, so the delay stays 0 and samples pass
        // straight through.
        line.setDelay(1);
        EXPECT_EQ(line.getDelay(), 0);
        float frame[kChannels] = {3.0f, 4.0f};
        float out[kChannels] = {};
        line.processFrame(frame, out);
        EXPECT_EQ(out[0], 3.0f);
        EXPECT_EQ(out[1], 4.0f);
    }
}

// Holds a bypass with a delay of 6 and a scratch block of 16 frames. m_nStart carries the stream
// position across feed() calls, so blocks within a test join without a gap.
class BypassTest : public testing::Test
{
protected:
    static constexpr int kDelay = 6;
    static constexpr int kBufferLength = 16;
    mirrow::CBypass<float> m_bypass{kChannels, 48, kBufferLength};
    int m_nStart = 0;

    void SetUp() override { m_bypass.setDelay(kDelay); }

    // Feeds the next block of the stream into an output prefilled with a marker; returns it.
    Block feed(int frames)
    {
        Block in(m_nStart, frames);
        Block out(0, frames);
        // The stream yields only 0 or values from 1 up, so -7 can only mean that the output was
        // not written.
        for (auto& row : out.data)
            std::fill(row.begin(), row.end(), -7.0f);
        m_bypass.process(in.pointers.data(), out.pointers.data(), frames);
        m_nStart += frames;
        return out;
    }
};

TEST_F(BypassTest, OffLeavesOutputAloneAndOnCarriesDelayedDryWithHistory)
{
    for (const int frames : {16, 3, 9})
    {
        const Block out = feed(frames);
        for (int k = 0; k < kChannels; ++k)
            for (int i = 0; i < frames; ++i)
                ASSERT_EQ(out.data[k][i], -7.0f);
    }
    m_bypass.setBypass(true);
    // 28 frames went in while the bypass was off. The first frame after switching on must
    // therefore return frame 22, which is 23.0 on channel 0, and not silence.
    const int start = m_nStart;
    const Block out = feed(10);
    for (int k = 0; k < kChannels; ++k)
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(out.data[k][i], delayedSample(k, start + i, kDelay)) << "channel " << k << " frame " << i;

    m_bypass.setBypass(false);
    const Block after = feed(4);
    EXPECT_EQ(after.data[0][0], -7.0f);
}

// A block longer than the scratch block while not bypassed still feeds the history correctly.
TEST_F(BypassTest, BlockLongerThanScratchKeepsHistory)
{
    // 17 is one frame more than the scratch block holds, and 40 needs more than two of them.
    // Bypass then starts at frame 62, whose source is frame 56, the last of the 40-frame block, so
    // the output shows whether the tail of a long block was kept.
    for (const int frames : {kBufferLength + 1, 40, 5})
        feed(frames);
    m_bypass.setBypass(true);
    const int start = m_nStart;
    const Block out = feed(12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out.data[1][i], delayedSample(1, start + i, kDelay)) << i;
}

TEST(BypassEmptyTest, NoCapacityPassesDryThrough)
{
    mirrow::CBypass<float> bypass(kChannels, 0, 8);
    bypass.setDelay(0);
    bypass.setBypass(true);
    Block in(0, 8);
    Block out(0, 8);
    bypass.process(in.pointers.data(), out.pointers.data(), 8);
    EXPECT_EQ(out.data, in.data);
}
}  // namespace
