// Checks of state: chunk round trips, parameter fuzz and chunk fuzz.
#include "tools/vsthost/CChunkCompare.h"
#include "tools/vsthost/ValidateChecks.h"

#include <cmath>

namespace
{
// Near 1 neighbouring floats lie about 6e-8 apart, so this leaves room for some rounding steps but
// not for a real change of value.
constexpr float kValueTolerance = 1e-6f;
constexpr int kParameterFuzzRounds = 64;
constexpr int kChunkFuzzRounds = 48;
constexpr size_t kMaxFuzzChunk = 1 << 20;
// makeTestSignal fills three quarters with noise, so this gives 6144 frames of noise and then 2048
// of silence.
constexpr long long kRecoveryFrames = 8192;
// 300 nines come to about 1e300: a double still holds that, a float does not.
constexpr int kLongTextLength = 300;
constexpr long long kChunkProbeFrames = 2048;
// Louder than this (+60 dBFS) after a chunk is a fault, not an effect's sound.
constexpr float kHugeLevel = 1000.0f;

// Returns what the effect reads back, not what was sent, since the two may differ. Each value is
// read straight after it is set, before the later parameters change.
std::vector<float> randomizeParameters(CPluginInstance& instance, CRandom& random)
{
    std::vector<float> values;
    for (int i = 0; i < instance.numParams(); ++i)
    {
        instance.setParameter(i, random.unit());
        values.push_back(instance.getParameter(i));
    }
    return values;
}

std::vector<float> readParameters(CPluginInstance& instance)
{
    std::vector<float> values;
    for (int i = 0; i < instance.numParams(); ++i)
        values.push_back(instance.getParameter(i));
    return values;
}

void compareValues(CCheckOutcome& outcome, const std::vector<float>& expected, const std::vector<float>& actual,
                   const std::string& what)
{
    // The test is written as not within tolerance, so a NaN on either side counts as a difference,
    // because every ordered comparison with NaN is false. Pairing stops at the end of the shorter
    // vector.
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        if (!(std::fabs(expected[i] - actual[i]) <= kValueTolerance))
            outcome.fail(what + ": parameter " + std::to_string(i) + " is " + std::to_string(actual[i]) + ", was " +
                         std::to_string(expected[i]));
}

// The values an effect reads after taking a chunk: the reference for every comparison, since an
// effect may quantise a value only when it stores it.
std::vector<float> restoreAndRead(CPluginInstance& instance, const std::vector<unsigned char>& chunk, bool preset)
{
    instance.setChunk(chunk, preset);
    return readParameters(instance);
}

// Restores one chunk three times: over the values it was taken from, over other random values and
// into a new instance. The values read after the first restore are the reference for the other
// two. An effect without chunks gets a note; an empty chunk is a failure.
void checkRoundTrip(const ValidateSetup& setup, CCheckOutcome& outcome, bool preset)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    if (!pInstance->hasChunks())
        return outcome.note("the effect keeps no chunks");
    CRandom random(setup.nSeed + (preset ? 11u : 12u));
    const std::vector<float> set = randomizeParameters(*pInstance, random);
    const std::vector<unsigned char> chunk = pInstance->getChunk(preset);
    if (chunk.empty())
        return outcome.fail("the effect gave no chunk");
    const std::vector<float> restored = restoreAndRead(*pInstance, chunk, preset);
    int nChanged = 0;
    // Coarser storage is no failure, so it is only counted: 0.503 that comes back as 0.5 adds one
    // to the note.
    for (size_t i = 0; i < set.size(); ++i)
        nChanged += std::fabs(set[i] - restored[i]) > kValueTolerance ? 1 : 0;
    if (nChanged)
        outcome.note(std::to_string(nChanged) + " values came back quantised");

    // Without new values in between, an effect that ignores setChunk would still hold the right
    // ones and pass.
    randomizeParameters(*pInstance, random);
    compareValues(outcome, restored, restoreAndRead(*pInstance, chunk, preset), "after other values");
    const std::vector<unsigned char> again = pInstance->getChunk(preset);
    const std::string difference =
        CChunkCompare::describeDifference(chunk.data(), chunk.size(), again.data(), again.size());
    if (!difference.empty())
        outcome.fail("chunk after restoring differs: " + difference);

    // The first instance could still hold state that the chunk lacks; a new one has nothing but
    // the chunk to go by.
    const auto pFresh = startInstance(setup, kValidateRate, kValidateBlock);
    compareValues(outcome, restored, restoreAndRead(*pFresh, chunk, preset), "in a new instance");
    outcome.note(std::to_string(chunk.size()) + " bytes");
}

std::vector<std::string> fuzzTexts(CRandom& random)
{
    std::vector<std::string> texts = {"",
                                      "0",
                                      "1",
                                      "0.5",
                                      "-1",
                                      "2",
                                      "1e30",
                                      "-1e30",
                                      "nan",
                                      "inf",
                                      "-inf",
                                      "abc",
                                      "1,5",
                                      "On",
                                      "off",
                                      "  7 ",
                                      std::string(kLongTextLength, '9')};
    std::string printable;
    std::string binary;
    for (int i = 0; i < 40; ++i)
    {
        // 32 plus 0..94 stays within printable ASCII, 32 to 126. The binary text takes 1..255, as
        // a zero byte would end a C string early.
        printable += static_cast<char>(' ' + random.below(95));
        binary += static_cast<char>(1 + random.below(255));
    }
    texts.push_back(printable);
    texts.push_back(binary);
    return texts;
}

// Sets each parameter by number and then by text, and after each attempt it must read in 0..1. The
// signal at the end runs with the values that the last text left.
void checkParameterFuzz(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    CRandom random(setup.nSeed + 13);
    const std::vector<std::string> texts = fuzzTexts(random);
    for (int i = 0; i < pInstance->numParams(); ++i)
    {
        const std::string what = "parameter " + std::to_string(i);
        for (int round = 0; round < kParameterFuzzRounds; ++round)
        {
            // The two ends get fixed rounds, because random draws would hardly ever hit exactly 0
            // or 1.
            const float fValue = round == 0 ? 0.0f : round == 1 ? 1.0f : random.unit();
            pInstance->setParameter(i, fValue);
            const float fRead = pInstance->getParameter(i);
            if (!isNormalised(fRead))
                outcome.fail(what + " set to " + std::to_string(fValue) + " reads " + std::to_string(fRead));
            if (!pInstance->parameterDisplay(i).bTerminated)
                outcome.fail(what + " display is not terminated");
        }
        for (const std::string& text : texts)
        {
            // Whether the effect accepts the text does not matter; only the value it holds
            // afterwards is judged.
            pInstance->string2parameter(i, text);
            const float fRead = pInstance->getParameter(i);
            if (!isNormalised(fRead))
                outcome.fail(what + " from the text \"" + text.substr(0, 16) + "\" reads " + std::to_string(fRead));
        }
    }
    pInstance->resume();
    CAudioBuffers buffers = makeBuffers(*pInstance, kValidateBlock);
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kRecoveryFrames, setup.nSeed + 13);
    expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}), "processing after the fuzz");
    expectValidHostRecords(outcome, *pInstance);
}

std::vector<unsigned char> randomBytes(CRandom& random, size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(random.next() >> 24);
    return bytes;
}

// Random sizes around the real ones and random bytes through effSetChunk, each followed by a
// short signal: every parameter must still read in 0..1 and the output stay finite and below
// +60 dBFS; then the saved state must come back and process cleanly.
void checkChunkFuzz(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    if (!pInstance->hasChunks())
        return outcome.note("the effect keeps no chunks");
    CRandom random(setup.nSeed + 14);
    randomizeParameters(*pInstance, random);
    const std::vector<unsigned char> bank = pInstance->getChunk(false);
    const std::vector<unsigned char> preset = pInstance->getChunk(true);
    // Reading after a restore gives values already rounded the way the chunk stores them, so the
    // comparison at the end does not report that rounding as a loss.
    const std::vector<float> saved = restoreAndRead(*pInstance, bank, false);
    pInstance->resume();
    CAudioBuffers buffers = makeBuffers(*pInstance, kValidateBlock);
    const AudioData probe = makeTestSignal(kValidateRate, buffers.numInputs(), kChunkProbeFrames, setup.nSeed + 15);
    int nGarbageValues = 0;
    int nBadOutputs = 0;
    // One instance goes through all rounds without a restart, so bad output may come from several
    // chunks together.
    for (int round = 0; round < kChunkFuzzRounds; ++round)
    {
        const bool bPreset = round % 2 == 1;
        const size_t real = bPreset ? preset.size() : bank.size();
        // With a real size of 100 the choices are 0, 1, 3, 4, 99, 100, 100, 101, 200 and a random
        // one below 1048576; 100 stands twice and so is twice as likely. For a real size of 0 the
        // test keeps real - 1 from wrapping to a huge number.
        const size_t sizes[] = {
            0,    1,    3,        4,        real ? real - 1 : 0,
            real, real, real + 1, 2 * real, static_cast<size_t>(random.below(static_cast<int>(kMaxFuzzChunk)))};
        const size_t size = sizes[static_cast<size_t>(random.below(static_cast<int>(std::size(sizes))))];
        pInstance->setChunk(randomBytes(random, size), bPreset);
        for (const float fValue : readParameters(*pInstance))
            if (!isNormalised(fValue))
                ++nGarbageValues;
        const CSampleStats stats = processSignal(*pInstance, buffers, probe, {kValidateBlock});
        if (!stats.clean() || stats.peak() > kHugeLevel)
        {
            // Only the first bad output is described in full; the total follows after the loop
            // when there is more than one.
            if (nBadOutputs++ == 0)
                outcome.fail("after a random chunk of " + std::to_string(size) + " bytes the output holds " +
                             (stats.clean() ? "a peak of " + std::to_string(stats.peak()) : stats.describeFaults()));
        }
    }
    if (nGarbageValues)
        outcome.fail(std::to_string(nGarbageValues) + " parameter reads outside 0..1 after random chunks");
    if (nBadOutputs > 1)
        outcome.fail(std::to_string(nBadOutputs) + " of " + std::to_string(kChunkFuzzRounds) +
                     " random chunks gave bad output");
    // A good bank must undo whatever the random chunks left behind, back to the values read before
    // the fuzz.
    compareValues(outcome, saved, restoreAndRead(*pInstance, bank, false), "after restoring the saved bank");
    pInstance->resume();
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kRecoveryFrames, setup.nSeed + 14);
    expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}), "processing after the fuzz");
}
}  // namespace

// Each check starts its own instance, so none sees parameter values or damage left by another.
void runStateChecks(ValidateSetup& setup, CCheckReport& report)
{
    report.run("state round trip, bank", [&](CCheckOutcome& outcome) { checkRoundTrip(setup, outcome, false); });
    report.run("state round trip, preset", [&](CCheckOutcome& outcome) { checkRoundTrip(setup, outcome, true); });
    report.run("parameter fuzz", [&](CCheckOutcome& outcome) { checkParameterFuzz(setup, outcome); });
    report.run("chunk fuzz", [&](CCheckOutcome& outcome) { checkChunkFuzz(setup, outcome); });
}
