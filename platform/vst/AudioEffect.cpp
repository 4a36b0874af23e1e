/*
 * Turns the C-style calls a VST host makes through the effect record into virtual calls on an
 * AudioEffect object. The constructor puts static entry functions and a pointer to the object into
 * the record. An entry gets the object back from that pointer, screens what it can check cheaply,
 * forwards the call and stops exceptions at the boundary. Requests go on to the dispatcher, which
 * tests indices, ranges and pointers before it picks the operation. Derived classes therefore
 * change behaviour by overriding the operations and leave the record's function pointers alone.
 */
#include "platform/vst/AudioEffect.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/CHostText.h"

namespace
{
constexpr VstInt32 kRecordVersion = 1;
constexpr VstInt32 kDefaultInputs = 1;
constexpr VstInt32 kDefaultOutputs = 2;
constexpr VstInt32 kIdentifyAnswer = CCONST('N', 'v', 'E', 'f');
constexpr VstInt32 kNoUniqueID = CCONST('N', 'o', 'E', 'f');

// VstIntPtr is as wide as a pointer, so on a 64-bit build a plain cast would drop the upper half:
// 4294967808 would turn into a block size of 512.
bool fitsInt32(VstIntPtr value) noexcept
{
    return value >= INT32_MIN && value <= INT32_MAX;
}
}  // namespace

// Negative counts become 0; with numParams at 0, isHostParameter refuses every index.
AudioEffect::AudioEffect(audioMasterCallback audioMasterIn, VstInt32 numProgramsIn, VstInt32 numParamsIn)
    : audioMaster(audioMasterIn), numPrograms(std::max(numProgramsIn, 0)), numParams(std::max(numParamsIn, 0))
{
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = &AudioEffect::dispatchEntry;
    cEffect.process = &AudioEffect::processEntry;
    cEffect.setParameter = &AudioEffect::setParameterEntry;
    cEffect.getParameter = &AudioEffect::getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = kDefaultInputs;
    cEffect.numOutputs = kDefaultOutputs;
    cEffect.ioRatio = 1.0f;
    // Stored as AudioEffect*, the same type effectOf casts back to. A pointer to a derived class
    // put here could hold a different address and break that cast.
    cEffect.object = this;
    cEffect.uniqueID = kNoUniqueID;
    cEffect.version = kRecordVersion;
    // Filling the pointer does not announce replacing support; the flag stays clear until
    // canProcessReplacing sets it.
    cEffect.processReplacing = &AudioEffect::processReplacingEntry;
    cEffect.processDoubleReplacing = &AudioEffect::processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect()
{
    // Cleared first: an editor that unregisters itself from its destructor finds no editor.
    AEffEditor* pEditor = editor;
    editor = nullptr;
    // The derived parts of the effect are already destroyed here, so the editor's destructor can
    // rely on nothing beyond this base class.
    delete pEditor;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        // Caught here and not left to dispatchEntry, because an exception from close() would
        // otherwise skip the delete and leak the effect.
        try
        {
            close();
        }
        catch (...)
        {
        }
        // From here on only the constant answer may be returned; dispatchEntry passes it on
        // without using its own pointer again.
        delete this;
        return 1;
    case effSetProgram:
        // Compared at full width before the cast, so 4294967296 is refused and not mistaken for
        // program 0.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr != nullptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
    {
        CHostText text;
        getProgramName(text.text());
        text.deliver(ptr, kVstMaxProgNameLen);
        return 0;
    }
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    {
        // For an index out of range no getter runs, and the untouched zeroed buffer is what gets
        // delivered.
        CHostText text;
        if (isHostParameter(index))
        {
            if (opcode == effGetParamLabel)
                getParameterLabel(index, text.text());
            else if (opcode == effGetParamDisplay)
                getParameterDisplay(index, text.text());
            else
                getParameterName(index, text.text());
        }
        text.deliver(ptr, kVstMaxParamStrLen);
        return 0;
    }
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        if (fitsInt32(value))
            setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        if (value != 0)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        return editor != nullptr && ptr != nullptr && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        return editor != nullptr && ptr != nullptr && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor != nullptr)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor != nullptr)
            editor->idle();
        return 0;
    case effIdentify:
        return kIdentifyAnswer;
    case effGetChunk:
        // A nonzero index asks for a single program, 0 for the whole bank; effSetChunk reads index
        // the same way.
        return ptr != nullptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        // The byte count must fit VstInt32, since a truncated one would misstate the length of the
        // data to setChunk.
        if (ptr == nullptr || value < 0 || value > INT32_MAX)
            return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    case effSetEditorClipRect:
        return ptr != nullptr ? setEditorClipRect(ptr) : 0;
    default:
        return 0;
    }
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // Set before the host is told, so a host that reads the parameter back from inside the
    // callback meets the state after the change.
    setParameter(index, value);
    if (audioMaster != nullptr)
        audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setProgram(VstInt32 program)
{
    // Repeats the dispatcher's test for callers that come here directly; a number out of range
    // leaves the current program as it is.
    if (program >= 0 && program < numPrograms)
        curProgram = program;
}

void AudioEffect::setFlag(VstInt32& flags, VstInt32 flag, bool state) noexcept
{
    if (state)
        flags |= flag;
    else
        flags &= ~flag;
}

void AudioEffect::canProcessReplacing(bool state)
{
    setFlag(cEffect.flags, effFlagsCanReplacing, state);
}

void AudioEffect::programsAreChunks(bool state)
{
    setFlag(cEffect.flags, effFlagsProgramChunks, state);
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    setFlag(cEffect.flags, effFlagsHasEditor, newEditor != nullptr);
}

// A null pointer keeps the previous rectangle and still answers 1.
VstInt32 AudioEffect::setEditorClipRect(void* ptr)
{
    if (ptr != nullptr)
        std::memcpy(&editorClipRect, ptr, sizeof editorClipRect);
    return 1;
}

// rect may be null when only the answer matters. A stored 0, 0, 100, 200 (top, left, bottom,
// right) answers true because one nonzero edge is enough.
bool AudioEffect::getEditorClipRect(ERect* rect)
{
    if (rect != nullptr)
        *rect = editorClipRect;
    return editorClipRect.top != 0 || editorClipRect.left != 0 || editorClipRect.bottom != 0 ||
           editorClipRect.right != 0;
}

// Tries the most decimals first and drops one at a time until the text fits. With maxLen 8 there
// is room for 7 characters: pi fails as 3.1415927 and 3.141593, then fits as 3.14159.
void AudioEffect::float2string(float value, char* text, VstInt32 maxLen) noexcept
{
    if (text == nullptr || maxLen < 1)
        return;
    constexpr int kMaxRoom = 31;
    const int room = std::min(maxLen - 1, kMaxRoom);
    // The longest possible text is 72 characters: a sign, 39 integer digits, the point and 31
    // decimals. to_chars therefore does not run out of space.
    char buffer[96];
    // Stands unless replaced below, so it also serves infinities. In a room of 7, 1234567 fits
    // without decimals, while -1234567 needs 8 characters and ends up here.
    const char* pSource = "Huge!";
    std::size_t length = std::strlen(pSource);
    if (std::isnan(value))
    {
        pSource = "NaN";
        length = 3;
    }
    else if (std::isfinite(value))
    {
        // Negative zero compares equal to 0.0f and is replaced by plain zero, which keeps a minus
        // sign off the display.
        const double v = value == 0.0f ? 0.0 : static_cast<double>(value);
        for (int decimals = room; decimals >= 0; --decimals)
        {
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
            if (result.ec == std::errc{} && result.ptr - buffer <= room)
            {
                pSource = buffer;
                length = static_cast<std::size_t>(result.ptr - buffer);
                break;
            }
        }
    }
    // Matters for the fixed words: maxLen 4 leaves room for 3 characters and gives "Hug", maxLen 1
    // gives an empty string.
    length = std::min(length, static_cast<std::size_t>(room));
    std::memcpy(text, pSource, length);
    text[length] = '\0';
}

AudioEffect* AudioEffect::effectOf(AEffect* e) noexcept
{
    return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

// The function is noexcept, so an exception that got past the catch would terminate the host's
// process.
VstIntPtr VSTCALLBACK AudioEffect::dispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                 void* ptr, float opt) noexcept
{
    AudioEffect* pEffect = effectOf(e);
    if (pEffect == nullptr)
        return 0;
    try
    {
        return pEffect->dispatcher(opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

// Overrides of process can count on at least one frame; the buffer pointers are passed on
// unchecked.
void VSTCALLBACK AudioEffect::processEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) noexcept
{
    AudioEffect* pEffect = effectOf(e);
    if (pEffect == nullptr || sampleFrames <= 0)
        return;
    try
    {
        pEffect->process(inputs, outputs, sampleFrames);
    }
    catch (...)
    {
    }
}

// If the override throws, the block ends early and the outputs keep whatever was written up to
// then.
void VSTCALLBACK AudioEffect::processReplacingEntry(AEffect* e, float** inputs, float** outputs,
                                                    VstInt32 sampleFrames) noexcept
{
    AudioEffect* pEffect = effectOf(e);
    if (pEffect == nullptr || sampleFrames <= 0)
        return;
    try
    {
        pEffect->processReplacing(inputs, outputs, sampleFrames);
    }
    catch (...)
    {
    }
}

void VSTCALLBACK AudioEffect::processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs,
                                                          VstInt32 sampleFrames) noexcept
{
    AudioEffect* pEffect = effectOf(e);
    if (pEffect == nullptr || sampleFrames <= 0)
        return;
    try
    {
        pEffect->processDoubleReplacing(inputs, outputs, sampleFrames);
    }
    catch (...)
    {
    }
}

// The index is checked here, so setParameter overrides see a valid one on this path.
// setParameterAutomated calls them without that check.
void VSTCALLBACK AudioEffect::setParameterEntry(AEffect* e, VstInt32 index, float value) noexcept
{
    AudioEffect* pEffect = effectOf(e);
    if (pEffect == nullptr || !pEffect->isHostParameter(index))
        return;
    try
    {
        pEffect->setParameter(index, value);
    }
    catch (...)
    {
    }
}

// A bad index, a null effect and an exception all give the same 0.0f, which the host cannot tell
// from a real value of 0.
float VSTCALLBACK AudioEffect::getParameterEntry(AEffect* e, VstInt32 index) noexcept
{
    AudioEffect* pEffect = effectOf(e);
    if (pEffect == nullptr || !pEffect->isHostParameter(index))
        return 0.0f;
    try
    {
        return pEffect->getParameter(index);
    }
    catch (...)
    {
        return 0.0f;
    }
}
