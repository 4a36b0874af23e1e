#pragma once
// A stereo pass-through effect that can be made to break one rule of the interface, so the
// host's validator can be shown to catch it. The fault is read once, at creation, from the
// environment variable VSTHOST_FAULT (see kFaultNames); without it the effect is sound.
// Dispatcher and parameters on one thread, processReplacing on another (atomics between them).

#include "platform/vst/AudioEffectX.h"

#include <atomic>
#include <vector>

class CFaultyEffect : public AudioEffectX
{
public:
    enum class Fault
    {
        None,
        NanAtLowRates,          // NaN output below 20 kHz
        SubnormalSilence,       // silence comes out as a subnormal value
        IgnoresChunks,          // setChunk changes nothing
        UnstableChunks,         // every chunk carries a new serial number
        AcceptsAnyArrangement,  // says yes to every speaker arrangement
        NotInPlace,             // clears the outputs before reading the inputs
        NanOnLongBlocks,        // NaN output for blocks longer than the block size
        UnnormalisedValues,     // getParameter answers twice the value
        BadAutomation,          // setParameter tells the host of a parameter it does not have
        NanAfterSecondResume,   // a resume without suspend breaks processing
        UncheckedChunks,        // chunk values are taken as they are, gain and all
        UnwrittenGrownOutputs,  // writes only the channels arranged at the last resume
        LongBlocksDiffer,       // blocks longer than the block size come out at half the gain
    };

    static constexpr VstInt32 kNumParams = 2;
    static constexpr VstInt32 kChannels = 2;

    explicit CFaultyEffect(audioMasterCallback audioMaster);

    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput, VstSpeakerArrangement* pluginOutput) override;
    void resume() override;
    void suspend() override;
    bool getEffectName(char* name) override;

private:
    static Fault faultFromEnvironment() noexcept;

    const Fault m_eFault;
    std::atomic<float> m_afValues[kNumParams];
    std::atomic<bool> m_bBroken{false};
    std::atomic<VstInt32> m_nArranged{kChannels};  // channels of the last accepted arrangement
    std::atomic<VstInt32> m_nWritten{kChannels};   // outputs processReplacing writes
    bool m_bResumed = false;
    unsigned m_nSerial = 0;
    std::vector<unsigned char> m_chunk;
};
