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
    // A message numbered by a table entry, valid only during the call. A data entry from a
    // program load carries size bytes at data. An effect's display message carries a table of
    // row pointers (float* const*) at data: the row count is what the effect declares with the
    // message's number, and size is the bytes of all rows together (rows x floats per row x
    // sizeof(float)), so a receiver reads size / (rows x sizeof(float)) floats of each row and
    // nothing beyond.
    virtual void onPluginMessage(int message, void* data, int size) = 0;
    virtual void setSampleRate(float sampleRate) = 0;
};
