#include "TestPlugIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using test_effect::TestPlugIn;

namespace
{
// Per thread, so that a step reached from the test's own thread or the dispatcher runs straight
// through.
thread_local bool tl_bAudioThread = false;

// Holds the audio thread inside one step of a block (the parameter application before the
// algorithm, or the spectrum hand-over after it) until the test releases it.
class CHeldPlugIn : public TestPlugIn
{
public:
    enum class Step
    {
        kParameters,
        kSpectrum
    };

    explicit CHeldPlugIn(Step step) : m_step(step) {}

    void applyParameters() override
    {
        if (m_step == Step::kParameters)
            holdOnAudioThread();
        TestPlugIn::applyParameters();
    }
    void sendSpectrum() override
    {
        if (m_step == Step::kSpectrum)
            holdOnAudioThread();
        TestPlugIn::sendSpectrum();
    }

    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bRelease{false};

private:
    void holdOnAudioThread()
    {
        // The thread test comes first: short-circuiting keeps other threads from setting m_bHeld.
        // The exchange lets only the first audio pass stop here; a later one sees true and
        // returns.
        if (!tl_bAudioThread || m_bHeld.exchange(true))
            return;
        while (!m_bRelease.load())
            std::this_thread::yield();
    }

    Step m_step;
};
}  // namespace

TEST(QDKorrinPlugInThreads, RebuildWaitsForABlockInItsParameterOrSpectrumStep)
{
    for (CHeldPlugIn::Step step : {CHeldPlugIn::Step::kParameters, CHeldPlugIn::Step::kSpectrum})
    {
        CHeldPlugIn plugin(step);
        plugin.setBlockSize(512);
        plugin.resume();
        plugin.setParameter(kBandOn1, 1.0f);

        std::thread audio([&] {
            tl_bAudioThread = true;
            std::vector<float> buffer(512, 0.25f);
            std::vector<float*> channels(6, buffer.data());
            plugin.processReplacing(channels.data(), channels.data(), 512);
        });
        // From here on the block is known to be inside the step, so the rate change below starts
        // against a running block.
        while (!plugin.m_bHeld.load())
            std::this_thread::yield();

        std::atomic<bool> rebuilt{false};
        std::thread dispatcher([&] {
            plugin.setSampleRate(96000.0f);
            rebuilt.store(true);
        });
        // Gives a rebuild that did not wait enough time to finish and set the flag.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(rebuilt.load()) << "the algorithm was replaced under a running block, step " << int(step);
        // The release has to precede both joins: the audio thread spins until it comes, and the
        // dispatcher waits for that block.
        plugin.m_bRelease.store(true);
        audio.join();
        dispatcher.join();
        EXPECT_TRUE(rebuilt.load());
        EXPECT_EQ(plugin.algo()->channelCount(), 6);
    }
}

namespace
{
// Runs blocks of many lengths above the block size on an audio thread (each in pieces), while
// the dispatcher's calls run on this thread, with at least one whole audio block between two
// rounds.
template <typename DispatcherRound>
void whileTheAudioThreadRunsLongBlocks(TestPlugIn& plugin, int rounds, DispatcherRound dispatcherRound)
{
    plugin.setBlockSize(16);
    plugin.resume();
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        constexpr int kLongest = 2048;
        std::vector<float> buffer(kLongest, 0.25f);
        std::vector<float*> channels(6, buffer.data());
        for (int frames = 17; running.load(); frames = frames + 17 <= kLongest ? frames + 17 : 17)
        {
            plugin.processReplacing(channels.data(), channels.data(), frames);
            blocks.fetch_add(1);
        }
    });
    for (int round = 0; round < rounds; ++round)
    {
        dispatcherRound(round);
        const int target = blocks.load() + 2;
        while (running.load() && blocks.load() < target)
            std::this_thread::yield();
    }
    running.store(false);
    audio.join();
}
}  // namespace

TEST(QDKorrinPlugInThreads, SuspendAndResumeWhileTheAudioThreadRunsLongBlocks)
{
    TestPlugIn plugin;
    whileTheAudioThreadRunsLongBlocks(plugin, 100, [&](int) {
        plugin.suspend();
        plugin.resume();
    });
    EXPECT_EQ(plugin.m_nAlgosBuilt, 1);
}

TEST(QDKorrinPlugInThreads, RebuildsSafelyWhileTheAudioThreadProcesses)
{
    TestPlugIn plugin;
    plugin.setBlockSize(512);
    plugin.resume();
    plugin.setParameter(kBandOn1, 1.0f);

    std::atomic<bool> running{true};
    std::thread audio([&] {
        // Separate input and output buffers here, where the other tests process in place. The
        // vectors keep their size, so the pointers taken below stay valid.
        std::vector<std::vector<float>> in(6, std::vector<float>(512, 0.25f));
        std::vector<std::vector<float>> out(6, std::vector<float>(512));
        std::vector<float*> inputs, outputs;
        for (int c = 0; c < 6; ++c)
        {
            inputs.push_back(in[c].data());
            outputs.push_back(out[c].data());
        }
        while (running.load())
            plugin.processReplacing(inputs.data(), outputs.data(), 512);
    });
    for (int i = 0; i < 40; ++i)
    {
        // Alternates 48000 and 44100, so no call repeats the rate of the one before; the 40 rounds
        // are the source of the lower bound checked at the end.
        plugin.setSampleRate(i % 2 ? 44100.0f : 48000.0f);
        plugin.setParameter(kFreq1, float(i) / 40.0f);
        plugin.resume();
    }
    running.store(false);
    audio.join();
    EXPECT_GE(plugin.m_nAlgosBuilt, 40);
}

TEST(QDKorrinPlugInThreads, RebuildsWhileTheAudioThreadRunsLongBlocks)
{
    TestPlugIn plugin;
    whileTheAudioThreadRunsLongBlocks(plugin, 200, [&](int round) {
        plugin.setSampleRate(round % 2 ? 44100.0f : 48000.0f);
        plugin.resume();
    });
    EXPECT_GT(plugin.m_nAlgosBuilt, 200);
}
