/*
 * Scales two audio channels by a factor made from two stored values, and keeps two programs of
 * such values. The live values sit in atomics that the audio loop reads and parameter changes
 * write; the program records lag behind them. They are therefore saved into the current record
 * before a program switch or a chunk read, and loaded back after a switch or a chunk write.
 */
#include "tests/fixture_plugin/CFixtureGain.h"

#include "tests/fixture_plugin/CFixtureEditor.h"

#include "platform/vst/PluginEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kMaxGain = 2.0f;
constexpr float kSwitchPoint = 0.5f;
constexpr const char* kParamNames[CFixtureGain::kNumParams] = {"Gain", "Invert"};

float sanitized(float value) noexcept
{
    // clamp alone would let NaN through. 1.5 becomes 1, -0.2 becomes 0, and NaN or an infinity
    // becomes 0.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void copyName(char* pDest, const char* pSource, std::size_t size) noexcept
{
    // strncpy writes no terminator when the name fills the space, so the last byte is set
    // separately; shorter names are padded with zeros.
    std::strncpy(pDest, pSource, size - 1);
    pDest[size - 1] = '\0';
}
}  // namespace

CFixtureGain::CFixtureGain(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams), m_programs{{{{0.5f, 0.0f}, "Unity"},
                                                                       {{0.25f, 1.0f}, "Half inverted"}}},
      m_chunk(static_cast<std::size_t>(kProgramBytes) * kNumPrograms)
{
    setUniqueID(CCONST('F', 'x', 'G', 'n'));
    setNumInputs(kChannels);
    setNumOutputs(kChannels);
    canProcessReplacing(true);
    programsAreChunks(true);
    // Fills the live values from the current record: 0.5 gives a gain of 1, and 0.25 with the
    // switch on gives -0.5.
    loadProgram();
    setEditor(new CFixtureEditor(this));
}

void CFixtureGain::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    // Each value is read once per block, so the gain is constant within it. Relaxed order
    // suffices, as no other data is published through these atomics.
    float gain = m_afValues[0].load(std::memory_order_relaxed) * kMaxGain;
    if (m_afValues[1].load(std::memory_order_relaxed) >= kSwitchPoint)
        gain = -gain;
    for (VstInt32 c = 0; c < kChannels; ++c)
    {
        const float* pIn = inputs[c];
        float* pOut = outputs[c];
        for (VstInt32 i = 0; i < sampleFrames; ++i)
            pOut[i] = pIn[i] * gain;
    }
}

void CFixtureGain::setParameter(VstInt32 index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    m_afValues[index].store(sanitized(value), std::memory_order_relaxed);
    // The editor only stores the value (this may be the audio thread).
    if (editor != nullptr)
        static_cast<CFixtureEditor*>(editor)->setParameter(index, sanitized(value));
}

float CFixtureGain::getParameter(VstInt32 index)
{
    return index >= 0 && index < kNumParams ? m_afValues[index].load(std::memory_order_relaxed) : 0.0f;
}

void CFixtureGain::getParameterName(VstInt32 index, char* text)
{
    std::strcpy(text, index >= 0 && index < kNumParams ? kParamNames[index] : "");
}

void CFixtureGain::getParameterLabel(VstInt32 index, char* text)
{
    std::strcpy(text, index == 0 ? "x" : "");
}

void CFixtureGain::getParameterDisplay(VstInt32 index, char* text)
{
    // The display shows the gain, not the stored value: 0.25 shows 0.5.
    if (index == 0)
        float2string(getParameter(0) * kMaxGain, text, kVstMaxParamStrLen);
    else
        std::strcpy(text, getParameter(index) >= kSwitchPoint ? "On" : "Off");
}

bool CFixtureGain::string2parameter(VstInt32 index, char* text)
{
    if (text == nullptr)
        return true;
    float value = 0.0f;
    const char* pEnd = text + std::strlen(text);
    // from_chars stops at the first character that does not fit, so 1,5 is read as 1. It also
    // accepts inf and nan, hence the finite check.
    if (std::from_chars(text, pEnd, value).ec != std::errc{} || !std::isfinite(value))
        return false;
    setParameter(index, value);
    return true;
}

void CFixtureGain::setProgram(VstInt32 program)
{
    if (program < 0 || program >= kNumPrograms)
        return;
    // Must come before curProgram changes, or the live values would overwrite the new program's
    // record.
    saveProgram();
    curProgram = program;
    loadProgram();
}

void CFixtureGain::setProgramName(char* name)
{
    copyName(m_programs[curProgram].name, name, kVstMaxProgNameLen);
}

void CFixtureGain::getProgramName(char* name)
{
    std::strcpy(name, m_programs[curProgram].name);
}

bool CFixtureGain::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text)
{
    if (index < 0 || index >= kNumPrograms)
        return false;
    std::strcpy(text, m_programs[index].name);
    return true;
}

VstInt32 CFixtureGain::getChunk(void** data, bool isPreset)
{
    saveProgram();
    if (isPreset)
    {
        // The host gets a pointer into m_chunk, which this object owns and the next getChunk
        // overwrites.
        writeProgram(m_programs[curProgram], m_chunk.data());
        *data = m_chunk.data();
        return kProgramBytes;
    }
    for (VstInt32 p = 0; p < kNumPrograms; ++p)
        writeProgram(m_programs[p], m_chunk.data() + p * kProgramBytes);
    *data = m_chunk.data();
    return kProgramBytes * kNumPrograms;
}

VstInt32 CFixtureGain::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    const auto* pBytes = static_cast<const unsigned char*>(data);
    // Only the exact size is accepted, 32 bytes for a preset and 64 for the bank; any other leaves
    // the records untouched.
    if (isPreset && byteSize == kProgramBytes)
        readProgram(m_programs[curProgram], pBytes);
    else if (!isPreset && byteSize == kProgramBytes * kNumPrograms)
        for (VstInt32 p = 0; p < kNumPrograms; ++p)
            readProgram(m_programs[p], pBytes + p * kProgramBytes);
    else
        return 0;
    // Without this the next saveProgram would write the old live values over the record just read.
    loadProgram();
    return 1;
}

bool CFixtureGain::setSpeakerArrangement(VstSpeakerArrangement* pluginInput, VstSpeakerArrangement* pluginOutput)
{
    const VstInt32 channels = pluginInput->numChannels;
    // Mono or stereo with equal counts: 2 in and 2 out passes, 2 in and 1 out does not.
    return channels >= 1 && channels <= kChannels && pluginOutput->numChannels == channels;
}

bool CFixtureGain::getEffectName(char* name)
{
    std::strcpy(name, "FixtureGain");
    return true;
}

bool CFixtureGain::getVendorString(char* text)
{
    std::strcpy(text, "Sorvane Tests");
    return true;
}

bool CFixtureGain::getProductString(char* text)
{
    std::strcpy(text, "FixtureGain");
    return true;
}

void CFixtureGain::saveProgram() noexcept
{
    for (VstInt32 i = 0; i < kNumParams; ++i)
        m_programs[curProgram].values[i] = m_afValues[i].load(std::memory_order_relaxed);
}

void CFixtureGain::loadProgram() noexcept
{
    for (VstInt32 i = 0; i < kNumParams; ++i)
        m_afValues[i].store(m_programs[curProgram].values[i], std::memory_order_relaxed);
}

void CFixtureGain::writeProgram(const Program& program, unsigned char* pBytes) const noexcept
{
    std::memcpy(pBytes, program.values.data(), sizeof(float) * kNumParams);
    std::memcpy(pBytes + sizeof(float) * kNumParams, program.name, kVstMaxProgNameLen);
}

void CFixtureGain::readProgram(Program& program, const unsigned char* pBytes) const noexcept
{
    std::memcpy(program.values.data(), pBytes, sizeof(float) * kNumParams);
    // A chunk may hold any bit pattern, so its values pass the same check as setParameter's.
    for (float& value : program.values)
        value = sanitized(value);
    std::memcpy(program.name, pBytes + sizeof(float) * kNumParams, kVstMaxProgNameLen);
    // getProgramName copies up to the terminator, which a full name field would lack.
    program.name[kVstMaxProgNameLen - 1] = '\0';
}

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    return new CFixtureGain(audioMaster);
}
