// Checks of processing: rates, block sizes, buffer layouts, automation and arrangements.
#include "tools/vsthost/ValidateChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000};
constexpr int kBlockSizes[] = {1, 2, 3, 7, 16, 31, 64, 100, 127, 256, 511, 512, 1000, 1024, 2047, 2048, 4096, 8192};
// A size runs for 8192 frames or four blocks, whichever is longer: size 1 gets 8192 blocks, size
// 4096 gets 16384 frames.
constexpr long long kMinBlockRunFrames = 8192;
constexpr int kBlocksPerSizeRun = 4;
constexpr double kRateRunSeconds = 0.25;
constexpr int kAutomationBlock = 32;
constexpr long long kAutomationFrames = 44100;
constexpr int kMaxArrangementChannels = 6;
constexpr long long kLayoutFrames = 16384;
constexpr double kLongBlockTolerance = 1e-5;

// At every rate the defaults first, then random settings, which reach parts of the effect that
// the defaults leave off (and settings that suit one rate but not another).
void checkRate(const ValidateSetup& setup, CCheckOutcome& outcome, int rate)
{
    const auto pInstance = startInstance(setup, static_cast<float>(rate), kValidateBlock);
    pInstance->resume();
    CAudioBuffers buffers = makeBuffers(*pInstance, kValidateBlock);
    // The tested time is the same at every rate, so the frame count follows it: 2000 frames at
    // 8000 Hz, 48000 at 192000 Hz. Adding the rate to the seed gives each rate its own repeatable
    // signal.
    const AudioData input = makeTestSignal(rate, buffers.numInputs(), std::llround(rate * kRateRunSeconds),
                                           setup.nSeed + static_cast<uint32_t>(rate));
    expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}), "defaults");
    CRandom random(setup.nSeed + static_cast<uint32_t>(rate));
    // The instance stays resumed and keeps what the first pass left in it, so this also covers
    // settings that jump between two stretches of audio.
    for (int i = 0; i < pInstance->numParams(); ++i)
        pInstance->setParameter(i, random.unit());
    expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}), "random settings");
}

// Each size gets a fresh instance that was told exactly that size, so announced and delivered
// blocks agree here; runAgainstAnnouncedSize covers the cases where they do not.
void checkBlockSizes(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    for (const int nSize : kBlockSizes)
    {
        const auto pInstance = startInstance(setup, kValidateRate, nSize);
        pInstance->resume();
        CAudioBuffers buffers = makeBuffers(*pInstance, nSize);
        const long long nFrames =
            std::max<long long>(kMinBlockRunFrames, static_cast<long long>(nSize) * kBlocksPerSizeRun);
        const AudioData input =
            makeTestSignal(kValidateRate, buffers.numInputs(), nFrames, setup.nSeed + static_cast<uint32_t>(nSize));
        expectClean(outcome, processSignal(*pInstance, buffers, input, {nSize}), "blocks of " + std::to_string(nSize));
    }
}

// Blocks against the announced size: shorter ones of odd sizes, or longer ones, with the same
// random settings every time. Answers the output.
AudioData runAgainstAnnouncedSize(const ValidateSetup& setup, CCheckOutcome& outcome, const std::vector<int>& pattern,
                                  const std::string& what)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    // The seed offset is the same for settings and signal in every call, so two calls differ only
    // in their block pattern. checkLongerBlocks compares outputs sample by sample and depends on
    // that.
    CRandom random(setup.nSeed + 3);
    for (int i = 0; i < pInstance->numParams(); ++i)
        pInstance->setParameter(i, random.unit());
    pInstance->resume();
    // The buffers must hold the longest block of the pattern, not the announced 512: {512, 1024,
    // 513, 4096} needs 4096. The pattern must not be empty, since the result of max_element is
    // dereferenced.
    const int nCapacity = *std::max_element(pattern.begin(), pattern.end());
    CAudioBuffers buffers = makeBuffers(*pInstance, nCapacity);
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kLayoutFrames, setup.nSeed + 3);
    AudioData output;
    // One empty channel per declared output, for processSignal to append to.
    output.channels.assign(static_cast<size_t>(pInstance->numOutputs()), {});
    expectClean(outcome, processSignal(*pInstance, buffers, input, pattern, &output), what);
    return output;
}

// The same audio in blocks of at most the announced size, cut where the pattern's longer blocks
// end, as a host that kept to its size would send it.
std::vector<int> announcedPieces(const std::vector<int>& pattern)
{
    std::vector<int> pieces;
    for (int nSize : pattern)
    {
        // The comparison is strict so that an exact multiple ends in a full piece and not in an
        // empty block: 1024 gives 512 and 512, 513 gives 512 and 1. The single frame is kept as
        // its own piece, so the next block starts at the same frame in both runs.
        for (; nSize > kValidateBlock; nSize -= kValidateBlock)
            pieces.push_back(kValidateBlock);
        pieces.push_back(nSize);
    }
    return pieces;
}

// Plays the same signal through a new instance at its default settings, so that between calls only
// the buffer layout changes.
AudioData runLayout(const ValidateSetup& setup, CCheckOutcome& outcome, bool inPlace, const std::string& what)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    pInstance->resume();
    CAudioBuffers buffers = makeBuffers(*pInstance, kValidateBlock, inPlace);
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kLayoutFrames, setup.nSeed + 4);
    AudioData output;
    output.channels.assign(static_cast<size_t>(pInstance->numOutputs()), {});
    expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}, &output), what);
    return output;
}

// "" when equal, else where the first sample differs.
std::string firstDifference(const AudioData& first, const AudioData& second)
{
    // Channels are searched one after the other, so the place reported is the first in the lowest
    // differing channel, not the earliest frame over all of them.
    for (size_t c = 0; c < first.channels.size() && c < second.channels.size(); ++c)
    {
        const auto& a = first.channels[c];
        const auto& b = second.channels[c];
        // Samples are compared with ==: 0 and -0 match, while a NaN differs even from the same
        // NaN. Two equal runs that hold a NaN therefore count as different, after expectClean has
        // already reported it.
        const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        if (mismatch.first != a.end())
            return "channel " + std::to_string(c) + " frame " + std::to_string(mismatch.first - a.begin()) + ": " +
                   std::to_string(*mismatch.first) + " and " + std::to_string(*mismatch.second);
    }
    return {};
}

// The largest difference between two outputs' samples.
double largestDifference(const AudioData& first, const AudioData& second)
{
    double largest = 0.0;
    for (size_t c = 0; c < first.channels.size() && c < second.channels.size(); ++c)
        for (size_t i = 0; i < first.channels[c].size() && i < second.channels[c].size(); ++i)
            largest = std::max(largest, std::fabs(double(first.channels[c][i]) - double(second.channels[c][i])));
    return largest;
}

// Longer blocks than announced must give the output of the same audio in announced pieces, up to
// the rounding of an effect that cuts blocks its own way (-100 dB); whether they are identical is
// noted.
void checkLongerBlocks(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    // One block of the announced size, one exact multiple, one a single frame over and one eight
    // times as long.
    const std::vector<int> pattern = {512, 1024, 513, 4096};
    const AudioData longer = runAgainstAnnouncedSize(setup, outcome, pattern, "longer blocks");
    const AudioData pieces = runAgainstAnnouncedSize(setup, outcome, announcedPieces(pattern), "announced pieces");
    const AudioData again = runAgainstAnnouncedSize(setup, outcome, announcedPieces(pattern), "announced pieces again");
    // An effect that does not repeat itself, for instance one with free-running noise, gives no
    // reference to compare with. That is noted and not failed.
    if (!firstDifference(pieces, again).empty())
    {
        outcome.note("two equal runs differ, so longer blocks were not compared");
        return;
    }
    const double largest = largestDifference(longer, pieces);
    // The largest difference decides, but the message gives the first one, which may be smaller
    // than the tolerance. A largest difference of 3e-6 passes and is noted as "within 3.0e-06 of
    // announced pieces".
    if (largest > kLongBlockTolerance)
        outcome.fail("longer blocks differ from the same audio in announced pieces, first at " +
                     firstDifference(longer, pieces));
    else if (largest > 0.0)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1e", largest);
        outcome.note(std::string("within ") + text + " of announced pieces");
    }
    else
        outcome.note("identical to announced pieces");
}

// Runs the separate layout twice to learn whether the effect repeats itself, and only then holds
// the in-place output against it. An effect that writes an output before it has read the input
// sharing that memory shows up as a difference.
void checkBufferLayouts(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const AudioData separate = runLayout(setup, outcome, false, "separate buffers");
    const AudioData again = runLayout(setup, outcome, false, "separate buffers, second run");
    const AudioData inPlace = runLayout(setup, outcome, true, "same buffers");
    if (!firstDifference(separate, again).empty())
    {
        outcome.note("two equal runs differ, so in-place output was not compared");
        return;
    }
    // No tolerance here, unlike for longer blocks: the block sizes are the same in both runs, so
    // the samples must be equal.
    const std::string difference = firstDifference(separate, inPlace);
    if (!difference.empty())
        outcome.fail("in-place output differs from separate buffers at " + difference);
}

void checkAutomation(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    pInstance->resume();
    CAudioBuffers buffers = makeBuffers(*pInstance, kAutomationBlock);
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kAutomationFrames, setup.nSeed + 5);
    CRandom random(setup.nSeed + 5);
    const int nParams = pInstance->numParams();
    int nOutside = 0;
    // The callback sets one random parameter before each block, about 1380 times over the 44100
    // frames, while the effect stays resumed and was told blocks of 512.
    const CSampleStats stats = processSignal(*pInstance, buffers, input, {kAutomationBlock}, nullptr, [&](long long) {
        // below(0) answers 0, an index that an effect without parameters does not have. The audio
        // still runs in that case.
        if (nParams < 1)
            return;
        const int nIndex = random.below(nParams);
        pInstance->setParameter(nIndex, random.unit());
        // The value read back need not be the one set, as an effect may round it to steps; it only
        // has to lie within 0..1. Misses are counted so that they make one failure and not
        // hundreds.
        if (!isNormalised(pInstance->getParameter(nIndex)))
            ++nOutside;
    });
    expectClean(outcome, stats, "automated blocks of 32");
    // Looked at after the run, when the records include what the effect sent while it was being
    // automated.
    expectValidHostRecords(outcome, *pInstance);
    if (nOutside)
        outcome.fail(std::to_string(nOutside) + " parameter reads outside 0..1 after a set");
}

// A host that widens the arrangement while the effect runs still gets every output written.
void checkArrangementGrownWhileResumed(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    // Bounded by the narrower side: a stereo effect is grown once, to 2 channels, and one with a
    // single input or output skips the loop and processes nothing.
    const int nMax = std::min({pInstance->numInputs(), pInstance->numOutputs(), kMaxArrangementChannels});
    pInstance->setSpeakerArrangement(1, 1);
    pInstance->resume();
    // Made once for all declared channels, so only the arrangement changes between rounds, without
    // a suspend.
    CAudioBuffers buffers = makeBuffers(*pInstance, kValidateBlock);
    for (int n = 2; n <= nMax; ++n)
    {
        // The answer is ignored because the effect may refuse. Either way each declared output
        // must be written, or its samples count as unwritten.
        pInstance->setSpeakerArrangement(n, n);
        const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kMinBlockRunFrames,
                                               setup.nSeed + 8 + static_cast<uint32_t>(n));
        expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}),
                    "grown to " + std::to_string(n) + " channels");
    }
}

void checkArrangements(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    std::string accepted;
    for (int n = 1; n <= kMaxArrangementChannels; ++n)
    {
        const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
        // A refusal is no failure here; the sizes taken are only listed in the note, such as
        // "accepted channels: 1 2".
        if (pInstance->setSpeakerArrangement(n, n))
            accepted += (accepted.empty() ? "" : " ") + std::to_string(n);
        pInstance->resume();
        // Passing n asks for at least that many channels, so an effect that declares two but is
        // offered six still gets buffers for all six.
        CAudioBuffers buffers = makeBuffers(*pInstance, kValidateBlock, false, n);
        const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kMinBlockRunFrames, setup.nSeed + 6);
        expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}),
                    std::to_string(n) + "-channel arrangement");
    }
    outcome.note("accepted channels: " + (accepted.empty() ? std::string("none") : accepted));
}

// More channels than the effect declares on either side must be refused.
void checkMismatchedArrangement(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    // One more than declared on both sides: a stereo effect is offered 3 in and 3 out.
    const int nIn = pInstance->numInputs() + 1;
    const int nOut = pInstance->numOutputs() + 1;
    if (pInstance->setSpeakerArrangement(nIn, nOut))
        outcome.fail("accepted " + std::to_string(nIn) + " in and " + std::to_string(nOut) + " out");
    // Processing goes on whatever the answer was, to see that the offer left the instance able to
    // fill its declared outputs.
    pInstance->resume();
    CAudioBuffers buffers = makeBuffers(*pInstance, kValidateBlock);
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kMinBlockRunFrames, setup.nSeed + 7);
    expectClean(outcome, processSignal(*pInstance, buffers, input, {kValidateBlock}), "processing after the refusal");
}
}  // namespace

void runProcessChecks(ValidateSetup& setup, CCheckReport& report)
{
    // Each rate is a check of its own, so the report names the one that failed; the block sizes
    // share a check and name the size in the failure text.
    for (const int nRate : kRates)
        report.run("process at " + std::to_string(nRate) + " Hz",
                   [&](CCheckOutcome& outcome) { checkRate(setup, outcome, nRate); });
    report.run("block sizes 1 to 8192", [&](CCheckOutcome& outcome) { checkBlockSizes(setup, outcome); });
    report.run("blocks shorter than announced", [&](CCheckOutcome& outcome) {
        // No entry exceeds the announced 512, and the sum of 1420 is no multiple of it, so blocks
        // start at shifting offsets as the pattern repeats. Only the statistics matter here; the
        // returned output is dropped.
        runAgainstAnnouncedSize(setup, outcome, {512, 100, 1, 511, 37, 256, 3}, "shorter blocks");
    });
    report.run("blocks longer than announced", [&](CCheckOutcome& outcome) { checkLongerBlocks(setup, outcome); });
    report.run("separate and in-place buffers", [&](CCheckOutcome& outcome) { checkBufferLayouts(setup, outcome); });
    report.run("random automation in 32-sample blocks",
               [&](CCheckOutcome& outcome) { checkAutomation(setup, outcome); });
    report.run("speaker arrangements of 1 to 6 channels",
               [&](CCheckOutcome& outcome) { checkArrangements(setup, outcome); });
    report.run("speaker arrangement grown while resumed",
               [&](CCheckOutcome& outcome) { checkArrangementGrownWhileResumed(setup, outcome); });
    report.run("mismatched speaker arrangement refused",
               [&](CCheckOutcome& outcome) { checkMismatchedArrangement(setup, outcome); });
}
