#pragma once
// Numeric entry field: a text field that keeps a number in natural units within [min, max],
// shows it through a value-to-text converter, reads typed text with a decimal point or comma,
// and exchanges normalised values (0 to 1 over [min, max]; 0 for an empty range) with the
// editor. Thread: GUI; setValue may come from the host's parameter thread: it only stores the
// number, and the field's text follows on the GUI thread (drawing, reading, editing).

#include "platform/vstgui/CTextEdit.h"

#include <atomic>

class CNumberEdit : public CTextEdit
{
public:
    using StringConvert = void (*)(float value, char* text);
    using ValueTextConvert = void (*)(float value, char* text, void* userData);

    CNumberEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text, CBitmap* background,
                int32_t style);

    // The converters' text of the value, else "%2.2f".
    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    void takeFocus() override;
    // Normalised in, normalised out; the value itself is natural.
    void setValue(float normalised) override;
    float getValue() const override;
    void setStringConvert(StringConvert convert) override;
    // The field's text as given (an edit's typed text among others): it holds the number now,
    // also when the host set a value since the text was last made.
    void setText(const char* text) override;

    virtual void setValueTextConvert(ValueTextConvert convert, void* userData);
    // The typed text read and clamped; the value takes it.
    virtual float getNaturalValue();
    virtual void setNaturalValue(float value);
    virtual void setStepCount(int32_t count);
    virtual void setIncrements(float increment, float fine);
    // The text read into the value unclamped, then the edit ends.
    virtual void applyText();
    virtual void clampValue(float& value) const;

    // The field's edit conversion: the number of input rewritten with one decimal, copied to output.
    static void defaultEditConvert(char* input, char* output);

protected:
    // A typed number is taken as typed, at full precision, with a decimal comma as a point.
    void convertTypedText(char* typed, char* converted) override;
    // The value's text as the converters make it; empty without any.
    void makeValueText(float value, char* text) const;
    // The field's text from the value, when a value arrived since the text was made.
    void refreshText();
    float readText();

    StringConvert m_pStringConvert = nullptr;
    ValueTextConvert m_pValueTextConvert = nullptr;
    void* m_pUserData = nullptr;
    float m_fIncrement = 0.01f;
    float m_fFineIncrement = 0.0015f;
    int32_t m_nStepCount = 10;
    std::atomic<bool> m_bTextStale{false};
};
