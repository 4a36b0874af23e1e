/*
 * Groundwork for checks that run a plug-in: seeded random numbers, a configured instance with
 * buffers to match, a noise signal, and a loop that feeds such a signal through in blocks while
 * gathering statistics on the output. The instance comes first, as makeBuffers takes its channel
 * counts from it and processSignal needs both. Findings go into a CCheckOutcome as failures or
 * notes, whereas an instance that cannot be created ends in an exception.
 */
#include "tools/vsthost/CDemoSignal.h"
#include "tools/vsthost/ValidateChecks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
constexpr float kTestNoiseLevel = 0.25f;
}

// Xorshift: each step works on the result of the one before, so their order fixes the sequence. A
// state of 0 would stay 0 for good.
uint32_t CRandom::next() noexcept
{
    m_nState ^= m_nState << 13;
    m_nState ^= m_nState >> 17;
    m_nState ^= m_nState << 5;
    return m_nState;
}

float CRandom::unit() noexcept
{
    // The division is done in double because float cannot hold every 32-bit value. The divisor is
    // 2^32 - 1, so the largest draw gives exactly 1.0.
    return static_cast<float>(static_cast<double>(next()) / 4294967295.0);
}

int CRandom::below(int count) noexcept
{
    // A count below 1 gives 0 without a draw, which avoids a modulo by zero and leaves the
    // sequence where it was.
    return count < 1 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(count));
}

std::unique_ptr<CPluginInstance> startInstance(const ValidateSetup& setup, float rate, int blockSize)
{
    auto pInstance = std::make_unique<CPluginInstance>();
    std::string error;
    if (!pInstance->create(*setup.pLoader, error))
        throw std::runtime_error(error);
    pInstance->openAndConfigure(rate, blockSize);
    return pInstance;
}

CAudioBuffers makeBuffers(const CPluginInstance& instance, int capacity, bool inPlace, int channels)
{
    return CAudioBuffers(std::max(instance.numInputs(), channels), std::max(instance.numOutputs(), channels), capacity,
                         inPlace);
}

AudioData makeTestSignal(int rate, int channels, long long frames, uint32_t seed)
{
    AudioData audio;
    audio.nSampleRate = rate;
    audio.channels.assign(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), 0.0f));
    // The last quarter keeps the zeros assigned above: 1000 frames give 750 of noise, then 250 of
    // silence.
    const long long nSound = frames * 3 / 4;
    for (int c = 0; c < channels; ++c)
        CDemoSignal::fillNoise(audio.channels[static_cast<size_t>(c)].data(), nSound,
                               seed + static_cast<uint32_t>(c) * 7919u, kTestNoiseLevel);
    return audio;
}

CSampleStats processSignal(CPluginInstance& instance, CAudioBuffers& buffers, const AudioData& input,
                           const std::vector<int>& blockPattern, AudioData* pOutput,
                           const std::function<void(long long)>& beforeBlock)
{
    CSampleStats stats;
    // Buffers beyond the instance's own outputs are left out, since the plug-in need not write
    // them and they could still hold the mark.
    const int nChecked = std::min(instance.numOutputs(), buffers.numOutputs());
    size_t nextSize = 0;
    for (long long start = 0; start < input.numFrames();)
    {
        // The pattern is repeated as needed and the last pass cut short: {64, 1, 300} over 400
        // frames runs 64, 1, 300 and 35. It must not be empty, and its sizes must be positive and
        // fit the buffers' capacity.
        const int nSize = blockPattern[nextSize++ % blockPattern.size()];
        const int nPass = static_cast<int>(std::min<long long>(nSize, input.numFrames() - start));
        if (beforeBlock)
            beforeBlock(start);
        // Marked first: in place, the inputs then overwrite the mark.
        buffers.fillOutputs(CSampleStats::kUnwritten);
        buffers.fillInputs(input, start, nPass);
        instance.processReplacing(buffers.inputs(), buffers.outputs(), nPass);
        for (int c = 0; c < nChecked; ++c)
            stats.add(buffers.outputs()[c], nPass);
        if (pOutput)
            buffers.appendOutputs(*pOutput, nPass);
        start += nPass;
    }
    return stats;
}

void expectClean(CCheckOutcome& outcome, const CSampleStats& stats, const std::string& what)
{
    if (!stats.clean())
        outcome.fail(what + ": " + stats.describeFaults());
}

void expectValidHostRecords(CCheckOutcome& outcome, CPluginInstance& instance)
{
    const std::vector<AutomationRecord> records = instance.host().automation();
    int nBad = 0;
    for (const AutomationRecord& record : records)
        if (record.nIndex < 0 || record.nIndex >= instance.numParams() || !isNormalised(record.fValue))
            ++nBad;
    if (nBad)
        outcome.fail(std::to_string(nBad) + " automation messages name no parameter or carry a value outside 0..1");
    if (!records.empty())
        outcome.note(std::to_string(records.size()) + " automation messages sent to the host");
    // Begins and ends are compared by total, not per parameter.
    const int nBegins = instance.host().numBeginEdits();
    const int nEnds = instance.host().numEndEdits();
    if (nBegins != nEnds)
        outcome.fail(std::to_string(nBegins) + " edit begins against " + std::to_string(nEnds) + " ends");
}

bool isNormalised(float value) noexcept
{
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}
