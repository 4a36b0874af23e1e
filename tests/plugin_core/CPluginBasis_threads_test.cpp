// Audio and GUI threads on one effect at once; meant to run under ThreadSanitizer too.
#include "tests/plugin_core/test_effect/CTestEffect.h"
#include "tests/plugin_core/test_effect/OpcodeEntry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace test_effect;

namespace
{
constexpr int kFrames = 64;

// Runs blocks on its own thread until stopped, then one more block that sees every change.
class CAudioThread
{
public:
    // Starts the thread at once, so the effect must be ready to process and must outlive this
    // object.
    explicit CAudioThread(CPluginBasis& effect)
        : m_effect(effect), m_in(std::size_t(kChannels), std::vector<float>(kFrames, 0.5f)),
          m_out(std::size_t(kChannels), std::vector<float>(kFrames, 0.0f))
    {
        for (int k = 0; k < kChannels; ++k)
        {
            m_inPointers.push_back(m_in[std::size_t(k)].data());
            m_outPointers.push_back(m_out[std::size_t(k)].data());
        }
        // Started last, when the buffers and pointers it uses are complete. The thread keeps this
        // object's address.
        m_thread = std::thread([this] {
            while (!m_bStop.load())
            {
                runBlock();
                ++m_nBlocks;
            }
            // Begins after the stop flag was seen, hence after whatever the stopping thread did
            // before stop(). The tests rely on this block for their final values; it is not
            // counted in m_nBlocks.
            runBlock();
        });
    }
    // Joins also when a test leaves early; destroying a std::thread that is still joinable would
    // end the program.
    ~CAudioThread() { stop(); }

    // May be called again, as the destructor does after an explicit stop: the second call finds
    // nothing to join.
    void stop()
    {
        m_bStop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    // Reads a plain float that the audio thread writes, so call it only after stop().
    float lastSample() const { return m_out[0][kFrames - 1]; }
    int blocks() const { return m_nBlocks.load(); }

private:
    void runBlock() { m_effect.processReplacing(m_inPointers.data(), m_outPointers.data(), kFrames); }

    CPluginBasis& m_effect;
    std::vector<std::vector<float>> m_in, m_out;
    std::vector<float*> m_inPointers, m_outPointers;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nBlocks{0};
    std::thread m_thread;
};

// Spins until the counter has grown by count, so the audio thread must still be running. The first
// block counted may have begun before the call.
void waitForBlocks(const CAudioThread& audio, int count)
{
    const int target = audio.blocks() + count;
    while (audio.blocks() < target)
        std::this_thread::yield();
}
}  // namespace

TEST(CPluginBasisThreads, GuiParameterChangesReachTheAudioSide)
{
    CTestEffect effect(nullptr, false);
    effect.initialize();
    effect.resume();
    CAudioThread audio(effect);
    constexpr int kChanges = 2000;
    float last = 0.0f;
    for (int i = 1; i <= kChanges; ++i)
    {
        // The last round, i = 2000, gives 2000 % 100 = 0, so the gain has to end at 0 rather than
        // at its default of 1.
        last = float(i % 100) / 100.0f;
        effect.setParameter(kGain, last);
        effect.setParameter(kMix, 1.0f - last);
        // Lets at least one block finish among the changes, so that both sides really overlap.
        if (i % 500 == 0)
            waitForBlocks(audio, 1);
    }
    // Must come before the checks: the final block applies the last values and clears the change
    // flag.
    audio.stop();
    const float natural = 2.0f * last;
    EXPECT_FLOAT_EQ(effect.appliedGain(), natural);
    EXPECT_FLOAT_EQ(audio.lastSample(), 0.5f * natural);
    EXPECT_FALSE(effect.getOpcodes()->isChanged(kGain));
}

TEST(CPluginBasisThreads, NoChangeIsLostBetweenReadAndClear)
{
    COpcodesBasis table(1);
    // Values run up to 40000, inside the range, and a float holds such whole numbers exactly, so
    // they can be compared without a tolerance.
    table.addOpcode(makeEntry(0, 0.0f, 1e6f, 0.0f));
    std::atomic<bool> done{false};
    std::atomic<int> passes{0};
    std::atomic<float> seen{-1.0f};
    std::thread reader([&] {
        while (!done.load())
        {
            if (table.isChanged(0))
                seen.store(table.getValueAndClear(0));
            // Counted after the value is stored, so a finished pass means its result can be seen.
            passes.fetch_add(1);
        }
    });
    // Two writes back to back: the second may land while the reader takes the first.
    constexpr int kRounds = 20000;
    int lost = 0;
    for (int round = 1; round <= kRounds; ++round)
    {
        const float last = float(2 * round);
        table.setValue(0, last - 1.0f);
        table.setValue(0, last);
        // One pass may have looked at the flag before the writes. The second one starts after
        // them, so two more passes guarantee a full look.
        const int target = passes.load() + 2;
        while (passes.load() < target)
            std::this_thread::yield();
        // A value is lost when the flag is clear but the reader did not get the newest one. A flag
        // still set is fine, since a later pass would fetch it.
        if (!table.isChanged(0) && seen.load() != last)
            ++lost;
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(lost, 0);
    // With a single entry, the count of changed entries must agree with that entry's flag.
    EXPECT_EQ(table.m_nChanged.load(), table.isChanged(0) ? 1 : 0);
}

TEST(CPluginBasisThreads, ProgramChangesWhileTheAudioRuns)
{
    CTestEffect effect(nullptr, false);
    effect.initialize();
    effect.resume();
    // Gives program 1 a gain of 0.25, natural 0.5, while program 0 keeps the default 1, so the
    // final output tells which program is in force.
    effect.setProgram(1);
    effect.setParameter(kGain, 0.25f);
    effect.setProgram(0);
    CAudioThread audio(effect);
    for (int i = 0; i < 400; ++i)
    {
        effect.setProgram(i % 2);
        void* chunk = nullptr;
        // Hands the current program's own data straight back, so the load runs against the audio
        // thread without altering the stored values.
        const VstInt32 size = effect.getChunk(&chunk, true);
        effect.setChunk(chunk, size, true);
    }
    effect.setProgram(1);
    audio.stop();
    // Each program change must have taken back its mark, or the count would stay above 0.
    EXPECT_EQ(effect.getOpcodes()->m_nProgramBusy.load(), 0);
    EXPECT_FLOAT_EQ(effect.appliedGain(), 0.5f);
    EXPECT_FLOAT_EQ(audio.lastSample(), 0.25f);
}

TEST(CPluginBasisThreads, RebuildsWaitForTheRunningBlock)
{
    CTestEffect effect(nullptr, false);
    effect.initialize();
    effect.resume();
    CAudioThread audio(effect);
    for (int i = 0; i < 200; ++i)
    {
        // Starts from 44100 with 48000, then alternates, so each of the 200 calls changes the
        // rate. With the build from the first resume that makes at least 201.
        effect.setSampleRate(i % 2 ? 44100.0f : 48000.0f);
        effect.resume();
        if (i % 50 == 0)
            waitForBlocks(audio, 1);
    }
    audio.stop();
    EXPECT_GT(effect.rebuilds(), 200);
    EXPECT_FLOAT_EQ(audio.lastSample(), 0.5f);  // gain 1 from the defaults
}

namespace
{
// Builds its algorithm only once the test lets it, so that a rebuild stays under way.
class CSlowBuildEffect : public CTestEffect
{
public:
    CSlowBuildEffect() : CTestEffect(nullptr, false) {}

    // The test sets m_bHold to keep a build from finishing and watches m_bBuilding to learn that
    // one has begun. The hold is off at first, so the first resume builds straight away.
    std::atomic<bool> m_bHold{false};
    std::atomic<bool> m_bBuilding{false};

protected:
    std::unique_ptr<CAlgoBasis> createAlgo(int numInputs, int sampleRate, int numOutputs) override
    {
        // Raised before the wait, so the test can tell that the rebuild is under way while it is
        // held.
        m_bBuilding.store(true);
        while (m_bHold.load())
            std::this_thread::yield();
        m_bBuilding.store(false);
        return CTestEffect::createAlgo(numInputs, sampleRate, numOutputs);
    }
};
}  // namespace

// While the dispatcher's thread rebuilds, a block longer than the block size does not wait for
// it: it passes its input through; after the rebuild, such a block runs in pieces.
TEST(CPluginBasisThreads, TheAudioThreadPassesBlocksThroughWhileAnotherThreadRebuilds)
{
    CSlowBuildEffect effect;
    effect.initialize();
    effect.resume();
    effect.setParameter(kGain, 1.0f);  // natural 2: processed output differs from the input
    effect.m_bHold.store(true);
    std::thread dispatcher([&] { effect.setSampleRate(48000.0f); });
    while (!effect.m_bBuilding.load())
        std::this_thread::yield();

    constexpr int kLong = 2048;
    std::vector<std::vector<float>> in(kChannels, std::vector<float>(kLong, 0.5f));
    std::vector<std::vector<float>> out(kChannels, std::vector<float>(kLong, -3.0f));
    std::vector<float*> inputs{in[0].data(), in[1].data()};
    std::vector<float*> outputs{out[0].data(), out[1].data()};
    std::atomic<bool> returned{false};
    std::thread audio([&] {
        effect.processReplacing(inputs.data(), outputs.data(), kLong);
        returned.store(true);
    });
    // If the block did wait for the rebuild, neither would end while the hold is on; the deadline
    // turns that into a failed check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!returned.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Must be taken before the hold is released, because the rebuild may finish right after.
    const bool returnedWhileRebuilding = returned.load() && effect.m_bBuilding.load();
    effect.m_bHold.store(false);
    // Both threads are joined before the assertion, which would otherwise return with joinable
    // threads and end the program.
    audio.join();
    dispatcher.join();
    ASSERT_TRUE(returnedWhileRebuilding) << "the block waited for the rebuild";
    EXPECT_EQ(out[0][0], 0.5f);
    EXPECT_EQ(out[1][kLong - 1], 0.5f);
    EXPECT_EQ(effect.getBlockSize(), 1024);

    // With the rebuild done, the same 2048 frames run as two pieces of 1024, and 0.5 times 2 gives
    // 1.0.
    effect.processReplacing(inputs.data(), outputs.data(), kLong);
    EXPECT_EQ(effect.rebuilds(), 2);
    EXPECT_EQ(out[1][kLong - 1], 1.0f);
}
