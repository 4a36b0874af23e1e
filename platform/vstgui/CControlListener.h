#pragma once
// Told by controls of the user's changes and edit gestures. GUI thread (the frame's mouse,
// wheel, key and native command handling).

#include <cstdint>

class CControl;

class CControlListener
{
public:
    virtual ~CControlListener() = default;
    // After each change the user makes.
    virtual void valueChanged(CControl* control) = 0;
    // A click with modifier keys; answers 1 when the listener took it (the control then ignores
    // it).
    virtual int32_t controlModifierClicked(CControl* /*control*/, long /*buttons*/) { return 0; }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};
