#pragma once
// The toolkit's editor base on the VST editor interface: holds the editor rectangle reported to
// the host and the process-wide knob mode, and asks the effect for the host's clip rectangle.
// Thread: GUI (dispatcher). The effect owns the editor once registered; this base registers
// nothing itself.

#include "platform/vst/AEffEditor.h"
#include "platform/vst/VstAbi.h"

class AEffGUIEditor : public AEffEditor
{
public:
    static constexpr VstInt32 kLinearKnobMode = 2;

    explicit AEffGUIEditor(AudioEffect* pEffect) noexcept;

    bool getRect(ERect** ppRect) override;
    bool setKnobMode(VstInt32 mode) override;
    static VstInt32 getKnobMode() noexcept;

    virtual void setParameter(VstInt32 index, float value);
    // The effect's clip rectangle for the editor's painting; false without one.
    virtual bool getEditorClipRect(ERect* rect);

protected:
    ERect rect{};
};
