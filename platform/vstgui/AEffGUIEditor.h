#pragma once
// The toolkit's editor base on the VST editor interface: holds the editor rectangle reported to
// the host, the frame the derived editor makes in open (released by close at the latest), the
// process-wide knob mode, and paints the frame on the host's draw request held inside the
// effect's clip rectangle. Edit gestures go to the effect's beginEdit and endEdit. A host's
// window of another window system (an X11 window on Linux) gets a presenter while the editor is
// open, made by open on the thread that opens the editor; the frame draws into its window.
// Thread: GUI (dispatcher). The effect owns the editor once registered; this base registers
// nothing itself.

#include "platform/vst/AEffEditor.h"
#include "platform/vst/VstAbi.h"
#include "platform/vstgui/VSTGUIEditorInterface.h"

#include <memory>

namespace platform
{
class CHostWindow;
}

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface
{
public:
    static constexpr VstInt32 kLinearKnobMode = 2;

    explicit AEffGUIEditor(AudioEffect* pEffect) noexcept;
    // Releases a frame still open.
    ~AEffGUIEditor() override;

    bool getRect(ERect** ppRect) override;
    // Records the parent window and answers true; the derived editor makes the frame after
    // this. A parent of another window system gets its presenter first, of the editor
    // rectangle's size. False, recording nothing, when the parent is no window (null, or a
    // handle no window system here knows): the derived editor then opens nothing.
    bool open(void* pParentWindow) override;
    // Releases the frame (its window and every view), then the presenter, and forgets the
    // parent window.
    void close() override;
    // Redraws the frame's dirty views.
    void idle() override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    // Sets the process-wide knob mode (2 linear); answers true.
    bool setKnobMode(VstInt32 mode) override;

    virtual void setParameter(VstInt32 index, float value);
    // Paints area (null: the whole frame) now, held inside the effect's clip rectangle.
    virtual void draw(ERect* area);
    // The effect's clip rectangle for the editor's painting; false without one.
    virtual bool getEditorClipRect(ERect* rect);

    // VSTGUIEditorInterface: the frame's idle while a gesture runs; the effect hears the edits.
    void doIdleStuff() override;
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;

    // The presenter open for parent, a window of another window system, or null.
    platform::CHostWindow* hostWindowFor(void* parent) const noexcept;

protected:
    ERect rect{};

private:
    std::unique_ptr<platform::CHostWindow> m_pHostWindow;
};
