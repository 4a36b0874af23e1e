/*
 * A simple gain effect that can misbehave in one chosen way, so that the validator's checks can be
 * tried against it. The fault is read from the environment once, at construction, and the methods
 * then compare m_eFault to decide whether to depart from their sound behaviour. Parameter values,
 * the written channel count and the broken flag are atomics through which the other calls steer
 * processReplacing. Chunks carry the parameter values, and restoring one normally goes through
 * setParameter so that its range check applies. An arrangement accepted for the grown-outputs
 * fault reaches the audio only at the next resume.
 */
#include "tests/tools/faulty_module/CFaultyEffect.h"

#include "platform/vst/PluginEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
using Fault = CFaultyEffect::Fault;

struct FaultName
{
    const char* pName;
    Fault eFault;
};

// These names must match the ones the tests pass. An unknown name selects Fault::None, so a
// misspelt one runs the sound effect.
constexpr FaultName kFaultNames[] = {
    {"nan-at-low-rates", Fault::NanAtLowRates},
    {"subnormal-silence", Fault::SubnormalSilence},
    {"ignores-chunks", Fault::IgnoresChunks},
    {"unstable-chunks", Fault::UnstableChunks},
    {"accepts-any-arrangement", Fault::AcceptsAnyArrangement},
    {"not-in-place", Fault::NotInPlace},
    {"nan-on-long-blocks", Fault::NanOnLongBlocks},
    {"unnormalised-values", Fault::UnnormalisedValues},
    {"bad-automation", Fault::BadAutomation},
    {"nan-after-second-resume", Fault::NanAfterSecondResume},
    {"unchecked-chunks", Fault::UncheckedChunks},
    {"unwritten-grown-outputs", Fault::UnwrittenGrownOutputs},
    {"long-blocks-differ", Fault::LongBlocksDiffer},
};

// Separates the rates for nan-at-low-rates: 8000 Hz falls below it, 44100 Hz does not.
constexpr float kLowRateLimit = 20000.0f;
// Four bytes for each parameter's float, then a four-byte serial number.
constexpr VstInt32 kChunkBytes = CFaultyEffect::kNumParams * 4 + 4;
}  // namespace

CFaultyEffect::Fault CFaultyEffect::faultFromEnvironment() noexcept
{
    const char* pName = std::getenv("VSTHOST_FAULT");
    if (pName)
        for (const FaultName& entry : kFaultNames)
            if (std::strcmp(pName, entry.pName) == 0)
                return entry.eFault;
    return Fault::None;
}

CFaultyEffect::CFaultyEffect(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 1, kNumParams), m_eFault(faultFromEnvironment()), m_chunk(kChunkBytes)
{
    // 0.5 is unity gain, since processReplacing doubles parameter 0.
    for (std::atomic<float>& value : m_afValues)
        value.store(0.5f);
    setUniqueID(CCONST('F', 'x', 'F', 't'));
    setNumInputs(kChannels);
    setNumOutputs(kChannels);
    canProcessReplacing(true);
    programsAreChunks(true);
}

void CFaultyEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    const float fLongBlockGain = m_eFault == Fault::LongBlocksDiffer && sampleFrames > blockSize ? 0.5f : 1.0f;
    const float fGain = 2.0f * fLongBlockGain * m_afValues[0].load(std::memory_order_relaxed);
    const bool bNan = (m_eFault == Fault::NanAtLowRates && sampleRate < kLowRateLimit) ||
                      (m_eFault == Fault::NanOnLongBlocks && sampleFrames > blockSize) ||
                      m_bBroken.load(std::memory_order_relaxed);
    // Channels from m_nWritten upwards are left untouched, so the host finds there whatever it put
    // in before the call.
    for (VstInt32 c = 0; c < m_nWritten.load(std::memory_order_relaxed); ++c)
    {
        // In place, the output is the input's own memory, so clearing it first wipes the audio
        // still to be read. With separate buffers the result is unchanged.
        if (m_eFault == Fault::NotInPlace)
            std::fill(outputs[c], outputs[c] + sampleFrames, 0.0f);
        for (VstInt32 i = 0; i < sampleFrames; ++i)
        {
            // Each input sample is read before its output is written, which is what lets the sound
            // effect run in place.
            float fOut = inputs[c][i] * fGain;
            if (bNan)
                fOut = std::numeric_limits<float>::quiet_NaN();
            else if (m_eFault == Fault::SubnormalSilence && fOut == 0.0f)
                fOut = std::numeric_limits<float>::denorm_min();
            outputs[c][i] = fOut;
        }
    }
}

void CFaultyEffect::setParameter(VstInt32 index, float value)
{
    if (!isHostParameter(index))
        return;
    // NaN and infinities become 0, as clamp would let a NaN through; finite values are limited,
    // 1.5 to 1.0 for example.
    m_afValues[index].store(std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
    // numParams is one past the last valid index, so the host receives automation for a parameter
    // that does not exist.
    if (m_eFault == Fault::BadAutomation && audioMaster)
        audioMaster(&cEffect, audioMasterAutomate, numParams, 0, nullptr, value);
}

float CFaultyEffect::getParameter(VstInt32 index)
{
    if (!isHostParameter(index))
        return 0.0f;
    const float fValue = m_afValues[index].load(std::memory_order_relaxed);
    // Any stored value above 0.5 then reads outside 0 to 1: 0.75 comes back as 1.5.
    return m_eFault == Fault::UnnormalisedValues ? 2.0f * fValue : fValue;
}

void CFaultyEffect::getParameterName(VstInt32 index, char* text)
{
    std::strcpy(text, index == 0 ? "Gain" : "Spare");
}

// The host gets a pointer into m_chunk, which stays the effect's own and is overwritten by the
// next call. Bank and preset requests give the same bytes.
VstInt32 CFaultyEffect::getChunk(void** data, bool)
{
    for (VstInt32 i = 0; i < kNumParams; ++i)
    {
        const float fValue = m_afValues[i].load(std::memory_order_relaxed);
        std::memcpy(m_chunk.data() + 4 * i, &fValue, 4);
    }
    // A serial that rises with each call makes two chunks of identical values differ; setChunk
    // never reads it.
    const unsigned nSerial = m_eFault == Fault::UnstableChunks ? ++m_nSerial : 0;
    std::memcpy(m_chunk.data() + 4 * kNumParams, &nSerial, 4);
    *data = m_chunk.data();
    return kChunkBytes;
}

VstInt32 CFaultyEffect::setChunk(void* data, VstInt32 byteSize, bool)
{
    // Only the exact size is accepted, which keeps the copies below within the data.
    if (byteSize != kChunkBytes || m_eFault == Fault::IgnoresChunks)
        return 0;
    for (VstInt32 i = 0; i < kNumParams; ++i)
    {
        float fValue = 0.0f;
        std::memcpy(&fValue, static_cast<const unsigned char*>(data) + 4 * i, 4);
        // Storing the raw float skips setParameter's limits, so NaN or huge values from a random
        // chunk reach the gain.
        if (m_eFault == Fault::UncheckedChunks)
            m_afValues[i].store(fValue, std::memory_order_relaxed);
        else
            setParameter(i, fValue);
    }
    return 1;
}

bool CFaultyEffect::setSpeakerArrangement(VstSpeakerArrangement* pluginInput, VstSpeakerArrangement* pluginOutput)
{
    if (m_eFault == Fault::AcceptsAnyArrangement)
        return true;
    // Accepts equal counts from 1 to kChannels, but only records them; resume passes them on to
    // processing.
    if (m_eFault == Fault::UnwrittenGrownOutputs && pluginInput->numChannels >= 1 &&
        pluginInput->numChannels <= kChannels && pluginOutput->numChannels == pluginInput->numChannels)
    {
        m_nArranged.store(pluginInput->numChannels);
        return true;
    }
    return pluginInput->numChannels == kChannels && pluginOutput->numChannels == kChannels;
}

void CFaultyEffect::resume()
{
    if (m_eFault == Fault::UnwrittenGrownOutputs)
        m_nWritten.store(m_nArranged.load());
    // Only a resume with no suspend in between sets this, as suspend clears m_bResumed. Once set,
    // the output stays NaN.
    if (m_bResumed && m_eFault == Fault::NanAfterSecondResume)
        m_bBroken.store(true);
    m_bResumed = true;
}

void CFaultyEffect::suspend()
{
    m_bResumed = false;
}

bool CFaultyEffect::getEffectName(char* name)
{
    std::strcpy(name, "FaultyEffect");
    return true;
}

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    return new CFaultyEffect(audioMaster);
}
