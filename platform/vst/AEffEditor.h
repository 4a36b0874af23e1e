#pragma once
#include "platform/vst/VstAbi.h"

class AudioEffect;

// Base of an effect's editor as the host drives it through the effect's dispatcher.
// GUI thread only. The effect owns the editor once it is registered with setEditor and deletes it
// in its destructor; the editor never deletes its effect. Registration is the derived editor's job.
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* pEffect = nullptr) noexcept : effect(pEffect) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* getEffect() { return effect; }
    // Hands out the editor's rectangle; the pointer stays owned by the editor.
    virtual bool getRect(ERect** ppRect)
    {
        *ppRect = nullptr;
        return false;
    }
    // Records the host's parent window; a derived editor builds its window inside it.
    virtual bool open(void* pParentWindow)
    {
        systemWindow = pParentWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool onKeyUp(VstKeyCode& /*keyCode*/) { return false; }
    virtual bool onWheel(float /*distance*/) { return false; }
    virtual bool setKnobMode(VstInt32 /*mode*/) { return false; }

protected:
    AudioEffect* effect = nullptr;
    void* systemWindow = nullptr;
};
