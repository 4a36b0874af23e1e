#pragma once
#include <array>
#include <atomic>
#include <vector>

#include "platform/vst/AudioEffectX.h"

// A small stereo gain on the VST layer, for testing hosts: parameter 0 "Gain" (normalised 0..1,
// gain 0..2), parameter 1 "Invert" (a switch, on from 0.5), two programs, programs as chunks,
// and a small editor (CFixtureEditor).
// processReplacing on the audio thread reads the parameters as atomics; everything else runs on
// the dispatching thread. Deleted by the host's effClose only.
class CFixtureGain : public AudioEffectX
{
public:
    static constexpr VstInt32 kNumParams = 2;
    static constexpr VstInt32 kNumPrograms = 2;
    static constexpr VstInt32 kChannels = 2;
    // A program record in a chunk: the two values as little-endian floats, then a 24-byte name.
    static constexpr VstInt32 kProgramBytes = kNumParams * 4 + kVstMaxProgNameLen;

    explicit CFixtureGain(audioMasterCallback audioMaster);

    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;

    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput, VstSpeakerArrangement* pluginOutput) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override { return 1; }
    VstPlugCategory getPlugCategory() override { return kPlugCategEffect; }

private:
    struct Program
    {
        std::array<float, kNumParams> values;
        char name[kVstMaxProgNameLen];
    };

    void saveProgram() noexcept;
    void loadProgram() noexcept;
    void writeProgram(const Program& program, unsigned char* pBytes) const noexcept;
    void readProgram(Program& program, const unsigned char* pBytes) const noexcept;

    std::array<std::atomic<float>, kNumParams> m_afValues;
    std::array<Program, kNumPrograms> m_programs;
    std::vector<unsigned char> m_chunk;
};
