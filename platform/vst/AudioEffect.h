#pragma once
#include "platform/vst/VstAbi.h"

#include <atomic>

class AEffEditor;

// Base of a VST effect: owns the effect record the host talks to and maps the basic host
// requests (0 to 24 and the editor clip rectangle) onto virtual operations.
// Threads: processReplacing (and the other process calls) on the host's audio thread, everything
// else on the thread that dispatches. Owns its editor (deleted in the destructor). The object is
// deleted only by the host's effClose request; nothing else may delete it once the host has the
// record. No exception leaves the record's entry functions: they answer 0 instead.
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Requests 0 to 24 and effSetEditorClipRect; every other request answers 0. effClose deletes
    // this object: an override must return the base's answer without touching any member.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    virtual void setSampleRate(float newSampleRate) { sampleRate = newSampleRate; }
    virtual void setBlockSize(VstInt32 newBlockSize) { blockSize = newBlockSize; }
    virtual float getSampleRate() { return sampleRate; }
    virtual VstInt32 getBlockSize() { return blockSize; }

    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    // The deprecated accumulating call; adds nothing to the outputs unless overridden.
    virtual void process(float** /*inputs*/, float** /*outputs*/, VstInt32 /*sampleFrames*/) {}
    virtual void processDoubleReplacing(double** /*inputs*/, double** /*outputs*/, VstInt32 /*sampleFrames*/) {}

    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
    virtual float getParameter(VstInt32 /*index*/) { return 0.0f; }
    // setParameter, then tells the host through audioMasterAutomate.
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program);
    virtual void setProgramName(char* /*name*/) {}
    // Text operations write into a zeroed buffer of at least 1024 bytes; the dispatcher hands the
    // host only as much as the request's limit allows.
    virtual void getProgramName(char* name) { *name = '\0'; }
    virtual void getParameterLabel(VstInt32 /*index*/, char* label) { *label = '\0'; }
    virtual void getParameterDisplay(VstInt32 /*index*/, char* text) { *text = '\0'; }
    virtual void getParameterName(VstInt32 /*index*/, char* text) { *text = '\0'; }

    // The chunk handed out stays owned by the effect; answers its size in bytes.
    virtual VstInt32 getChunk(void** /*data*/, bool /*isPreset*/ = false) { return 0; }
    virtual VstInt32 setChunk(void* /*data*/, VstInt32 /*byteSize*/, bool /*isPreset*/ = false) { return 0; }

    virtual void setUniqueID(VstInt32 uniqueID) { cEffect.uniqueID = uniqueID; }
    virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    virtual void canProcessReplacing(bool state = true);
    virtual void programsAreChunks(bool state = true);
    virtual void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }

    // Takes ownership and sets or clears the record's editor flag. A replaced editor is not
    // deleted here.
    virtual void setEditor(AEffEditor* newEditor);
    virtual AEffEditor* getEditor() { return editor; }
    // Stores the host's clip rectangle for the editor's painting; answers 1.
    virtual VstInt32 setEditorClipRect(void* ptr);
    // Copies the stored rectangle; false when it is all zero (no clipping).
    virtual bool getEditorClipRect(ERect* rect);
    virtual AEffect* getAeffect() { return &cEffect; }

    // value as text of at most maxLen - 1 characters and the NUL, as many decimals as fit;
    // "Huge!" when the integer part does not fit. Independent of the process locale.
    static void float2string(float value, char* text, VstInt32 maxLen) noexcept;

protected:
    // An effect's audio thread may read them while the dispatcher sets them.
    std::atomic<float> sampleRate{44100.0f};
    AEffEditor* editor = nullptr;
    audioMasterCallback audioMaster = nullptr;
    VstInt32 numPrograms = 0;
    VstInt32 numParams = 0;
    VstInt32 curProgram = 0;
    std::atomic<VstInt32> blockSize{1024};
    AEffect cEffect{};
    ERect editorClipRect{};

    bool isHostParameter(VstInt32 index) const noexcept { return index >= 0 && index < numParams; }
    static void setFlag(VstInt32& flags, VstInt32 flag, bool state) noexcept;

private:
    static VstIntPtr VSTCALLBACK dispatchEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                               float opt) noexcept;
    static void VSTCALLBACK processEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) noexcept;
    static void VSTCALLBACK processReplacingEntry(AEffect* e, float** inputs, float** outputs,
                                                  VstInt32 sampleFrames) noexcept;
    static void VSTCALLBACK processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs,
                                                        VstInt32 sampleFrames) noexcept;
    static void VSTCALLBACK setParameterEntry(AEffect* e, VstInt32 index, float value) noexcept;
    static float VSTCALLBACK getParameterEntry(AEffect* e, VstInt32 index) noexcept;
    static AudioEffect* effectOf(AEffect* e) noexcept;
};

// The private dispatcher request for the editor clip rectangle (pointer to an ERect).
constexpr VstInt32 effSetEditorClipRect = 1025;
