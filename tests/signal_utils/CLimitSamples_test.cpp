/*
 * Checks how a block of samples is cut into chunks and how the convenience entry points reach the
 * one virtual process call. The tests derive small recorders: one overrides processChunk and notes
 * pointer offsets and frame counts, the other overrides process and keeps the channel pointers it
 * was handed. No sample values are compared; the addresses and lengths passed on are the result
 * under test.
 */
#include "signal_utils/CLimitSamples.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
struct Chunk
{
    long inOffset;
    long outOffset;
    int frames;
};

// Records where each chunk starts relative to the caller's first channel, and checks that every
// channel is addressed at the same frame.
class ChunkRecorder : public mirrow::CLimitSamples<float>
{
public:
    // in and out must be the same arrays later given to process, because processChunk measures its
    // offsets from the pointers they hold.
    ChunkRecorder(int channels, int maxChunk, float** in, float** out)
        : mirrow::CLimitSamples<float>(channels, maxChunk, channels), m_in(in), m_out(out), m_nChannels(channels)
    {
    }
    std::vector<Chunk> chunks;

protected:
    void processChunk(float** in, float** out, int n) override
    {
        const long inOffset = in[0] - m_in[0];
        const long outOffset = out[0] - m_out[0];
        for (int k = 1; k < m_nChannels; ++k)
        {
            EXPECT_EQ(in[k] - m_in[k], inOffset);
            EXPECT_EQ(out[k] - m_out[k], outOffset);
        }
        EXPECT_NE(in, m_in) << "the hook gets the chunk tables, not the caller's array";
        chunks.push_back({inOffset, outOffset, n});
    }

private:
    float** m_in;
    float** m_out;
    int m_nChannels;
};

struct ChunkingCase
{
    int frames;
    int maxChunk;
    std::vector<Chunk> expected;
};

class ChunkingTest : public testing::TestWithParam<ChunkingCase>
{
};

TEST_P(ChunkingTest, CutsBlockIntoConsecutiveChunks)
{
    const auto& [frames, maxChunk, expected] = GetParam();
    std::vector<float> a(8), b(8), c(8), d(8);
    std::array<float*, 2> in{a.data(), b.data()};
    std::array<float*, 2> out{c.data(), d.data()};
    ChunkRecorder recorder(2, maxChunk, in.data(), out.data());
    recorder.process(in.data(), out.data(), frames);
    // Stops on a count mismatch, so the loop below cannot index past the recorded chunks.
    ASSERT_EQ(recorder.chunks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(recorder.chunks[i].inOffset, expected[i].inOffset) << i;
        EXPECT_EQ(recorder.chunks[i].outOffset, expected[i].outOffset) << i;
        EXPECT_EQ(recorder.chunks[i].frames, expected[i].frames) << i;
    }
}

// 5000 frames with a limit of 2048 give 2048 + 2048 + 904, each chunk starting where the last
// ended. 4096 is an exact multiple and must not add an empty third chunk.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ChunkingTest,
    testing::Values(ChunkingCase{5000, 2048, {{0, 0, 2048}, {2048, 2048, 2048}, {4096, 4096, 904}}},
                    ChunkingCase{4096, 2048, {{0, 0, 2048}, {2048, 2048, 2048}}},
                    ChunkingCase{2048, 2048, {{0, 0, 2048}}}, ChunkingCase{1, 2048, {{0, 0, 1}}},
                    ChunkingCase{3, 1, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}}, ChunkingCase{0, 2048, {}},
                    ChunkingCase{-5, 2048, {}},
                    // no chunk can be formed: nothing runs rather than looping for ever
                    ChunkingCase{10, 0, {}}, ChunkingCase{10, -3, {}}));

// Records the channel pointers that reach `process`.
class ProcessRecorder : public mirrow::CProcessSamplesBasis<float>
{
public:
    ProcessRecorder(int inputs, int outputs, int block) : mirrow::CProcessSamplesBasis<float>(inputs, outputs, block) {}

    void process(float** in, float** out, int n) override
    {
        // Copies the pointers rather than keeping in and out, so the record can still be compared
        // after an entry point with a temporary table has returned.
        lastIn.assign(in, in + m_nInputs);
        lastOut.assign(out, out + m_nOutputs);
        lastFrames = n;
    }
    std::vector<float*> lastIn;
    std::vector<float*> lastOut;
    int lastFrames = -1;
};

TEST(ProcessSamplesBasisTest, EntryPointsEndInProcess)
{
    std::vector<float> frameIn(3), frameOut(2), a(64), b(64), c(64), d(64), e(64);
    std::array<float*, 3> in{a.data(), b.data(), c.data()};
    std::array<float*, 2> out{d.data(), e.data()};
    ProcessRecorder recorder(3, 2, 32);

    // A frame is one sample per channel side by side, so channel k must point at element k of the
    // frame and the length must be 1.
    recorder.processFrame(frameIn.data(), frameOut.data());
    EXPECT_EQ(recorder.lastIn, (std::vector<float*>{&frameIn[0], &frameIn[1], &frameIn[2]}));
    EXPECT_EQ(recorder.lastOut, (std::vector<float*>{&frameOut[0], &frameOut[1]}));
    EXPECT_EQ(recorder.lastFrames, 1);

    // Input and output offsets differ, 10 and 20, so swapping them or applying one to both would
    // show.
    recorder.processOffset(in.data(), 10, out.data(), 20, 7);
    EXPECT_EQ(recorder.lastIn, (std::vector<float*>{a.data() + 10, b.data() + 10, c.data() + 10}));
    EXPECT_EQ(recorder.lastOut, (std::vector<float*>{d.data() + 20, e.data() + 20}));
    EXPECT_EQ(recorder.lastFrames, 7);

    // processBlock takes no length and must use the block size 32 from the constructor.
    recorder.processBlock(in.data(), out.data());
    EXPECT_EQ(recorder.lastIn[0], a.data());
    EXPECT_EQ(recorder.lastOut[1], e.data());
    EXPECT_EQ(recorder.lastFrames, 32);

    // Two inputs and two outputs, since in-place calls pass one array as both.
    ProcessRecorder inPlace(2, 2, 16);
    inPlace.processBlockInPlace(out.data());
    EXPECT_EQ(inPlace.lastIn, inPlace.lastOut);
    EXPECT_EQ(inPlace.lastFrames, 16);
    inPlace.processInPlace(out.data(), 5);
    EXPECT_EQ(inPlace.lastIn, (std::vector<float*>{d.data(), e.data()}));
    EXPECT_EQ(inPlace.lastFrames, 5);
    inPlace.processFrameInPlace(frameOut.data());
    EXPECT_EQ(inPlace.lastIn, (std::vector<float*>{&frameOut[0], &frameOut[1]}));
    EXPECT_EQ(inPlace.lastIn, inPlace.lastOut);
}
}  // namespace
