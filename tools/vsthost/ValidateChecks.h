#pragma once
// The validate battery: check groups and what they share.

#include "tools/vsthost/CAudioBuffers.h"
#include "tools/vsthost/CCheckReport.h"
#include "tools/vsthost/CPluginInstance.h"
#include "tools/vsthost/CSampleStats.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The module under test; every check makes its own instances from it.
struct ValidateSetup
{
    CPluginLoader* pLoader = nullptr;
    std::string path;
    uint32_t nSeed = 1;
};

void runLifecycleChecks(ValidateSetup& setup, CCheckReport& report);
void runProcessChecks(ValidateSetup& setup, CCheckReport& report);
void runStateChecks(ValidateSetup& setup, CCheckReport& report);
void runThreadChecks(ValidateSetup& setup, CCheckReport& report);

// Deterministic pseudo-random numbers (xorshift32), one generator per check.
class CRandom
{
public:
    explicit CRandom(uint32_t seed) noexcept : m_nState(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() noexcept;
    float unit() noexcept;          // 0..1, both ends included
    int below(int count) noexcept;  // 0..count - 1; 0 when count < 1

private:
    uint32_t m_nState;
};

constexpr int kValidateRate = 44100;
constexpr int kValidateBlock = 512;

// A new instance, opened, with the sample rate and block size set; throws when the module
// makes no effect.
std::unique_ptr<CPluginInstance> startInstance(const ValidateSetup& setup, float rate, int blockSize);

// Buffers for the instance's declared channels (or more), of the given capacity.
CAudioBuffers makeBuffers(const CPluginInstance& instance, int capacity, bool inPlace = false, int channels = 0);

// Noise at -12 dBFS for the first three quarters of the frames, silence after, so that decaying
// tails are seen too.
AudioData makeTestSignal(int rate, int channels, long long frames, uint32_t seed);

// Runs the input through the effect in blocks whose sizes cycle through the pattern, and
// answers the statistics of every output the effect declares; outputs are marked unwritten
// before each block. beforeBlock(frame) runs before each block; the outputs are appended to
// pOutput when given.
CSampleStats processSignal(CPluginInstance& instance, CAudioBuffers& buffers, const AudioData& input,
                           const std::vector<int>& blockPattern, AudioData* pOutput = nullptr,
                           const std::function<void(long long)>& beforeBlock = {});

// Adds a failure naming what was processed when the output holds bad samples.
void expectClean(CCheckOutcome& outcome, const CSampleStats& stats, const std::string& what);

// Checks what the effect told the host: automation of existing parameters with normalised
// values, and as many edit ends as begins.
void expectValidHostRecords(CCheckOutcome& outcome, CPluginInstance& instance);

// Normalised values within 0..1 and finite.
bool isNormalised(float value) noexcept;
