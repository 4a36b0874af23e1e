// Parameter changes from a second thread while another thread processes audio.
#include "tools/vsthost/ValidateChecks.h"

#include <atomic>
#include <thread>

namespace
{
constexpr int kAudioBlock = 256;
constexpr long long kAudioFrames = 8192;
// A lower limit: the loop goes on past it until the audio thread has finished its first pass.
constexpr long long kMinChanges = 4000;
constexpr int kProgramChangeInterval = 64;

// The calling thread changes parameters and programs while a new thread processes. Both use the
// same instance without a lock here, which is the very situation under test; only the two flags
// pass between the threads.
void checkParallelParameters(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kAudioBlock);
    pInstance->resume();
    CAudioBuffers buffers = makeBuffers(*pInstance, kAudioBlock);
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kAudioFrames, setup.nSeed + 21);

    // The audio thread repeats the signal until the changes are done, so the two overlap.
    std::atomic<bool> bStop{false};
    std::atomic<bool> bAudioStarted{false};
    CSampleStats stats;
    std::thread audio([&] {
        do
        {
            // The buffers and the statistics belong to the audio thread until join. Each pass is
            // 32 blocks of 256 frames.
            stats.merge(processSignal(*pInstance, buffers, input, {kAudioBlock}));
            bAudioStarted.store(true);
        } while (!bStop.load());
    });

    CRandom random(setup.nSeed + 21);
    const int nParams = pInstance->numParams();
    const int nPrograms = pInstance->numPrograms();
    long long nChanges = 0;
    int nOutside = 0;
    while (nChanges < kMinChanges || !bAudioStarted.load())
    {
        if (nParams > 0)
        {
            const int nIndex = random.below(nParams);
            pInstance->setParameter(nIndex, random.unit());
            if (!isNormalised(pInstance->getParameter(nIndex)))
                ++nOutside;
            pInstance->parameterDisplay(nIndex);
        }
        // Switches the program on changes 63, 127 and so on, so at least 62 times in 4000. With a
        // single program there is nothing to switch to.
        if (nPrograms > 1 && nChanges % kProgramChangeInterval == kProgramChangeInterval - 1)
            pInstance->dispatch(effSetProgram, 0, random.below(nPrograms));
        // With neither parameters nor programs to change the loop would only spin, so it gives its
        // time to the audio thread.
        if (nParams < 1 && nPrograms < 2)
            std::this_thread::yield();
        ++nChanges;
    }
    bStop.store(true);
    // The statistics may be read only after join; before it the audio thread could still be
    // merging into them.
    audio.join();
    expectClean(outcome, stats, "audio thread output");
    expectValidHostRecords(outcome, *pInstance);
    if (nOutside)
        outcome.fail(std::to_string(nOutside) + " parameter reads outside 0..1");
    outcome.note(std::to_string(nChanges) + " changes");
}
}  // namespace

void runThreadChecks(ValidateSetup& setup, CCheckReport& report)
{
    report.run("parameter changes from a second thread",
               [&](CCheckOutcome& outcome) { checkParallelParameters(setup, outcome); });
}
