// vsthost bench: processing time per second of audio and the worst block, for one effect or
// several side by side (their blocks interleaved, so all run under the same machine load), over
// one or more runs; a one-channel peer runs as one instance per channel. With --editor the first
// effect's editor is open and idled on a GUI thread, and the CPU time is the processing thread's.
// Also what one instance of the first effect adds to the resident set.
#include "tools/vsthost/CAudioBuffers.h"
#include "tools/vsthost/CDemoSignal.h"
#include "tools/vsthost/CIdledEditor.h"
#include "tools/vsthost/CPluginInstance.h"
#include "tools/vsthost/Commands.h"
#include "tools/vsthost/CpuClock.h"
#include "tools/vsthost/ResidentMemory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace
{
constexpr double kDefaultBenchSeconds = 10.0;
constexpr double kWarmUpSeconds = 0.5;
constexpr uint32_t kBenchNoiseSeed = 0xBE7C0001u;
constexpr float kBenchNoiseLevel = 0.25f;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

using Clock = std::chrono::steady_clock;

// One block's measurement: process CPU time and wall time around a call.
struct BlockTimes
{
    double dCpuSeconds;
    double dWallSeconds;
};

// The process's CPU time, or the processing thread's alone while an editor idles on its own.
using CpuClock = double (*)() noexcept;

template <typename Call>
BlockTimes measure(CpuClock cpuSeconds, Call&& call)
{
    const double dCpuStart = cpuSeconds();
    const Clock::time_point start = Clock::now();
    call();
    const double dWall = std::chrono::duration<double>(Clock::now() - start).count();
    return {cpuSeconds() - dCpuStart, dWall};
}

// What measuring an empty call costs, taken off every block (the smallest of many tries).
BlockTimes measurementOverhead(CpuClock cpuSeconds)
{
    constexpr int kTries = 1000;
    BlockTimes overhead{1.0, 1.0};
    for (int i = 0; i < kTries; ++i)
    {
        const BlockTimes empty = measure(cpuSeconds, [] {});
        overhead.dCpuSeconds = std::min(overhead.dCpuSeconds, std::max(empty.dCpuSeconds, 0.0));
        overhead.dWallSeconds = std::min(overhead.dWallSeconds, empty.dWallSeconds);
    }
    return overhead;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double minimum(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// One effect as the bench runs it: nInstances instances of nChannelsEach channels, together
// processing the bench's channels, timed together block by block.
struct BenchSubject
{
    std::string path;
    int nChannelsEach = 0;
    std::vector<std::pair<int, float>> parameters;
    CPluginLoader loader;
    std::vector<std::unique_ptr<CPluginInstance>> instances;
    std::vector<std::unique_ptr<CAudioBuffers>> buffers;
    std::vector<double> runCpuSeconds;   // per run: process CPU time, the effect's own threads included
    std::vector<double> runWallSeconds;  // per run
    double dWorstSeconds = 0.0;          // longest block (all instances) of any run, wall time
    long long nWorstBlock = 0;
    int nWorstRun = 0;
    std::vector<double> blockMinimum;  // per block number: its shortest time over the runs
    size_t nResidentBytes = 0;         // what the first instance added when opened and resumed
};

// Fresh instances for a run (the previous run's closed first), so that every run processes the
// same blocks from the same state: block b of one run is block b of every other.
bool openInstances(BenchSubject& subject, int nInstances, int nRate, int nBlock, std::string& error)
{
    const bool bFirst = subject.instances.empty() && subject.runCpuSeconds.empty();
    subject.instances.clear();
    subject.buffers.clear();
    for (int k = 0; k < nInstances; ++k)
    {
        const size_t residentBefore = residentBytes();
        auto pInstance = std::make_unique<CPluginInstance>();
        if (!pInstance->create(subject.loader, error))
            return false;
        CPluginInstance& instance = *pInstance;
        if (!instance.canReplace())
        {
            error = subject.path + ": the effect cannot process replacing";
            return false;
        }
        instance.openAndConfigure(static_cast<float>(nRate), nBlock);
        const int nChannels = subject.nChannelsEach;
        if (nChannels <= std::min(instance.numInputs(), instance.numOutputs()))
            instance.setSpeakerArrangement(nChannels, nChannels);
        for (const auto& [index, value] : subject.parameters)
            instance.setParameter(index, value);
        instance.resume();
        if (k == 0 && bFirst)
        {
            const size_t residentAfter = residentBytes();
            subject.nResidentBytes = residentAfter > residentBefore ? residentAfter - residentBefore : 0;
        }
        subject.buffers.push_back(std::make_unique<CAudioBuffers>(std::max(nChannels, instance.numInputs()),
                                                                  std::max(nChannels, instance.numOutputs()), nBlock));
        subject.instances.push_back(std::move(pInstance));
    }
    return true;
}

// The bench's noise for block b: channel c of the whole set has its own seed.
void fillSubjectInputs(BenchSubject& subject, long long b, int nChannels, int nBlock)
{
    for (size_t k = 0; k < subject.instances.size(); ++k)
        for (int c = 0; c < subject.nChannelsEach; ++c)
        {
            const long long channel = static_cast<long long>(k) * subject.nChannelsEach + c;
            float* pInput = subject.buffers[k]->inputs()[c];
            if (channel >= nChannels)
                std::fill(pInput, pInput + nBlock, 0.0f);
            else
                CDemoSignal::fillNoise(pInput, nBlock, kBenchNoiseSeed + static_cast<uint32_t>(b * nChannels + channel),
                                       kBenchNoiseLevel);
        }
}

BlockTimes processSubject(BenchSubject& subject, int nBlock, CpuClock cpuSeconds)
{
    return measure(cpuSeconds, [&] {
        for (size_t k = 0; k < subject.instances.size(); ++k)
            subject.instances[k]->processReplacing(subject.buffers[k]->inputs(), subject.buffers[k]->outputs(), nBlock);
    });
}

void printSubject(const BenchSubject& subject, int nChannels, double dAudioSeconds, double dBudget)
{
    // The block whose shortest time over the runs is longest: what the effect itself needs at
    // its worst, with the disturbances that hit one run but not the others left out.
    const auto steady = std::max_element(subject.blockMinimum.begin(), subject.blockMinimum.end());
    const double dSteadyWorst = steady != subject.blockMinimum.end() ? *steady : 0.0;
    const long long nSteadyBlock = steady - subject.blockMinimum.begin();
    std::vector<double> cpuPerSecond;
    for (double dCpu : subject.runCpuSeconds)
        cpuPerSecond.push_back(std::max(dCpu, 0.0) / dAudioSeconds);
    const double dCpuPerSecond = median(cpuPerSecond);
    const double dWallPerSecond = median(subject.runWallSeconds) / dAudioSeconds;
    std::printf("%s (%zu x %d channels): %.3f ms CPU per second of audio (%.2f %% of real time; %.3f ms wall), "
                "worst block %.1f us (%.1f %% of its %.1f us, block %lld of run %d); per channel min %.3f ms, "
                "median %.3f ms; worst block over the runs' minima %.1f us (%.1f %%, block %lld)\n",
                subject.path.c_str(), subject.instances.size(), subject.nChannelsEach, dCpuPerSecond * 1e3,
                dCpuPerSecond * 100.0, dWallPerSecond * 1e3, subject.dWorstSeconds * 1e6,
                subject.dWorstSeconds / dBudget * 100.0, dBudget * 1e6, subject.nWorstBlock, subject.nWorstRun + 1,
                minimum(cpuPerSecond) / nChannels * 1e3, dCpuPerSecond / nChannels * 1e3, dSteadyWorst * 1e6,
                dSteadyWorst / dBudget * 100.0, nSteadyBlock);
}
}  // namespace

int runBench(const HostOptions& options)
{
    const int nChannels = options.nChannels;
    const int nBlock = options.nBlockSize;
    const int nRate = options.nSampleRate;
    const double dSeconds = options.dSeconds > 0.0 ? options.dSeconds : kDefaultBenchSeconds;
    const long long nBlocks = std::max(1ll, std::llround(dSeconds * nRate / nBlock));
    const long long nWarmUpBlocks = std::llround(std::min(kWarmUpSeconds, dSeconds) * nRate / nBlock);

    std::vector<std::unique_ptr<BenchSubject>> subjects;
    std::vector<int> instanceCounts;
    std::vector<std::string> paths = options.plugins;
    if (!options.peer.empty())
        paths.push_back(options.peer);
    for (size_t s = 0; s < paths.size(); ++s)
    {
        const bool bPeer = !options.peer.empty() && s + 1 == paths.size();
        auto pSubject = std::make_unique<BenchSubject>();
        pSubject->path = paths[s];
        pSubject->nChannelsEach = bPeer ? 1 : nChannels;
        pSubject->parameters = bPeer ? options.peerParameters : options.parameters;
        std::string error;
        if (!pSubject->loader.load(pSubject->path, error))
            return reportError(error);
        pSubject->blockMinimum.assign(static_cast<size_t>(nBlocks), 1e300);
        subjects.push_back(std::move(pSubject));
        instanceCounts.push_back(bPeer ? nChannels : 1);
    }

    const CpuClock cpuSeconds = options.bEditorOpen ? &threadCpuSeconds : &processCpuSeconds;
    const BlockTimes overhead = measurementOverhead(cpuSeconds);
    CIdledEditor editor;
    for (int run = 0; run < options.nRuns; ++run)
    {
        editor.stop();
        for (size_t s = 0; s < subjects.size(); ++s)
        {
            std::string error;
            if (!openInstances(*subjects[s], instanceCounts[s], nRate, nBlock, error))
                return reportError(error);
        }
        std::string error;
        BenchSubject& first = *subjects.front();
        if (options.bEditorOpen && !editor.start(*first.instances.front(), first.loader, error))
            return reportError(first.path + ": " + error);
        for (long long b = 0; b < nWarmUpBlocks; ++b)
            for (const std::unique_ptr<BenchSubject>& pSubject : subjects)
            {
                fillSubjectInputs(*pSubject, b, nChannels, nBlock);
                processSubject(*pSubject, nBlock, cpuSeconds);
            }
        for (const std::unique_ptr<BenchSubject>& pSubject : subjects)
        {
            pSubject->runCpuSeconds.push_back(0.0);
            pSubject->runWallSeconds.push_back(0.0);
        }
        for (long long b = 0; b < nBlocks; ++b)
            for (const std::unique_ptr<BenchSubject>& pSubject : subjects)
            {
                BenchSubject& subject = *pSubject;
                fillSubjectInputs(subject, b, nChannels, nBlock);
                const BlockTimes times = processSubject(subject, nBlock, cpuSeconds);
                const double dWall = std::max(times.dWallSeconds - overhead.dWallSeconds, 0.0);
                subject.runCpuSeconds.back() += times.dCpuSeconds - overhead.dCpuSeconds;
                subject.runWallSeconds.back() += dWall;
                double& dMinimum = subject.blockMinimum[static_cast<size_t>(b)];
                dMinimum = std::min(dMinimum, dWall);
                if (dWall > subject.dWorstSeconds)
                {
                    subject.dWorstSeconds = dWall;
                    subject.nWorstBlock = b;
                    subject.nWorstRun = run;
                }
            }
    }

    editor.stop();

    const double dAudioSeconds = static_cast<double>(nBlocks) * nBlock / nRate;
    const double dBudget = static_cast<double>(nBlock) / nRate;
    std::printf("%lld blocks of %d frames, %d channels at %d Hz (%.2f s of audio), %d run%s%s\n", nBlocks, nBlock,
                nChannels, nRate, dAudioSeconds, options.nRuns, options.nRuns == 1 ? "" : "s, interleaved",
                options.bEditorOpen ? "; the first effect's editor open, CPU time of the processing thread" : "");
    for (const std::unique_ptr<BenchSubject>& pSubject : subjects)
        printSubject(*pSubject, nChannels, dAudioSeconds, dBudget);
    if (subjects.size() > 1)
    {
        const BenchSubject& first = *subjects.front();
        for (size_t s = 1; s < subjects.size(); ++s)
        {
            const BenchSubject& other = *subjects[s];
            const double dMinOther = minimum(other.runCpuSeconds);
            const double dMedianOther = median(other.runCpuSeconds);
            std::printf("per channel, %s / %s: min %.2f, median %.2f\n", first.path.c_str(), other.path.c_str(),
                        dMinOther > 0.0 ? minimum(first.runCpuSeconds) / dMinOther : 0.0,
                        dMedianOther > 0.0 ? median(first.runCpuSeconds) / dMedianOther : 0.0);
        }
    }
    std::printf("memory: one instance of %s opened and resumed at %d channels adds %.2f MB to the resident set\n",
                subjects.front()->path.c_str(), subjects.front()->nChannelsEach,
                static_cast<double>(subjects.front()->nResidentBytes) / kBytesPerMegabyte);
    return kExitSuccess;
}
