#pragma once
// What the frame asks of the editor that made it: idle work during long mouse gestures and
// the edit gestures the host brackets its automation with. GUI thread.

#include <cstdint>

class CFrame;

class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;
    // Lets the frame repaint what is dirty while a mouse gesture runs.
    virtual void doIdleStuff() {}
    // The user starts and ends changing the control with this tag.
    virtual void beginEdit(int32_t /*tag*/) {}
    virtual void endEdit(int32_t /*tag*/) {}
    CFrame* getFrame() const noexcept { return frame; }

    // The process-wide knob mode: 2 linear, anything else circular. Any thread.
    static int32_t getKnobMode() noexcept;
    static void setProcessKnobMode(int32_t mode) noexcept;

protected:
    CFrame* frame = nullptr;  // owned by the editor while its window is open
};
