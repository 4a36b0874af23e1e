// vsthost bench: processing time per second of audio and the worst block, for one effect or
// two side by side (their blocks interleaved, so both run under the same machine load).
#include "tools/vsthost/CAudioBuffers.h"
#include "tools/vsthost/CDemoSignal.h"
#include "tools/vsthost/CPluginInstance.h"
#include "tools/vsthost/Commands.h"
#include "tools/vsthost/CpuClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace
{
constexpr double kDefaultBenchSeconds = 10.0;
constexpr uint32_t kBenchNoiseSeed = 0xBE7C0001u;
constexpr float kBenchNoiseLevel = 0.25f;

using Clock = std::chrono::steady_clock;

// One block's measurement: process CPU time and wall time around a call.
struct BlockTimes
{
    double dCpuSeconds;
    double dWallSeconds;
};

template <typename Call>
BlockTimes measure(Call&& call)
{
    const double dCpuStart = processCpuSeconds();
    const Clock::time_point start = Clock::now();
    call();
    const double dWall = std::chrono::duration<double>(Clock::now() - start).count();
    return {processCpuSeconds() - dCpuStart, dWall};
}

// What measuring an empty call costs, taken off every block (the smallest of many tries).
BlockTimes measurementOverhead()
{
    constexpr int kTries = 1000;
    BlockTimes overhead{1.0, 1.0};
    for (int i = 0; i < kTries; ++i)
    {
        const BlockTimes empty = measure([] {});
        overhead.dCpuSeconds = std::min(overhead.dCpuSeconds, std::max(empty.dCpuSeconds, 0.0));
        overhead.dWallSeconds = std::min(overhead.dWallSeconds, empty.dWallSeconds);
    }
    return overhead;
}

struct BenchSubject
{
    std::string path;
    CPluginLoader loader;
    CPluginInstance instance;
    std::unique_ptr<CAudioBuffers> pBuffers;
    double dCpuSeconds = 0.0;    // process CPU time, the effect's own threads included
    double dWallSeconds = 0.0;
    double dWorstSeconds = 0.0;  // longest single block, wall time
};
}

int runBench(const HostOptions& options)
{
    const int nChannels = options.nChannels;
    const int nBlock = options.nBlockSize;
    const int nRate = options.nSampleRate;
    const double dSeconds = options.dSeconds > 0.0 ? options.dSeconds : kDefaultBenchSeconds;
    const long long nBlocks = std::max(1ll, std::llround(dSeconds * nRate / nBlock));

    std::vector<std::unique_ptr<BenchSubject>> subjects;
    for (const std::string& path : options.plugins)
    {
        auto pSubject = std::make_unique<BenchSubject>();
        std::string error;
        pSubject->path = path;
        if (!pSubject->loader.load(path, error) || !pSubject->instance.create(pSubject->loader, error))
            return reportError(error);
        CPluginInstance& instance = pSubject->instance;
        if (!instance.canReplace())
            return reportError(path + ": the effect cannot process replacing");
        instance.openAndConfigure(static_cast<float>(nRate), nBlock);
        if (nChannels <= std::min(instance.numInputs(), instance.numOutputs()))
            instance.setSpeakerArrangement(nChannels, nChannels);
        instance.resume();
        pSubject->pBuffers = std::make_unique<CAudioBuffers>(std::max(nChannels, instance.numInputs()),
                                                             std::max(nChannels, instance.numOutputs()), nBlock);
        subjects.push_back(std::move(pSubject));
    }

    const BlockTimes overhead = measurementOverhead();
    AudioData input;
    input.nSampleRate = nRate;
    input.channels.assign(static_cast<size_t>(nChannels), std::vector<float>(static_cast<size_t>(nBlock)));
    for (long long b = 0; b < nBlocks; ++b)
    {
        for (int c = 0; c < nChannels; ++c)
            CDemoSignal::fillNoise(input.channels[static_cast<size_t>(c)].data(), nBlock,
                                   kBenchNoiseSeed + static_cast<uint32_t>(b * nChannels + c), kBenchNoiseLevel);
        for (const std::unique_ptr<BenchSubject>& pSubject : subjects)
        {
            pSubject->pBuffers->fillInputs(input, 0, nBlock);
            CAudioBuffers& buffers = *pSubject->pBuffers;
            const BlockTimes times = measure(
                [&] { pSubject->instance.processReplacing(buffers.inputs(), buffers.outputs(), nBlock); });
            const double dWall = std::max(times.dWallSeconds - overhead.dWallSeconds, 0.0);
            pSubject->dCpuSeconds += times.dCpuSeconds - overhead.dCpuSeconds;
            pSubject->dWallSeconds += dWall;
            pSubject->dWorstSeconds = std::max(pSubject->dWorstSeconds, dWall);
        }
    }

    const double dAudioSeconds = static_cast<double>(nBlocks) * nBlock / nRate;
    const double dBudget = static_cast<double>(nBlock) / nRate;
    std::printf("%lld blocks of %d frames, %d channels at %d Hz (%.2f s of audio)\n", nBlocks, nBlock,
                nChannels, nRate, dAudioSeconds);
    for (const std::unique_ptr<BenchSubject>& pSubject : subjects)
    {
        const double dCpuPerSecond = std::max(pSubject->dCpuSeconds, 0.0) / dAudioSeconds;
        const double dWallPerSecond = pSubject->dWallSeconds / dAudioSeconds;
        std::printf("%s: %.3f ms CPU per second of audio (%.2f %% of real time; %.3f ms wall), worst block "
                    "%.1f us (%.1f %% of its %.1f us)\n",
                    pSubject->path.c_str(), dCpuPerSecond * 1e3, dCpuPerSecond * 100.0, dWallPerSecond * 1e3,
                    pSubject->dWorstSeconds * 1e6, pSubject->dWorstSeconds / dBudget * 100.0, dBudget * 1e6);
    }
    return kExitSuccess;
}
