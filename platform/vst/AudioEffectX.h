#pragma once
#include "platform/vst/AudioEffect.h"

// The VST 2.x extensions of AudioEffect: requests 25 to 79 with their defaults, the calls to the
// host (edit gestures, I/O change, rate and block size queries) and speaker-arrangement helpers.
// Same threads and ownership as AudioEffect. Text operations write into a zeroed buffer of at
// least 1024 bytes; the host receives at most the request's limit. Host text arguments may be null
// only where noted (string2parameter).
class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    // Requests 25 to 79; every other request goes to AudioEffect::dispatcher.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    virtual VstInt32 processEvents(VstEvents* /*events*/) { return 0; }
    virtual bool canParameterBeAutomated(VstInt32 /*index*/) { return true; }
    // text may be null: the host asks whether text entry is supported.
    virtual bool string2parameter(VstInt32 /*index*/, char* /*text*/) { return false; }
    virtual bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* /*text*/) { return false; }
    // Fills a zeroed record for host parameter index; the host's record is written only when
    // the answer is true.
    virtual bool getParameterProperties(VstInt32 /*index*/, VstParameterProperties* /*properties*/) { return false; }
    virtual bool getInputProperties(VstInt32 /*index*/, VstPinProperties* /*properties*/) { return false; }
    virtual bool getOutputProperties(VstInt32 /*index*/, VstPinProperties* /*properties*/) { return false; }
    virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
    virtual bool setSpeakerArrangement(VstSpeakerArrangement* /*pluginInput*/, VstSpeakerArrangement* /*pluginOutput*/)
    {
        return false;
    }
    // Hands out arrangements that stay owned by the effect.
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** pluginInput, VstSpeakerArrangement** pluginOutput);
    virtual bool setBypass(bool /*onOff*/) { return false; }
    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(VstInt32 /*index*/, VstIntPtr /*value*/, void* /*ptr*/, float /*opt*/)
    {
        return 0;
    }
    virtual VstInt32 canDo(char* /*text*/) { return 0; }
    virtual VstInt32 getGetTailSize() { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }

    // Calls to the host; false (or the current value) without a host callback.
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    virtual bool ioChanged();
    // Asks the host and keeps a positive answer; returns the current value.
    virtual float updateSampleRate();
    virtual VstInt32 updateBlockSize();

    // Arrangements handled here are made by allocateArrangement (or null) and released only by
    // these helpers. Replaces *arrangement by a zeroed one of channels speakers (room for at least
    // 8); false for a negative count or when memory runs out, leaving *arrangement unchanged.
    virtual bool allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 channels);
    virtual bool deallocateArrangement(VstSpeakerArrangement** arrangement);
    // *to becomes a copy of from (type, count and the count's speakers).
    virtual bool matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from);

private:
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0);
};
