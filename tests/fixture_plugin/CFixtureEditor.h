#pragma once
#include <array>
#include <atomic>

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CControlListener.h"

class CControl;

// The fixture gain's small editor, for testing hosts and the toolkit on both platforms: a bar
// for "Gain" (a click sets the value at its x position), a switch for "Invert" (a click
// toggles it), a display of the gain and a text field of no parameter (a click opens its
// native edit window). setParameter may come from the audio thread and only
// stores the value; idle (GUI thread) hands it to the controls, which redraw when dirty.
class CFixtureEditor : public AEffGUIEditor, public CControlListener
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 60;

    explicit CFixtureEditor(AudioEffect* pEffect);

    bool open(void* pParentWindow) override;
    void close() override;
    void idle() override;
    void setParameter(VstInt32 index, float value) override;

    // The control's edit gestures reach the host through the frame; this sends the value.
    void valueChanged(CControl* pControl) override;

private:
    static constexpr int kParams = 2;
    static constexpr int32_t kNoteTag = 100;

    std::array<std::atomic<float>, kParams> m_afValues{};
    std::array<CControl*, kParams> m_apControls{};
    CControl* m_pDisplay = nullptr;
};
