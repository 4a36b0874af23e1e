#pragma once
// A text field (UTF-8, at most 255 characters) shown like a parameter display; a click opens a
// native edit window over it, and the end of the edit (Enter in the edit window or from the
// host's keys, a click beside the field, losing the focus) runs the typed text through the edit
// converter into the field and tells the listener when it changed; Escape, in the edit window or
// from the host's keys, keeps the old text. Thread: GUI.

#include "platform/vstgui/CParamDisplay.h"

class CTextEdit : public CParamDisplay
{
public:
    static constexpr int kMaxText = 255;
    using EditConvert = void (*)(char* input, char* output);
    using EditConvertWithData = void (*)(char* input, char* output, void* userData);

    CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);
    // Ends an edit still open, dropping what was typed.
    ~CTextEdit() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool removed(CView* parent) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    void takeFocus() override;
    // Ends the edit: the typed text through the converter into the field, the listener told.
    void looseFocus() override;

    virtual void setText(const char* text);
    // Copies the text (at most kMaxText characters and the zero) into text.
    virtual void getText(char* text) const;
    virtual void setTextEditConvert(EditConvert convert);
    virtual void setTextEditConvert(EditConvertWithData convert, void* userData);

    const char* text() const noexcept { return m_text; }
    // The native edit window while an edit is open, else null.
    HWND getEditWindow() const noexcept { return m_hEdit; }
    // Colours for the edit window's WM_CTLCOLOREDIT; the brush lives while the edit is open.
    HBRUSH editBackgroundBrush(HDC dc) const;

protected:
    // The typed text as the field takes it at the end of an edit: through the edit converter.
    virtual void convertTypedText(char* typed, char* converted);
    // Ends the edit; with apply the typed text is taken.
    void finishEdit(bool apply);
    // Subclass of the edit window: Enter and Escape end the edit, the rest goes to the edit.
    static LRESULT editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    char m_text[kMaxText + 1] = {};
    EditConvert m_pEditConvert = nullptr;
    EditConvertWithData m_pEditConvertWithData = nullptr;
    void* m_pEditUserData = nullptr;
    HWND m_hEdit = nullptr;
    WNDPROC m_pfnEditProc = nullptr;  // the edit window's own procedure while subclassed
    HFONT m_hFont = nullptr;
    HBRUSH m_hBrush = nullptr;
    bool m_bEnding = false;
};
