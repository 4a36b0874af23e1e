#pragma once

#include "platform/vst/VstAbi.h"

// What the effect framework calls on its editor besides the AEffEditor interface. The editor
// base implements it; CPluginBasis finds it on the editor registered with setEditor.
// setParameter runs on whichever thread sets the parameter (the audio thread during automation
// playback) and must only store values; onPluginMessage runs on the thread that loads a program
// or hands over display data (the audio thread); setSampleRate on the dispatcher's thread.
class CEditorLink
{
public:
    virtual ~CEditorLink() = default;

    // A host parameter arrives normalised, a table-only entry as stored.
    virtual void setParameter(VstInt32 index, float value) = 0;
    // A data entry or message: size bytes at data, valid only during the call.
    virtual void onPluginMessage(int message, void* data, int size) = 0;
    virtual void setSampleRate(float sampleRate) = 0;
};
