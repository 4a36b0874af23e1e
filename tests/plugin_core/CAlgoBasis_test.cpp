/*
 * Feeds CAlgoBasis blocks of mostly constant samples and judges from the output whether it
 * processed, copied, delayed or added them. The derived class supplies the processing and counts
 * the suspend and resume calls; a helper owns the channel buffers and passes them to process(). At
 * the rates used, the silence hold starts at a tenth of a second, and resume() takes the latency
 * into account for both the hold and the bypass delay. Tests that depend on the latency must
 * therefore call resume() before the first block.
 */
#include "plugin_core/CAlgoBasis.h"
#include "tests/signal_utils/AllocationProbe.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace
{
// Output = 2 x input + 1, so processed, copied and delayed signals are told apart.
class CTestAlgo : public CAlgoBasis
{
public:
    // The base constructor runs before the latency and the two flags are set here, and a virtual
    // call made from it would not reach this class. The latency can take effect only through a
    // later call such as resume().
    CTestAlgo(int inputs, int rate, int outputs, int block, bool silenceDetection, bool useBypass, int latency = 0)
        : CAlgoBasis(inputs, rate, outputs, block), m_nLatency(latency)
    {
        m_bSilenceDetection = silenceDetection;
        m_bUseBypass = useBypass;
    }
    int getLatency() override { return m_nLatency; }
    int suspend() override
    {
        ++m_nSuspendCalls;
        return 0;
    }
    int resume() override
    {
        ++m_nResumeCalls;
        // The base call is needed: it is what brings the hold and the bypass delay in line with
        // the latency.
        return CAlgoBasis::resume();
    }
    int silentSamples() const { return m_nSilentSamples; }
    int m_nSuspendCalls = 0;
    int m_nResumeCalls = 0;

protected:
    void processAudio(float** inputs, float** outputs, int frames) override
    {
        // Fills one output buffer per input. Outputs beyond the number of inputs are left to the
        // base class.
        for (int k = 0; k < m_nInputs; ++k)
            for (int i = 0; i < frames; ++i)
                outputs[k][i] = 2.0f * inputs[k][i] + 1.0f;
    }

private:
    int m_nLatency;
};

// Channel buffers for one block: inputs filled with a value, outputs with another.
struct Block
{
    // The default output value -7 marks samples that nobody wrote. The pointers are taken once the
    // vectors have their final size; resizing a channel later would leave them dangling.
    Block(int inputs, int outputs, int frames, float in, float out = -7.0f)
        : m_in(std::size_t(inputs), std::vector<float>(std::size_t(frames), in)),
          m_out(std::size_t(outputs), std::vector<float>(std::size_t(frames), out))
    {
        for (auto& channel : m_in)
            m_inPointers.push_back(channel.data());
        for (auto& channel : m_out)
            m_outPointers.push_back(channel.data());
    }
    // The length comes from the first input channel, so a block needs at least one input.
    void run(CAlgoBasis& algo, bool accumulate = false)
    {
        algo.process(m_inPointers.data(), m_outPointers.data(), int(m_in[0].size()), accumulate);
    }
    std::vector<std::vector<float>> m_in, m_out;
    std::vector<float*> m_inPointers, m_outPointers;
};
}  // namespace

TEST(CAlgoBasis, SuspendsAfterTheSilenceHoldAndResumesOnSound)
{
    CTestAlgo algo(1, 44100, 1, 512, true, false);  // hold 4410 samples
    // Eight blocks make 4096 silent samples, still within the hold of 4410; the ninth makes 4608
    // and suspends.
    for (int block = 1; block <= 8; ++block)
    {
        Block silent(1, 1, 512, 0.0f);
        silent.run(algo);
        EXPECT_EQ(silent.m_out[0][0], 1.0f) << "block " << block;
    }
    EXPECT_EQ(algo.m_nSuspendCalls, 0);

    Block ninth(1, 1, 512, 1e-9f);  // exactly the threshold is still silence
    ninth.run(algo);
    EXPECT_EQ(algo.m_nSuspendCalls, 1);
    // A copied sample comes out unchanged, where processing would have given about 1.
    EXPECT_EQ(ninth.m_out[0][0], 1e-9f);  // copied through

    Block tenth(1, 1, 512, -1e-9f);
    tenth.run(algo);
    EXPECT_EQ(algo.m_nSuspendCalls, 1);
    EXPECT_EQ(tenth.m_out[0][7], -1e-9f);

    Block sound(1, 1, 512, 0.0f);
    // One sample above the threshold is enough to wake the algorithm, and the whole block is
    // processed, including the zeros before it.
    sound.m_in[0][300] = 2e-9f;
    sound.run(algo);
    EXPECT_EQ(algo.m_nResumeCalls, 1);
    EXPECT_EQ(sound.m_out[0][0], 1.0f);
}

TEST(CAlgoBasis, CountsSilenceOnlyUntilPastTheHold)
{
    // Hours of silence at any rate must not overflow the count: it stops just past the hold.
    CTestAlgo algo(1, 48000, 1, 4096, true, false);  // hold 4800 samples
    Block silent(1, 1, 4096, 0.0f);
    for (int block = 0; block < 1000; ++block)
    {
        silent.run(algo);
        ASSERT_GE(algo.silentSamples(), 0) << block;
        // A count still within the hold of 4800 can grow by one more block of 4096, which gives
        // the upper bound of 8896.
        ASSERT_LE(algo.silentSamples(), 4800 + 4096) << block;
    }
    EXPECT_EQ(algo.m_nSuspendCalls, 1);
    Block sound(1, 1, 4096, 0.5f);
    sound.run(algo);
    EXPECT_EQ(algo.m_nResumeCalls, 1);
    EXPECT_EQ(algo.silentSamples(), 0);
}

TEST(CAlgoBasis, WithoutSilenceDetectionSilenceIsProcessed)
{
    // Ten blocks make 640 samples, well past a hold of 100, so detection would have suspended
    // here.
    CTestAlgo algo(2, 1000, 2, 64, false, false);
    for (int block = 0; block < 10; ++block)
    {
        Block silent(2, 2, 64, 0.0f);
        silent.run(algo);
        EXPECT_EQ(silent.m_out[1][63], 1.0f);
    }
    EXPECT_EQ(algo.m_nSuspendCalls, 0);
}

TEST(CAlgoBasis, ResumeRaisesTheHoldToTheLatency)
{
    CTestAlgo algo(1, 1000, 1, 100, true, false, 300);  // hold 100, latency 300
    algo.resume();
    // Three blocks reach exactly 300, which is not yet past the raised hold; the fourth makes 400.
    // With the original hold of 100 the second block would already have suspended.
    for (int block = 0; block < 3; ++block)
    {
        Block silent(1, 1, 100, 0.0f);
        silent.run(algo);
    }
    EXPECT_EQ(algo.m_nSuspendCalls, 0);
    Block fourth(1, 1, 100, 0.0f);
    fourth.run(algo);
    EXPECT_EQ(algo.m_nSuspendCalls, 1);
}

TEST(CAlgoBasis, AccumulatingAddsTheLastInputsBufferToExtraOutputs)
{
    CTestAlgo algo(1, 1000, 2, 16, false, false);
    Block block(1, 2, 16, 0.5f, 10.0f);
    block.run(algo, true);
    // Processing gives 2 * 0.5 + 1 = 2, added to the 10 already there. The second output has no
    // input of its own and receives the same 2.
    EXPECT_EQ(block.m_out[0][3], 12.0f);
    EXPECT_EQ(block.m_out[1][3], 12.0f);

    Block replacing(1, 2, 16, 0.5f, 10.0f);
    replacing.run(algo);
    EXPECT_EQ(replacing.m_out[0][3], 2.0f);
}

TEST(CAlgoBasis, BypassDelaysByASecondUntilResumeThenByTheLatency)
{
    struct Case
    {
        bool useBypass, bypass, resumed;
        int latency;
        float expected;  // first output sample for input 0.25
    } const cases[] = {
        {true, true, false, 0, 0.0f},  // one second of silence from the delay line
        {true, true, true, 0, 0.25f},  // delay 0: the dry input
        {true, true, true, 8, 0.0f},   // delayed by the latency
        {true, false, true, 0, 1.5f},  // not bypassed: processed
        {false, true, true, 0, 1.5f},  // no bypass path: only recorded
    };
    for (const auto& c : cases)
    {
        // At rate 100 the one-second delay is 100 samples, longer than the block of 32, so without
        // resume() a bypassed block gives silence.
        CTestAlgo algo(1, 100, 1, 32, false, c.useBypass, c.latency);
        if (c.resumed)
            algo.resume();
        EXPECT_EQ(algo.setBypass(c.bypass), 0);
        Block block(1, 1, 32, 0.25f);
        block.run(algo);
        EXPECT_EQ(block.m_out[0][0], c.expected)
            << "use " << c.useBypass << " bypass " << c.bypass << " resumed " << c.resumed;
        if (c.useBypass && c.bypass && c.resumed && c.latency == 8)
        {
            EXPECT_EQ(block.m_out[0][7], 0.0f);
            // With a latency of 8 the first input sample appears at index 8, after eight zeros
            // from the delay line.
            EXPECT_EQ(block.m_out[0][8], 0.25f);
        }
    }
}

TEST(CAlgoBasis, BlocksLongerThanTheBlockSizeRunInPieces)
{
    CTestAlgo algo(2, 1000, 2, 16, false, true);
    algo.resume();
    // With a block size of 16 these 40 samples run as 16, 16 and 8. The odd value at index 39
    // shows that the short last piece reads and writes at the right offset.
    Block block(2, 2, 40, 0.5f);
    block.m_in[1][39] = 1.0f;
    block.run(algo);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(block.m_out[0][i], 2.0f) << i;
    EXPECT_EQ(block.m_out[1][39], 3.0f);
}

TEST(CAlgoBasis, EmptyOrNullBlocksAreIgnored)
{
    CTestAlgo algo(1, 1000, 1, 16, true, true);
    Block block(1, 1, 16, 0.5f);
    algo.process(block.m_inPointers.data(), block.m_outPointers.data(), 0, false);
    algo.process(block.m_inPointers.data(), block.m_outPointers.data(), -5, false);
    algo.process(nullptr, block.m_outPointers.data(), 16, false);
    // The marker value from the Block constructor is still there, so none of the three calls wrote
    // any output.
    EXPECT_EQ(block.m_out[0][0], -7.0f);
}

// More inputs than outputs: the bypass carries every input through buffers sized for them.
TEST(CAlgoBasis, BypassWithMoreInputsThanOutputs)
{
    CTestAlgo algo(3, 1000, 1, 16, false, true);
    algo.resume();
    algo.setBypass(true);
    Block block(3, 1, 16, 0.25f);
    block.m_in[0][5] = 0.5f;
    block.run(algo);
    // With no latency the delay is zero, so the single output carries the first input unchanged.
    EXPECT_EQ(block.m_out[0][0], 0.25f);
    EXPECT_EQ(block.m_out[0][5], 0.5f);
}

// Each allocation of the constructor fails in turn: what was built before it is released once.
TEST(CAlgoBasis, AFailedAllocationInTheConstructorLeaksNothing)
{
    const probe::SweepResult sweep =
        probe::sweepAllocationFailures([] { CTestAlgo algo(2, 1000, 2, 64, false, true); });
    EXPECT_EQ(sweep.leakingAttempt, -1) << "blocks left with that allocation failing";
    EXPECT_TRUE(sweep.built);
    // More than two failed attempts show that the constructor really allocates several times, so
    // the leak check had something to test.
    EXPECT_GT(sweep.failedAttempts, 2);
}
