/*
 * Keeps a number and its text in step inside a text field. The value setters store the clamped
 * number and raise m_bTextStale; refreshText turns it into text later, before drawing, reading or
 * focus. Reading goes the other way: getValue and getNaturalValue parse the text and store the
 * clamped result, so even a getter changes the field. Text set through setText clears the flag,
 * because it then stands for the number until the next value arrives.
 */
#include "editor/CNumberEdit.h"

#include "editor/EditorText.h"
#include "editor/NumberField.h"
#include "plugin_core/NumberText.h"

#include <cstring>

namespace
{
constexpr int kDrawDecimals = 2;
}  // namespace

CNumberEdit::CNumberEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text,
                         CBitmap* background, int32_t style)
    : CTextEdit(size, listener, tag, nullptr, background, style)
{
    setText(text != nullptr ? text : "");
    setTextEditConvert(defaultEditConvert);
}

void CNumberEdit::makeValueText(float value, char* text) const
{
    // Leaves an empty string when no converter is set. If both are, m_pStringConvert wins.
    text[0] = '\0';
    if (m_pStringConvert != nullptr)
        m_pStringConvert(value, text);
    else if (m_pValueTextConvert != nullptr)
        m_pValueTextConvert(value, text, m_pUserData);
    text[kValueTextSize - 1] = '\0';
}

void CNumberEdit::refreshText()
{
    // The flag is cleared before the number is read: a value arriving in between raises it again
    // and gets its own refresh. Cleared afterwards, that value would be missed.
    if (!m_bTextStale.exchange(false))
        return;
    char text[kValueTextSize];
    makeValueText(m_fValue.load(), text);
    // The base version is called because this class's setText would clear the flag again.
    CTextEdit::setText(text);
}

void CNumberEdit::setText(const char* text)
{
    m_bTextStale.store(false);
    CTextEdit::setText(text);
}

void CNumberEdit::convertTypedText(char* typed, char* converted)
{
    decimalCommaToPoint(typed);
    // Copies a fixed size, so both buffers must hold kMaxText + 1 characters. The typed buffer has
    // been changed as well.
    std::memcpy(converted, typed, kMaxText + 1);
}

void CNumberEdit::setValue(float normalised)
{
    float value = normalisedToNatural(normalised, m_fMin, m_fMax);
    clampValue(value);
    // The number goes in before the flag, so whoever sees the flag also finds the new number.
    m_fValue.store(value);
    m_bTextStale.store(true);
}

void CNumberEdit::setNaturalValue(float value)
{
    // With limits of 20 and 120, a value of 150 is kept as 120.
    clampValue(value);
    m_fValue.store(value);
    m_bTextStale.store(true);
}

float CNumberEdit::readText()
{
    // A number set since the last refresh must reach the text first, or the old text would be
    // parsed and replace it.
    refreshText();
    char text[kValueTextSize];
    getText(text);
    const float value = readTypedNumber(text);
    setText(text);
    return value;
}

float CNumberEdit::getNaturalValue()
{
    float value = readText();
    clampValue(value);
    m_fValue.store(value);
    return value;
}

float CNumberEdit::getValue() const
{
    // Reading the text is part of the value: the field's own, not the caller's, state changes.
    const float value = const_cast<CNumberEdit*>(this)->getNaturalValue();
    return naturalToNormalised(value, m_fMin, m_fMax);
}

void CNumberEdit::applyText()
{
    m_fValue.store(readText());
    looseFocus();
}

void CNumberEdit::clampValue(float& value) const
{
    value = clampToRange(value, m_fMin, m_fMax);
}

void CNumberEdit::setStringConvert(StringConvert convert)
{
    m_pStringConvert = convert;
}

void CNumberEdit::setValueTextConvert(ValueTextConvert convert, void* userData)
{
    m_pValueTextConvert = convert;
    m_pUserData = userData;
}

void CNumberEdit::setStepCount(int32_t count)
{
    // Zero or a negative count is ignored and the previous one stays.
    if (count > 0)
        m_nStepCount = count;
}

void CNumberEdit::setIncrements(float increment, float fine)
{
    m_fIncrement = increment;
    m_fFineIncrement = fine;
}

void CNumberEdit::takeFocus()
{
    // Refreshed first so that editing starts from the latest number.
    refreshText();
    CTextEdit::takeFocus();
}

void CNumberEdit::draw(CDrawContext* context)
{
    refreshText();
    // A local buffer: the drawn text does not replace the field's own text.
    char text[kValueTextSize];
    if (m_pStringConvert != nullptr || m_pValueTextConvert != nullptr)
        makeValueText(m_fValue.load(), text);
    else
        formatFixed(m_fValue.load(), kDrawDecimals, text, sizeof text);
    drawText(context, text);
    setDirty(false);
}

bool CNumberEdit::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CNumberEdit") == 0 || CTextEdit::isTypeOf(name);
}

CView* CNumberEdit::newCopy() const
{
    auto* copy = new CNumberEdit(m_size, m_pListener, m_nTag, m_text, m_pBackground, m_nStyle);
    copy->m_fMin = m_fMin;
    copy->m_fMax = m_fMax;
    // Copied directly, since setValue would take the natural number for a normalised one.
    copy->m_fValue.store(m_fValue.load());
    copy->m_fDefaultValue = m_fDefaultValue;
    copy->setFont(m_pFont);
    copy->setFontColor(m_fontColor);
    copy->setBackColor(m_backColor);
    copy->m_pStringConvert = m_pStringConvert;
    copy->m_pValueTextConvert = m_pValueTextConvert;
    copy->m_pUserData = m_pUserData;
    copy->m_fIncrement = m_fIncrement;
    copy->m_fFineIncrement = m_fFineIncrement;
    copy->m_nStepCount = m_nStepCount;
    // Carries over a pending refresh, which the constructor's setText has cleared in the copy.
    copy->m_bTextStale.store(m_bTextStale.load());
    return copy;
}

void CNumberEdit::defaultEditConvert(char* input, char* output)
{
    // Both buffers must hold kValueTextSize characters.
    convertTypedNumber(input, kValueTextSize, output, kValueTextSize);
}
