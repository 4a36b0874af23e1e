// Checks of creation, identity, programs and requests that come out of order.
#include "tools/vsthost/ValidateChecks.h"

#include <algorithm>

namespace
{
// Exercises an effect outside of steady processing: creation and closing, the facts it declares,
// its programs, and calls made early, twice or with unknown opcodes. Checks make their own
// instances from the shared loader, so no effect state passes from one to the next. Many judge an
// odd call by its aftermath: they make the call, ignore its answer, and then run a short signal
// that must come out clean. Hard violations become failures, while oddities a host can live with
// become notes. The order of registration matters at the start, where cold, warm and reloaded
// module follow one another.
constexpr int kMaxSaneChannels = 64;
constexpr int kMaxSaneCount = 100000;
// Limits the time spent on large banks: of 300 programs, the first 256 are selected and checked.
constexpr int kMaxProgramsChecked = 256;
constexpr int kWarmInstances = 3;
constexpr long long kShortRunFrames = 8192;
// Sent one after another to the same instance, so the run that follows judges their combined
// effect.
constexpr VstInt32 kUnknownOpcodes[] = {-1, 80, 81, 99, 1000, 1024, 1025, 1026, 0x7FFFFFFF};

// Creates, opens and closes instances; answers the first error.
void openAndClose(const ValidateSetup& setup, CCheckOutcome& outcome, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Scoped to the loop body, so an instance is gone before the next one is created. It is
        // opened and destroyed without ever being resumed.
        CPluginInstance instance;
        std::string error;
        if (!instance.create(*setup.pLoader, error))
        {
            outcome.fail(error);
            return;
        }
        instance.open();
        instance.destroy();
    }
}

// A missing terminator is a failure, since reading such a text as a C string would run past the
// buffer. A text that is terminated but too long just raises the caller's counter, which gathers
// over many calls into a single note.
void checkText(CCheckOutcome& outcome, const EffectText& text, const std::string& what, int& nOverLimit)
{
    if (!text.bTerminated)
        outcome.fail(what + " is not terminated within " + std::to_string(CPluginInstance::kTextBufferSize) + " bytes");
    else if (!text.bWithinLimit)
        ++nOverLimit;
}

void checkIdentity(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    const AEffect& effect = *pInstance->effect();
    // The limits are inclusive: 64 channels pass and 65 fail. Zero inputs are accepted too, as for
    // an effect that only generates sound.
    if (effect.numInputs < 0 || effect.numInputs > kMaxSaneChannels || effect.numOutputs < 0 ||
        effect.numOutputs > kMaxSaneChannels)
        outcome.fail("channel counts " + std::to_string(effect.numInputs) + "/" + std::to_string(effect.numOutputs));
    if (effect.numParams < 0 || effect.numParams > kMaxSaneCount || effect.numPrograms < 0 ||
        effect.numPrograms > kMaxSaneCount)
        outcome.fail("counts of parameters " + std::to_string(effect.numParams) + " and programs " +
                     std::to_string(effect.numPrograms));
    if (!effect.setParameter || !effect.getParameter)
        outcome.fail("no parameter functions in the record");
    // Both the announced ability and the function pointer are required, because a host that trusts
    // the first will call through the second.
    if (!pInstance->canReplace() || !effect.processReplacing)
        outcome.fail("no replacing processing");
    if (effect.uniqueID == 0)
        outcome.note("unique id is 0");
    if (effect.initialDelay < 0)
        outcome.fail("negative latency " + std::to_string(effect.initialDelay));
    int nOverLimit = 0;
    checkText(outcome, pInstance->text(effGetEffectName, 0, kVstMaxEffectNameLen), "effect name", nOverLimit);
    checkText(outcome, pInstance->text(effGetVendorString, 0, kVstMaxVendorStrLen), "vendor", nOverLimit);
    checkText(outcome, pInstance->text(effGetProductString, 0, kVstMaxProductStrLen), "product", nOverLimit);
    if (nOverLimit)
        outcome.note(std::to_string(nOverLimit) + " identity texts longer than the interface's limits");
    const VstIntPtr version = pInstance->dispatch(effGetVstVersion);
    outcome.note("VST version " + std::to_string(version));
    outcome.note(std::to_string(effect.numInputs) + " in, " + std::to_string(effect.numOutputs) + " out, " +
                 std::to_string(effect.numParams) + " parameters, " + std::to_string(effect.numPrograms) + " programs");
}

// Reads the texts and values of a new instance before any parameter is set, so the range test
// applies to the effect's own defaults.
void checkParameterTexts(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    int nOverLimit = 0;
    for (int i = 0; i < pInstance->numParams(); ++i)
    {
        const std::string what = "parameter " + std::to_string(i);
        checkText(outcome, pInstance->parameterName(i), what + " name", nOverLimit);
        checkText(outcome, pInstance->parameterLabel(i), what + " label", nOverLimit);
        checkText(outcome, pInstance->parameterDisplay(i), what + " display", nOverLimit);
        if (!isNormalised(pInstance->getParameter(i)))
            outcome.fail(what + " starts at " + std::to_string(pInstance->getParameter(i)));
    }
    // The limit counts the terminating zero, hence one less for the characters that fit.
    if (nOverLimit)
        outcome.note(std::to_string(nOverLimit) + " texts longer than " + std::to_string(kVstMaxParamStrLen - 1) +
                     " characters");
}

// Selects programs in turn and reads each selection back, then tries indices outside the bank.
// Renaming comes after the name checks of the same program, so these see the name the effect
// supplied.
void checkPrograms(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    const int nPrograms = std::min(pInstance->numPrograms(), kMaxProgramsChecked);
    int nOverLimit = 0;
    int nRenamed = 0;
    for (int p = 0; p < nPrograms; ++p)
    {
        const std::string what = "program " + std::to_string(p);
        pInstance->dispatch(effSetProgram, 0, p);
        const VstIntPtr current = pInstance->dispatch(effGetProgram);
        if (current != p)
            outcome.fail("selecting " + what + " left program " + std::to_string(current));
        checkText(outcome, pInstance->text(effGetProgramName, 0, kVstMaxProgNameLen), what + " name", nOverLimit);
        checkText(outcome, pInstance->programNameIndexed(p), what + " indexed name", nOverLimit);
        // The array has the interface's full name length and the initialiser fills the rest with
        // zeros, so the name is terminated.
        char name[kVstMaxProgNameLen] = "vsthost";
        pInstance->dispatch(effSetProgramName, 0, 0, name);
        // A program that keeps its old name is not a failure; the note at the end just tells how
        // many accepted the new one.
        if (pInstance->text(effGetProgramName, 0, kVstMaxProgNameLen).text == "vsthost")
            ++nRenamed;
        // Checked for every program, since selecting one may load a whole new set of values.
        for (int i = 0; i < pInstance->numParams(); ++i)
            if (!isNormalised(pInstance->getParameter(i)))
                outcome.fail(what + " sets parameter " + std::to_string(i) + " to " +
                             std::to_string(pInstance->getParameter(i)));
    }
    if (nPrograms > 0)
    {
        // Program 0 is the known starting point: after a request outside the bank, any answer
        // other than 0 shows that the selection moved.
        pInstance->dispatch(effSetProgram, 0, 0);
        // The first index past the end comes from the effect's full count, not the capped one:
        // with 300 programs it is 300, as 256 would still be valid.
        for (const VstIntPtr outside : {static_cast<VstIntPtr>(pInstance->numPrograms()), VstIntPtr{0x7FFFFFFF}})
        {
            pInstance->dispatch(effSetProgram, 0, outside);
            if (pInstance->dispatch(effGetProgram) != 0)
                outcome.fail("program " + std::to_string(outside) + " (outside the bank) was selected");
        }
        outcome.note(std::to_string(nRenamed) + " of " + std::to_string(nPrograms) + " programs took a new name");
    }
    if (nOverLimit)
        outcome.note(std::to_string(nOverLimit) + " names longer than " + std::to_string(kVstMaxProgNameLen - 1) +
                     " characters");
}

// Processes a short signal and expects clean output.
void expectCleanRun(CPluginInstance& instance, CCheckOutcome& outcome, int blockSize, const std::string& what,
                    uint32_t seed)
{
    // The caller must have resumed the instance. One size serves as buffer capacity and block
    // length, so 8192 frames run as 16 blocks of 512 or 8 of 1024. By the signal's three-quarter
    // rule the first 6144 frames are noise and the last 2048 silence.
    CAudioBuffers buffers = makeBuffers(instance, blockSize);
    const AudioData input = makeTestSignal(kValidateRate, buffers.numInputs(), kShortRunFrames, seed);
    expectClean(outcome, processSignal(instance, buffers, input, {blockSize}), what);
}

// Uses a bare instance instead of startInstance, which would open it too soon. Texts, values,
// rate, block size and the bank chunk are all requested before open; their answers are dropped,
// and the run after open and resume decides.
void checkRequestsBeforeOpen(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    CPluginInstance instance;
    std::string error;
    if (!instance.create(*setup.pLoader, error))
        return outcome.fail(error);
    for (int i = 0; i < instance.numParams(); ++i)
    {
        instance.parameterName(i);
        instance.parameterDisplay(i);
        instance.getParameter(i);
    }
    instance.dispatch(effGetPlugCategory);
    instance.setSampleRate(kValidateRate);
    instance.setBlockSize(kValidateBlock);
    instance.getChunk(false);
    instance.open();
    instance.resume();
    expectCleanRun(instance, outcome, kValidateBlock, "processing after early requests", setup.nSeed);
}

// The instance has never been resumed when the two suspends arrive, so an effect that releases
// resources there must cope with having none, and with a repeat.
void checkSuspendWithoutResume(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    pInstance->suspend();
    pInstance->suspend();
    pInstance->resume();
    expectCleanRun(*pInstance, outcome, kValidateBlock, "processing after the suspends", setup.nSeed + 4);
}

// No suspend lies between the two calls, so an effect that allocates or resets on resume does so
// on top of a running state.
void checkResumeTwice(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    pInstance->resume();
    pInstance->resume();
    expectCleanRun(*pInstance, outcome, kValidateBlock, "processing after a second resume", setup.nSeed + 1);
}

// Requests the interface does not define, or defines privately per effect, with no data.
void checkUnknownRequests(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    for (const VstInt32 opcode : kUnknownOpcodes)
        pInstance->dispatch(opcode);
    pInstance->resume();
    expectCleanRun(*pInstance, outcome, kValidateBlock, "processing after the requests", setup.nSeed + 3);
}

// The block size changes with no suspend around it. A run at 512 comes first to show that the
// instance works before the change; the sizes then go below and above it.
void checkBlockSizeWhileResumed(const ValidateSetup& setup, CCheckOutcome& outcome)
{
    const auto pInstance = startInstance(setup, kValidateRate, kValidateBlock);
    pInstance->resume();
    expectCleanRun(*pInstance, outcome, kValidateBlock, "blocks of 512", setup.nSeed + 2);
    for (const int nSize : {256, 1024})
    {
        pInstance->setBlockSize(nSize);
        // The size is added to the seed to give each run its own noise: seed 1 becomes 257 for
        // blocks of 256.
        expectCleanRun(*pInstance, outcome, nSize, "blocks of " + std::to_string(nSize) + " after the change",
                       setup.nSeed + static_cast<uint32_t>(nSize));
    }
}
}  // namespace

void runLifecycleChecks(ValidateSetup& setup, CCheckReport& report)
{
    // Must stay first, as it is meant to meet the module before any other check has created an
    // instance from it.
    report.run("open and close, cold", [&](CCheckOutcome& outcome) { openAndClose(setup, outcome, 1); });
    report.run("open and close, warm", [&](CCheckOutcome& outcome) { openAndClose(setup, outcome, kWarmInstances); });
    report.run("open and close, module reloaded", [&](CCheckOutcome& outcome) {
        std::string error;
        // No instance may be alive here, since its code would vanish with the module. That holds
        // because the checks keep their instances in local scope. The loader is shared, so the
        // checks below run on the reloaded module.
        setup.pLoader->unload();
        if (!setup.pLoader->load(setup.path, error))
            return outcome.fail(error);
        openAndClose(setup, outcome, 1);
    });
    report.run("two instances at once", [&](CCheckOutcome& outcome) {
        const auto pFirst = startInstance(setup, kValidateRate, kValidateBlock);
        const auto pSecond = startInstance(setup, kValidateRate, kValidateBlock);
        // Both are resumed before either processes, so that state shared between instances has a
        // chance to disturb the first run. Each output is checked for bad samples, but the two are
        // not compared.
        pFirst->resume();
        pSecond->resume();
        expectCleanRun(*pFirst, outcome, kValidateBlock, "first instance", setup.nSeed);
        expectCleanRun(*pSecond, outcome, kValidateBlock, "second instance", setup.nSeed);
    });
    report.run("identity", [&](CCheckOutcome& outcome) { checkIdentity(setup, outcome); });
    report.run("parameter texts", [&](CCheckOutcome& outcome) { checkParameterTexts(setup, outcome); });
    report.run("programs", [&](CCheckOutcome& outcome) { checkPrograms(setup, outcome); });
    report.run("requests before effOpen", [&](CCheckOutcome& outcome) { checkRequestsBeforeOpen(setup, outcome); });
    report.run("suspend without resume", [&](CCheckOutcome& outcome) { checkSuspendWithoutResume(setup, outcome); });
    report.run("resume twice", [&](CCheckOutcome& outcome) { checkResumeTwice(setup, outcome); });
    report.run("unknown requests without data", [&](CCheckOutcome& outcome) { checkUnknownRequests(setup, outcome); });
    report.run("block size while resumed", [&](CCheckOutcome& outcome) { checkBlockSizeWhileResumed(setup, outcome); });
}
