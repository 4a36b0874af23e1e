/*
 * Extends the basic dispatcher with the VST 2.x requests and adds the calls that go from the
 * effect to the host. A request in the extended range is unpacked from its untyped arguments,
 * checked and handed to a virtual method; the rest falls through to the base class. In the other
 * direction, callHost wraps the host callback for edit gestures, I/O changes and the rate and
 * block size queries. The speaker-arrangement helpers at the end manage variable-length C records
 * with calloc and free.
 */
#include "platform/vst/AudioEffectX.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/CHostText.h"

namespace
{
constexpr VstInt32 kFirstExtendedRequest = effProcessEvents;
constexpr VstInt32 kLastExtendedRequest = effGetNumMidiOutputChannels;

// Converting an out-of-range floating value to unsigned char is undefined, so such values give 0:
// 65.9 becomes 65, 300 becomes 0. NaN fails both comparisons and gives 0 too.
unsigned char keyByte(double value) noexcept
{
    return value >= 0.0 && value <= 255.0 ? static_cast<unsigned char>(value) : 0;
}
}  // namespace

AudioEffectX::AudioEffectX(audioMasterCallback audioMasterIn, VstInt32 numProgramsIn, VstInt32 numParamsIn)
    : AudioEffect(audioMasterIn, numProgramsIn, numParamsIn)
{
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // effSetEditorClipRect, at 1025, lies above the range and reaches the base this way. So does
    // effClose, after which this object is gone; the answer is returned directly for that reason.
    if (opcode < kFirstExtendedRequest || opcode > kLastExtendedRequest)
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);

    switch (opcode)
    {
    case effProcessEvents:
        return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return isHostParameter(index) && canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return isHostParameter(index) && string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
    {
        CHostText text;
        // value carries the category and index the program. On a false answer the host's buffer is
        // left untouched.
        if (ptr == nullptr || !getProgramNameIndexed(static_cast<VstInt32>(value), index, text.text()))
            return 0;
        text.deliver(ptr, kVstMaxProgNameLen);
        return 1;
    }
    case effGetInputProperties:
        return ptr != nullptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        return ptr != nullptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetSpeakerArrangement:
    {
        // This request needs two pointers, so the input arrangement travels in the integer
        // argument, which is wide enough to hold one.
        auto* pInput = reinterpret_cast<VstSpeakerArrangement*>(value);
        auto* pOutput = static_cast<VstSpeakerArrangement*>(ptr);
        return pInput != nullptr && pOutput != nullptr && setSpeakerArrangement(pInput, pOutput) ? 1 : 0;
    }
    case effSetBlockSizeAndSampleRate:
        // A size that does not fit keeps the former block size, but the sample rate is still taken
        // over.
        if (value >= INT32_MIN && value <= INT32_MAX)
            setBlockSize(static_cast<VstInt32>(value));
        setSampleRate(opt);
        return 0;
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    {
        CHostText text;
        if (ptr == nullptr)
            return 0;
        bool bAnswered = false;
        VstInt32 limit = kVstMaxEffectNameLen;
        if (opcode == effGetEffectName)
            bAnswered = getEffectName(text.text());
        else if (opcode == effGetVendorString)
        {
            bAnswered = getVendorString(text.text());
            limit = kVstMaxVendorStrLen;
        }
        else
        {
            bAnswered = getProductString(text.text());
            limit = kVstMaxProductStrLen;
        }
        // Text an override wrote before answering false is dropped and never reaches the host.
        if (!bAnswered)
            return 0;
        text.deliver(ptr, limit);
        return 1;
    }
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        // Passed on without any check, so an override has to test ptr and the other arguments
        // itself.
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        // The answer goes out unchanged and may be negative: by VST convention 1 means yes, 0
        // means unknown and -1 means no.
        return ptr != nullptr ? canDo(static_cast<char*>(ptr)) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetParameterProperties:
    {
        VstParameterProperties properties{};
        if (ptr == nullptr || !isHostParameter(index) || !getParameterProperties(index, &properties))
            return 0;
        std::memcpy(ptr, &properties, sizeof properties);
        return 1;
    }
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
    {
        if (editor == nullptr)
            return 0;
        // index holds the character, value the virtual key and opt the modifier bits. The record
        // is local, so changes an editor makes to it do not reach the host.
        VstKeyCode key{index, keyByte(static_cast<double>(value)), keyByte(opt)};
        return (opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key)) ? 1 : 0;
    }
    case effSetEditKnobMode:
        return editor != nullptr && value >= INT32_MIN && value <= INT32_MAX &&
                       editor->setKnobMode(static_cast<VstInt32>(value))
                   ? 1
                   : 0;
    case effGetSpeakerArrangement:
    {
        // Both arguments are addresses of the host's pointers, which the override fills in.
        auto** ppInput = reinterpret_cast<VstSpeakerArrangement**>(value);
        auto** ppOutput = static_cast<VstSpeakerArrangement**>(ptr);
        if (ppInput == nullptr || ppOutput == nullptr)
            return 0;
        return getSpeakerArrangement(ppInput, ppOutput) ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Both pointers are cleared along with the false answer, so the caller is not left with stale
// ones.
bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** pluginInput, VstSpeakerArrangement** pluginOutput)
{
    *pluginInput = nullptr;
    *pluginOutput = nullptr;
    return false;
}

// Without a callback the answer is 0, which the callers below read as a refusal or as no new
// value.
VstIntPtr AudioEffectX::callHost(VstInt32 opcode, VstInt32 index)
{
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, 0, nullptr, 0.0f) : 0;
}

// Opens a gesture around setParameterAutomated calls, so the host can treat them as one edit; each
// beginEdit needs its endEdit.
bool AudioEffectX::beginEdit(VstInt32 index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

// Update the record first, for example with setNumInputs or setInitialDelay, because the host
// reads it again in response.
bool AudioEffectX::ioChanged()
{
    return callHost(audioMasterIOChanged) != 0;
}

// Writes the member directly, so an override of setSampleRate is not called; updateBlockSize does
// the same with setBlockSize. An answer of 0 or less keeps the stored rate.
float AudioEffectX::updateSampleRate()
{
    const VstIntPtr rate = callHost(audioMasterGetSampleRate);
    if (rate > 0)
        sampleRate = static_cast<float>(rate);
    return sampleRate;
}

VstInt32 AudioEffectX::updateBlockSize()
{
    const VstIntPtr size = callHost(audioMasterGetBlockSize);
    if (size > 0 && size <= INT32_MAX)
        blockSize = static_cast<VstInt32>(size);
    return blockSize;
}

bool AudioEffectX::allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 channels)
{
    if (arrangement == nullptr || channels < 0)
        return false;
    // The maximum keeps the whole declared struct allocated even for few speakers: 2 channels
    // still get the full record, while 10 get the header plus 10 entries.
    const std::size_t bytes =
        std::max(sizeof(VstSpeakerArrangement), offsetof(VstSpeakerArrangement, speakers) +
                                                    static_cast<std::size_t>(channels) * sizeof(VstSpeakerProperties));
    auto* pNew = static_cast<VstSpeakerArrangement*>(std::calloc(1, bytes));
    if (pNew == nullptr)
        return false;
    pNew->numChannels = channels;
    // Released only once the new block exists, which is what leaves the caller's arrangement
    // intact on failure. A null pointer is fine for free.
    std::free(*arrangement);
    *arrangement = pNew;
    return true;
}

// The pointer is nulled after the release, so a second call frees nothing and still answers true.
bool AudioEffectX::deallocateArrangement(VstSpeakerArrangement** arrangement)
{
    if (arrangement == nullptr)
        return false;
    std::free(*arrangement);
    *arrangement = nullptr;
    return true;
}

bool AudioEffectX::matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from)
{
    if (to == nullptr || from == nullptr)
        return false;
    // Without this test allocateArrangement would free the source before it is copied.
    if (*to == from)
        return true;
    // Also stops a negative count in from, which would turn into a huge size in the copy below.
    if (!allocateArrangement(to, from->numChannels))
        return false;
    (*to)->type = from->type;
    // from must really hold numChannels entries. Slots beyond the count stay zero from calloc:
    // copying 2 speakers leaves the other 6 of the minimum 8 empty.
    std::memcpy((*to)->speakers, from->speakers,
                static_cast<std::size_t>(from->numChannels) * sizeof(VstSpeakerProperties));
    return true;
}
