#include "editor/description/ControlTypes.h"

namespace
{
struct TypeWord
{
    const char* word;
    ControlType type;
};

const TypeWord kTypeWords[] = {
    {"dial", ControlType::kKnob},
    {"knob", ControlType::kKnob},
    {"knob_log", ControlType::kLogKnob},
    {"WinButton", ControlType::kWinButton},
    {"WinKickButton", ControlType::kWinKickButton},
    {"WinCheckBox", ControlType::kWinCheckBox},
    {"WinRadioButton", ControlType::kWinRadioButton},
    {"display", ControlType::kDisplay},
    {"edit", ControlType::kNumberEdit},
    {"textEdit", ControlType::kTextEdit},
    {"HorizontalSlider", ControlType::kHorizontalSlider},
    {"HSlider", ControlType::kHorizontalSlider},
    {"VerticalSlider", ControlType::kVerticalSlider},
    {"VSlider", ControlType::kVerticalSlider},
    {"AboutBox", ControlType::kAboutBox},
    {"MeterLED", ControlType::kMeterLed},
    {"AnimKnob", ControlType::kAnimKnob},
    {"AnimKnob_Log", ControlType::kAnimLogKnob},
    {"User", ControlType::kUser},
    {"Container", ControlType::kContainer},
};

char lowerAscii(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool equalsIgnoringCase(const char* a, const char* b) noexcept
{
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    return *a == *b;
}

ControlType controlTypeOf(const char* word) noexcept
{
    for (const TypeWord& entry : kTypeWords)
        if (equalsIgnoringCase(entry.word, word))
            return entry.type;
    return ControlType::kUnknown;
}
