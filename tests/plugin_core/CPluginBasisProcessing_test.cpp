/*
 * Feeds constant-level blocks to a small gain effect and checks, sample by sample, whether an
 * output holds processed signal, copied input or silence. The tests first put the effect into a
 * state through setters, resume or the dispatcher, then run a HostBlock and compare. Outputs often
 * start at -3, which is neither the input, the processed level nor silence, so a sample left
 * unwritten shows. The rebuild counter tells which announcements built a new algorithm and which
 * only wait for the next resume. Levels such as 0.5 and gains of 1 or 2 are exact in binary, so
 * the floats are compared with plain equality.
 */
#include "tests/plugin_core/test_effect/CHostRecorder.h"
#include "tests/plugin_core/test_effect/CTestEffect.h"
#include "tests/signal_utils/AllocationProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace test_effect;

namespace
{
// Host buffers for the effect's declared channels.
struct HostBlock
{
    HostBlock(int frames, float in, float out, int channels = kChannels)
        : m_in(std::size_t(channels), std::vector<float>(std::size_t(frames), in)),
          m_out(std::size_t(channels), std::vector<float>(std::size_t(frames), out))
    {
        // The pointers refer to the samples inside m_in and m_out, so those vectors must not be
        // resized afterwards. A copied HostBlock would still point into the one it was copied
        // from.
        for (int k = 0; k < channels; ++k)
        {
            m_inPointers.push_back(m_in[std::size_t(k)].data());
            m_outPointers.push_back(m_out[std::size_t(k)].data());
        }
    }
    // Takes the frame count from the first input channel, so the block needs at least one channel.
    // It goes through the pointer lists, not the vectors, which lets a test swap in aliased or
    // null pointers before the call.
    void run(CPluginBasis& effect)
    {
        effect.processReplacing(m_inPointers.data(), m_outPointers.data(), VstInt32(m_in[0].size()));
    }
    std::vector<std::vector<float>> m_in, m_out;
    std::vector<float*> m_inPointers, m_outPointers;
};

VstSpeakerArrangement arrangement(int channels)
{
    // The type stays stereo whatever the count, so the arrangements in these tests differ in
    // numChannels alone: arrangement(1) is a stereo type with one channel.
    VstSpeakerArrangement result{};
    result.type = kSpeakerArrStereo;
    result.numChannels = channels;
    return result;
}

class ProcessingTest : public ::testing::Test
{
protected:
    ProcessingTest() { m_effect.initialize(); }

    CRecordingEditor& editor() { return *m_effect.recordingEditor(); }

    // Declared before the effect so that the recorder exists when the effect is constructed with
    // its callback, and outlives the effect on destruction.
    CHostRecorder m_host;
    CTestEffect m_effect{&CHostRecorder::callback, true};
};
}  // namespace

TEST_F(ProcessingTest, BeforeTheFirstRebuildInputIsCopiedToSeparateOutputs)
{
    // No resume and no new rate has come yet, so there is no algorithm: 0.5 has to replace the -3
    // by a plain copy.
    HostBlock block(64, 0.5f, -3.0f);
    block.run(m_effect);
    EXPECT_EQ(m_effect.rebuilds(), 0);
    EXPECT_EQ(block.m_out[0][0], 0.5f);
    EXPECT_EQ(block.m_out[1][63], 0.5f);

    HostBlock inPlace(64, 0.25f, 0.0f);
    inPlace.run(m_effect);
    // From here outputs and inputs are the same memory, as with a host that processes in place.
    // The pass-through must leave the 0.25 as it stands.
    inPlace.m_outPointers = inPlace.m_inPointers;
    inPlace.run(m_effect);
    EXPECT_EQ(inPlace.m_in[1][10], 0.25f);

    block.m_inPointers[1] = nullptr;  // a missing input silences its output
    block.run(m_effect);
    EXPECT_EQ(block.m_out[1][0], 0.0f);
    // A missing pointer array has no samples to compare; these two calls only have to return.
    m_effect.processReplacing(nullptr, block.m_outPointers.data(), 64);
    m_effect.processReplacing(block.m_inPointers.data(), nullptr, 64);
}

TEST_F(ProcessingTest, ResumeBuildsOnceAndTheAlgorithmRuns)
{
    // The value 1 switches the effect on and 0 switches it off. Going off and on again with
    // nothing changed in between keeps the algorithm, so the count stays at 1.
    m_effect.dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(m_effect.rebuilds(), 1);
    EXPECT_TRUE(m_effect.isProcessing());
    m_effect.dispatcher(effMainsChanged, 0, 0, nullptr, 0.0f);
    m_effect.dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(m_effect.rebuilds(), 1);

    // Set after the algorithm was built, so the new gain has to reach it without a rebuild: 0.5
    // times 2 gives 1.0 in the next block.
    m_effect.setParameter(kGain, 1.0f);  // natural 2
    HostBlock block(64, 0.5f, 0.0f);
    block.run(m_effect);
    EXPECT_EQ(block.m_out[0][0], 1.0f);
    EXPECT_EQ(block.m_out[1][63], 1.0f);
}

// Blocks longer than the algorithm was built for, up to far beyond the largest block size, run
// in pieces of its size: no rebuild, no allocation (any would fail and pass the block through),
// and a resume afterwards finds nothing changed.
TEST_F(ProcessingTest, LongerBlocksRunInPiecesWithoutARebuild)
{
    m_effect.setParameter(kGain, 1.0f);  // natural 2
    m_effect.resume();
    // The frame counts and the sampled positions below are chosen around this size, so the test
    // stops here if the default differs.
    ASSERT_EQ(m_effect.builtBlockSize(), 1024);
    // 1025 leaves a last piece of a single frame, 2048 makes two whole pieces, and the third
    // length is more than twice the largest block size that can be announced.
    for (const int frames : {1025, 2048, 2 * CPluginBasis::kMaxBlockSize + 100})
    {
        HostBlock block(frames, 0.5f, -3.0f);
        {
            // The scope covers the block alone, because building the HostBlock and reporting
            // expectations may allocate themselves.
            probe::ScopedAllocationFailure failure(0);
            block.run(m_effect);
        }
        // Frames 1023 and 1024 lie on either side of the first seam; the others are the two ends
        // of the block.
        for (int i : {0, 1023, 1024, frames - 1})
            for (int k = 0; k < kChannels; ++k)
                EXPECT_EQ(block.m_out[std::size_t(k)][std::size_t(i)], 1.0f)
                    << frames << " frames: frame " << i << ", channel " << k;
    }
    // A long block must not raise the announced size, or the following resume would see a change
    // and rebuild.
    EXPECT_EQ(m_effect.getBlockSize(), 1024);
    m_effect.resume();
    EXPECT_EQ(m_effect.rebuilds(), 1);
}

TEST_F(ProcessingTest, ANewSampleRateRebuildsAtOnceAndTheEditorHearsEveryCall)
{
    // The first call changes the rate and builds; the second repeats it and builds nothing, yet
    // the editor is told both times.
    m_effect.setSampleRate(48000.0f);
    m_effect.setSampleRate(48000.0f);
    EXPECT_EQ(m_effect.rebuilds(), 1);
    EXPECT_EQ(editor().m_sampleRates, (std::vector<float>{48000.0f, 48000.0f}));
    // This first resume builds once more, although the rate change has already built an algorithm.
    m_effect.resume();
    EXPECT_EQ(m_effect.rebuilds(), 2);
}

// Rates far from what hosts run keep the last usable rate's setup (its costs and buffers).
TEST_F(ProcessingTest, UnusableRatesAndBlockSizesAreIgnored)
{
    m_effect.resume();
    // Besides rates that are merely too low or too high, the list holds NaN, the infinities and
    // the largest float, which have no int value, while createAlgo takes the rate as an int.
    const float rates[] = {0.0f,
                           0.5f,
                           1.0f,
                           100.0f,
                           7999.0f,
                           384001.0f,
                           768000.0f,
                           -44100.0f,
                           1.0e9f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float rate : rates)
    {
        EXPECT_NO_THROW(m_effect.dispatcher(effSetSampleRate, 0, 0, nullptr, rate));
        // This opcode carries the block size in value and the rate in opt. The two are judged
        // separately: the 512 is kept although the rate beside it is refused, as the size checks
        // further down show.
        EXPECT_NO_THROW(m_effect.dispatcher(effSetBlockSizeAndSampleRate, 0, 512, nullptr, rate));
        EXPECT_EQ(m_effect.getSampleRate(), 44100.0f) << rate;
    }
    for (VstIntPtr size : {VstIntPtr(0), VstIntPtr(-1), VstIntPtr(-4096)})
    {
        // Zero and negative sizes leave the 512 from the loop above in place.
        EXPECT_NO_THROW(m_effect.dispatcher(effSetBlockSize, 0, size, nullptr, 0.0f));
        EXPECT_EQ(m_effect.getBlockSize(), 512) << size;
    }
    // A refused rate is neither passed on to the editor nor a reason to build, so the single
    // rebuild is still the one from the first resume.
    EXPECT_TRUE(editor().m_sampleRates.empty());
    EXPECT_EQ(m_effect.rebuilds(), 1);
    m_effect.resume();  // only the block size of 512 changed
    EXPECT_EQ(m_effect.rebuilds(), 2);
    // Half the built size, with the gain at its default of 1, so 0.5 comes out as it went in.
    HostBlock block(256, 0.5f, 0.0f);
    block.run(m_effect);
    EXPECT_EQ(block.m_out[0][255], 0.5f);
}

TEST_F(ProcessingTest, SpeakerArrangementsKeepOutputsAsWideAsInputs)
{
    // The cases run in order on one effect, so each starts from the counts the previous one left.
    // A refusal does not mean that nothing changes: {1, 2} after {2, 2} is answered with false,
    // yet the effect takes the one input and sets its outputs to match. An unusable input count,
    // such as 3, 0 or -1, leaves both counts alone.
    struct Case
    {
        int inputs, outputs;
        bool accepted;
        int expectedInputs, expectedOutputs;
    } const cases[] = {
        {1, 1, true, 1, 1},  {2, 2, true, 2, 2},  {3, 2, false, 2, 2},  // more than declared
        {1, 2, false, 1, 1}, {0, 0, false, 1, 1}, {-1, 1, false, 1, 1}, {2, 0, false, 2, 2}, {2, -5, false, 2, 2},
    };
    for (const auto& c : cases)
    {
        VstSpeakerArrangement in = arrangement(c.inputs);
        VstSpeakerArrangement out = arrangement(c.outputs);
        const bool answer = m_effect.setSpeakerArrangement(&in, &out);
        SCOPED_TRACE(testing::Message() << c.inputs << " in, " << c.outputs << " out");
        EXPECT_EQ(answer, c.accepted);
        EXPECT_EQ(m_effect.getNumInputChannels(), c.expectedInputs);
        EXPECT_EQ(m_effect.getNumOutputChannels(), c.expectedOutputs);
    }
    // Asks for one channel, so the 2 found after both calls shows that neither adopted it.
    VstSpeakerArrangement in = arrangement(1);
    EXPECT_FALSE(m_effect.setSpeakerArrangement(nullptr, &in));
    EXPECT_FALSE(m_effect.setSpeakerArrangement(&in, nullptr));
    EXPECT_EQ(m_effect.getNumInputChannels(), 2);
}

TEST_F(ProcessingTest, AnAcceptedArrangementShapesTheNextAlgorithm)
{
    m_effect.resume();
    VstSpeakerArrangement in = arrangement(1);
    VstSpeakerArrangement out = arrangement(1);
    // The opcode passes the input arrangement as an integer in value and the output arrangement in
    // ptr; the answer 1 means accepted.
    EXPECT_EQ(m_effect.dispatcher(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out, 0.0f), 1);
    // The arrangement reaches the algorithm with this resume, which rebuilds for one input instead
    // of the two used before.
    m_effect.resume();
    EXPECT_EQ(m_effect.rebuilds(), 2);
    EXPECT_EQ(m_effect.builtInputs(), 1);
}

TEST_F(ProcessingTest, ConfigurationCheckReportsEveryDifference)
{
    EXPECT_TRUE(m_effect.configurationChanged());  // processing is off
    m_effect.resume();
    EXPECT_FALSE(m_effect.configurationChanged());
    // While processing, a new block size is only noted: the check reports it until the next resume
    // builds with it.
    m_effect.setBlockSize(256);
    EXPECT_TRUE(m_effect.configurationChanged());
    m_effect.resume();
    EXPECT_FALSE(m_effect.configurationChanged());
    VstSpeakerArrangement same = arrangement(2);
    m_effect.setSpeakerArrangement(&same, &same);
    EXPECT_TRUE(m_effect.configurationChanged());  // set, even to the same counts
    // The check uses up the note that an arrangement was set, so a second call in a row answers
    // false. Code that needs the answer twice has to keep it.
    EXPECT_FALSE(m_effect.configurationChanged());
}

TEST_F(ProcessingTest, AccumulatingAddsTheAlgorithmsOutput)
{
    // Outputs start at 1.0 so that adding and replacing differ: with gain 1 the sum is 1.5, while
    // replacing would leave 0.5. Without an algorithm the input is not added either, unlike the
    // pass-through of processReplacing.
    HostBlock block(32, 0.5f, 1.0f);
    m_effect.processAccumulating(block.m_inPointers.data(), block.m_outPointers.data(), 32);
    EXPECT_EQ(block.m_out[0][0], 1.0f);  // no algorithm yet: nothing added
    m_effect.resume();
    m_effect.processAccumulating(block.m_inPointers.data(), block.m_outPointers.data(), 32);
    EXPECT_EQ(block.m_out[0][0], 1.5f);
    EXPECT_EQ(block.m_out[1][31], 1.5f);
}

// A host that narrows the arrangement still hands over every declared output: those beyond the
// arrangement get silence, whether the block runs the algorithm or passes through.
TEST(ProcessingArrangementTest, OutputsBeyondANarrowerArrangementAreSilenced)
{
    constexpr int kDeclared = 6;
    struct Case
    {
        const char* what;
        bool resumed;
    } const cases[] = {{"before the rebuild", false}, {"with the rebuilt algorithm", true}};
    for (const Case& c : cases)
    {
        CTestEffect effect(nullptr, false, kDeclared);
        effect.initialize();
        // Builds for six channels first, so the narrowing to two below meets an algorithm that is
        // wider than the arrangement.
        effect.resume();
        VstSpeakerArrangement two = arrangement(2);
        ASSERT_TRUE(effect.setSpeakerArrangement(&two, &two));
        if (c.resumed)
            effect.resume();
        HostBlock block(64, 0.5f, -3.0f, kDeclared);
        block.run(effect);
        // Gain 1 makes processed and copied signal equal, so one expectation serves both cases:
        // 0.5 on outputs 0 and 1, silence in place of the -3 on outputs 2 to 5.
        for (int k = 0; k < kDeclared; ++k)
            for (float sample : {block.m_out[std::size_t(k)][0], block.m_out[std::size_t(k)][63]})
                EXPECT_EQ(sample, k < 2 ? 0.5f : 0.0f) << c.what << ", channel " << k;
    }
}

// Every output the host hands over is written in every block, whatever came before it: the
// algorithm's outputs processed (gain 2), outputs of the arrangement it was not built for with
// their input, outputs beyond the arrangement silenced.
TEST(ProcessingArrangementTest, EveryOutputIsWrittenWhateverTheOrderOfCalls)
{
    constexpr int kDeclared = 6;
    // Three distinct levels, so a sample tells where it came from: 0.5 times gain 2 is processed,
    // 0.5 is copied input, 0 is silence.
    constexpr float kProcessed = 1.0f, kInput = 0.5f, kSilence = 0.0f;
    const auto setArrangement = [](CTestEffect& effect, int channels) {
        VstSpeakerArrangement a = arrangement(channels);
        effect.setSpeakerArrangement(&a, &a);
    };
    struct Case
    {
        const char* what;
        // Runs after initialize and the gain setting and before the single block, so it alone
        // decides the state the block meets.
        std::function<void(CTestEffect&)> calls;
        std::vector<float> expected;  // per declared output
    };
    const Case cases[] = {
        {"grown from 2 to 3 while resumed",
         [&](CTestEffect& e) {
             setArrangement(e, 2);
             e.resume();
             // The algorithm still has two channels here. Output 2 belongs to the arrangement but
             // not to the algorithm, so it receives its input.
             setArrangement(e, 3);
         },
         {kProcessed, kProcessed, kInput, kSilence, kSilence, kSilence}},
        {"grown, then resumed",
         [&](CTestEffect& e) {
             setArrangement(e, 2);
             e.resume();
             setArrangement(e, 3);
             e.resume();
         },
         {kProcessed, kProcessed, kProcessed, kSilence, kSilence, kSilence}},
        {"grown while suspended",
         [&](CTestEffect& e) {
             setArrangement(e, 2);
             e.resume();
             // Suspending does not drop the algorithm: a block that arrives now is still processed
             // on the two outputs it was built for.
             e.suspend();
             setArrangement(e, 4);
         },
         {kProcessed, kProcessed, kInput, kInput, kSilence, kSilence}},
        {"narrowed from 6 to 2 while resumed",
         [&](CTestEffect& e) {
             // Builds for all six declared channels. After the narrowing, outputs 2 to 5 are
             // silent although the algorithm could fill them.
             e.resume();
             setArrangement(e, 2);
         },
         {kProcessed, kProcessed, kSilence, kSilence, kSilence, kSilence}},
        {"grown before the first resume",
         [&](CTestEffect& e) { setArrangement(e, 3); },
         {kInput, kInput, kInput, kSilence, kSilence, kSilence}},
        {"a smaller block size announced while resumed",
         [&](CTestEffect& e) {
             setArrangement(e, 2);
             e.resume();
             // Takes effect only with a rebuild, so the 512-frame block below still runs through
             // the algorithm built earlier.
             e.setBlockSize(64);
         },
         {kProcessed, kProcessed, kSilence, kSilence, kSilence, kSilence}},
    };
    for (const Case& c : cases)
    {
        CTestEffect effect(nullptr, false, kDeclared);
        effect.initialize();
        effect.setParameter(kGain, 1.0f);
        c.calls(effect);
        HostBlock block(512, kInput, -3.0f, kDeclared);
        block.run(effect);
        for (int k = 0; k < kDeclared; ++k)
            for (float sample : {block.m_out[std::size_t(k)][0], block.m_out[std::size_t(k)][511]})
                EXPECT_EQ(sample, c.expected[std::size_t(k)]) << c.what << ", output " << k;
    }
}

TEST_F(ProcessingTest, BlockSizesAboveTheMaximumAreIgnored)
{
    // The largest 32-bit value and the first size above the limit are both refused, so the resume
    // builds with the default 1024.
    m_effect.setBlockSize(2147483647);
    m_effect.setBlockSize(CPluginBasis::kMaxBlockSize + 1);
    m_effect.resume();
    EXPECT_EQ(m_effect.getBlockSize(), 1024);
    EXPECT_EQ(m_effect.builtBlockSize(), 1024);
}

namespace
{
// Building works as in the base class, so resume succeeds; the failure comes only once a block
// reaches the algorithm.
class CThrowingEffect : public CTestEffect
{
public:
    CThrowingEffect() : CTestEffect(nullptr, false) {}
    void processAlgo(float**, float**, int, bool) override { throw std::runtime_error("block"); }
};
}  // namespace

// A derived block that throws lets the block pass through and leaves the hand-shake open, so the
// next rebuild does not wait for a block that ended long ago.
TEST(ProcessingFaultTest, AThrowingBlockPassesThroughAndRebuildsGoOn)
{
    CThrowingEffect effect;
    effect.initialize();
    effect.resume();
    HostBlock block(64, 0.5f, -3.0f);
    // The exception must not leave processReplacing, since a host calls it directly. The input
    // then replaces the -3 on both channels.
    EXPECT_NO_THROW(block.run(effect));
    EXPECT_EQ(block.m_out[0][0], 0.5f);
    EXPECT_EQ(block.m_out[1][63], 0.5f);
    // Counts the second rebuild after the one from resume, and needs the failed block to be marked
    // as ended.
    effect.setSampleRate(48000.0f);
    EXPECT_EQ(effect.rebuilds(), 2);
}
