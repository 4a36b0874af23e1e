#pragma once
// The type words of control records and the kind of control each makes. Words compare without
// regard to case; the first word of the list that matches decides. Plain functions; any thread.

enum class ControlType
{
    kKnob,
    kLogKnob,
    kWinButton,
    kWinKickButton,
    kWinCheckBox,
    kWinRadioButton,
    kDisplay,
    kNumberEdit,
    kTextEdit,
    kHorizontalSlider,
    kVerticalSlider,
    kAboutBox,
    kMeterLed,
    kAnimKnob,
    kAnimLogKnob,
    kUser,
    kContainer,
    kUnknown,
};

ControlType controlTypeOf(const char* word) noexcept;

// ASCII letters only, whatever locale the host has set.
bool equalsIgnoringCase(const char* a, const char* b) noexcept;
