#include "TestPlugIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using test_effect::TestPlugIn;

TEST(QDKorrinPlugInThreads, RebuildsSafelyWhileTheAudioThreadProcesses)
{
    TestPlugIn plugin;
    plugin.setBlockSize(512);
    plugin.resume();
    plugin.setParameter(kBandOn1, 1.0f);

    std::atomic<bool> running{true};
    std::thread audio([&] {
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
        plugin.setSampleRate(i % 2 ? 44100.0f : 48000.0f);
        plugin.setParameter(kFreq1, float(i) / 40.0f);
        plugin.resume();
    }
    running.store(false);
    audio.join();
    EXPECT_GE(plugin.m_nAlgosBuilt, 40);
}

TEST(QDKorrinPlugInThreads, RebuildsFromBothThreadsDoNotCollide)
{
    TestPlugIn plugin;
    plugin.setBlockSize(16);
    plugin.resume();

    std::atomic<bool> running{true};
    std::thread audio([&] {
        std::vector<float> buffer(2048, 0.25f);
        std::vector<float*> channels(6, buffer.data());
        // Every block is longer than the last: each one rebuilds on this thread.
        for (int frames = 17; frames <= 2048 && running.load(); ++frames)
            plugin.processReplacing(channels.data(), channels.data(), frames);
    });
    for (int i = 0; i < 200; ++i)
    {
        plugin.setSampleRate(i % 2 ? 44100.0f : 48000.0f);
        plugin.resume();
    }
    running.store(false);
    audio.join();
    EXPECT_GT(plugin.m_nAlgosBuilt, 200);
}
