/*
 * Shows a text and lets the user change it in a native Win32 EDIT window laid over the control.
 * takeFocus creates and subclasses that window, and finishEdit is the single way out: it
 * optionally reads the text back, detaches the window from the frame, destroys it and its GDI
 * objects, and then reports a change. Return or a loss of focus applies the text, while Escape,
 * removal and destruction discard it. A non-null m_hEdit means that an edit is open. Text is held
 * as UTF-8 in m_text and converted to UTF-16 only for the window.
 */
#include "platform/vstgui/CTextEdit.h"

#include "platform/vstgui/CFrame.h"
#include "platform/win32/module_handle.h"

#include <cstring>
#include <utility>
#include <vector>

namespace
{
COLORREF toColorRef(const CColor& color) noexcept
{
    return RGB(color.red, color.green, color.blue);
}

// The result holds at least a terminating zero, so data() can be passed on as a string even for
// null, empty or unconvertible text.
std::vector<WCHAR> toWide(const char* text)
{
    std::vector<WCHAR> wide(1, 0);
    if (text == nullptr || text[0] == '\0')
        return wide;
    // A source length of -1 makes the count include the terminating zero, so the vector needs no
    // extra element.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (needed > 0)
    {
        wide.resize(static_cast<size_t>(needed));
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), needed);
    }
    return wide;
}

// The window's text as UTF-8, cut at a character boundary to fit capacity bytes with the zero.
void windowTextUtf8(HWND window, char* text, int capacity)
{
    text[0] = '\0';
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return;
    std::vector<WCHAR> wide(static_cast<size_t>(length) + 1, 0);
    GetWindowTextW(window, wide.data(), length + 1);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return;
    std::vector<char> utf8(static_cast<size_t>(bytes), 0);
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, utf8.data(), bytes, nullptr, nullptr);
    // The length is measured on the converted bytes, because UTF-8 can need more bytes than the
    // window has characters.
    int used = static_cast<int>(std::strlen(utf8.data()));
    if (used >= capacity)
    {
        used = capacity - 1;
        // Steps back while the first byte to be dropped is a continuation byte. With capacity 4
        // and the bytes 61 62 C3 A9, the cut moves from 3 to 2 and leaves "ab" instead of half a
        // character.
        while (used > 0 && (static_cast<unsigned char>(utf8[static_cast<size_t>(used)]) & 0xC0) == 0x80)
            --used;
    }
    std::memcpy(text, utf8.data(), static_cast<size_t>(used));
    text[used] = '\0';
}
}  // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text, CBitmap* background,
                     int32_t style)
    : CParamDisplay(size, background, style)
{
    setListener(listener);
    setTag(tag);
    setText(text);
}

CTextEdit::~CTextEdit()
{
    // Discarding closes the window without calling the listener, and leaves no window behind that
    // points to a destroyed field.
    finishEdit(false);
}

void CTextEdit::setText(const char* text)
{
    if (text == nullptr)
        text = "";
    // Longer text is cut at kMaxText bytes, and null counts as empty. The terminator is written
    // separately because the copy does not include it.
    const std::size_t length = strnlen(text, kMaxText);
    std::memcpy(m_text, text, length);
    m_text[length] = '\0';
    setDirty(true);
}

// Copies the whole buffer and not just the string, so the caller must provide kMaxText + 1 bytes
// whatever the length of the text.
void CTextEdit::getText(char* text) const
{
    if (text != nullptr)
        std::memcpy(text, m_text, sizeof(m_text));
}

void CTextEdit::setTextEditConvert(EditConvert convert)
{
    m_pEditConvert = convert;
    setDirty(true);
}

void CTextEdit::setTextEditConvert(EditConvertWithData convert, void* userData)
{
    m_pEditConvertWithData = convert;
    m_pEditUserData = userData;
    setDirty(true);
}

void CTextEdit::draw(CDrawContext* context)
{
    char input[kMaxText + 1];
    char shown[kMaxText + 1];
    // The converter takes a writable pointer, so it gets a copy and cannot alter the stored text
    // while drawing.
    std::memcpy(input, m_text, sizeof(m_text));
    shown[0] = '\0';
    if (m_pEditConvertWithData != nullptr)
        m_pEditConvertWithData(input, shown, m_pEditUserData);
    else if (m_pEditConvert != nullptr)
        m_pEditConvert(input, shown);
    else
        std::memcpy(shown, input, sizeof(input));
    // Puts a terminator in the last byte whatever the converter wrote there.
    shown[kMaxText] = '\0';
    drawText(context, shown, m_pBackground);
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const long& buttons)
{
    if (!getMouseEnabled() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    // Without an open edit the key is reported as unhandled. The same holds for keys other than
    // Return, Enter and Escape.
    if (m_hEdit == nullptr)
        return -1;
    if (keyCode.virt == kVstKeyReturn || keyCode.virt == kVstKeyEnter)
    {
        finishEdit(true);
        return 1;
    }
    if (keyCode.virt == kVstKeyEscape)
    {
        finishEdit(false);
        return 1;
    }
    return -1;
}

bool CTextEdit::removed(CView* parent)
{
    // Ends the edit before the base class detaches the control, while getFrame can still reach the
    // frame whose active edit and focus view must be cleared.
    finishEdit(false);
    return CParamDisplay::removed(parent);
}

void CTextEdit::takeFocus()
{
    CFrame* frame = getFrame();
    // Does nothing when an edit is already open, or when there is no system window to be the
    // parent of the new one.
    if (m_hEdit != nullptr || frame == nullptr || frame->getSystemWindow() == nullptr)
        return;
    // The frame tracks one active edit, so another field's edit is applied and closed before this
    // one opens.
    if (CTextEdit* other = frame->getActiveEdit())
        other->looseFocus();

    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    style |= m_horiAlign == kCenterText ? ES_CENTER : m_horiAlign == kRightText ? ES_RIGHT : ES_LEFT;
    // The window is a child of the frame's system window, so it is placed by the rectangle in
    // frame coordinates and not by m_size.
    const CRect area = getFrameRect();
    const std::vector<WCHAR> text = toWide(m_text);
    m_hEdit = CreateWindowExW(0, WIDE_TEXT("EDIT"), text.data(), style, area.left, area.top, area.getWidth(),
                              area.getHeight(), frame->getSystemWindow(), nullptr, platform::moduleInstance(), nullptr);
    if (m_hEdit == nullptr)
        return;
    // The pointer is stored before the procedure is replaced, because editWindowProc finds its
    // field through it. Messages that arrive before m_pfnEditProc is assigned go to
    // DefWindowProcW.
    SetWindowLongPtrW(m_hEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CTextEdit::editWindowProc)));
    if (m_pFont != nullptr)
    {
        const std::vector<WCHAR> face = toWide(m_pFont->getName());
        const int32_t fontStyle = m_pFont->getStyle();
        // A negative height asks for the character height rather than the cell height, so a font
        // of size 12 is passed as -12.
        m_hFont = CreateFontW(-m_pFont->getSize(), 0, 0, 0, (fontStyle & kBoldFace) != 0 ? FW_BOLD : FW_NORMAL,
                              (fontStyle & kItalicFace) != 0 ? TRUE : FALSE,
                              (fontStyle & kUnderlineFace) != 0 ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.data());
        if (m_hFont != nullptr)
            SendMessageW(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
    }
    m_hBrush = CreateSolidBrush(toColorRef(m_backColor));
    // The field is registered with the frame before SetFocus, which sends its messages at once, so
    // handlers that run during the call already find this edit.
    frame->setActiveEdit(this);
    frame->setFocusView(this);
    SetFocus(m_hEdit);
}

void CTextEdit::looseFocus()
{
    finishEdit(true);
}

void CTextEdit::convertTypedText(char* typed, char* converted)
{
    if (m_pEditConvertWithData != nullptr)
        m_pEditConvertWithData(typed, converted, m_pEditUserData);
    else if (m_pEditConvert != nullptr)
        m_pEditConvert(typed, converted);
    else
        std::memcpy(converted, typed, kMaxText + 1);
}

// Safe to call at any time: without an open edit it returns at once. With apply false, m_text
// stays as it was and the listener is not called.
void CTextEdit::finishEdit(bool apply)
{
    if (m_hEdit == nullptr || m_bEnding)
        return;
    // Clearing the focus or destroying the window can lead back here, and this flag makes such a
    // nested call return at once.
    m_bEnding = true;
    bool changed = false;
    if (apply)
    {
        char typed[kMaxText + 1];
        char converted[kMaxText + 1];
        // The text must be read now, while the window still exists.
        windowTextUtf8(m_hEdit, typed, kMaxText + 1);
        converted[0] = '\0';
        convertTypedText(typed, converted);
        converted[kMaxText] = '\0';
        // The comparison uses the converted text, so typing that converts to the stored string
        // does not count as a change.
        changed = std::strcmp(converted, m_text) != 0;
        setText(converted);
    }
    // From here on the field counts as closed, and the local handle is what remains for the
    // clean-up.
    const HWND edit = std::exchange(m_hEdit, nullptr);
    if (CFrame* frame = getFrame())
    {
        if (frame->getActiveEdit() == this)
            frame->setActiveEdit(nullptr);
        if (frame->getFocusView() == this)
            frame->setFocusView(nullptr);
    }
    // The edit window's own procedure back before it goes: its last messages find no field.
    if (m_pfnEditProc != nullptr)
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(std::exchange(m_pfnEditProc, nullptr)));
    SetWindowLongPtrW(edit, GWLP_USERDATA, 0);
    DestroyWindow(edit);
    // Font and brush go after the window, which was using them until it was destroyed.
    if (m_hFont != nullptr)
        DeleteObject(std::exchange(m_hFont, nullptr));
    if (m_hBrush != nullptr)
        DeleteObject(std::exchange(m_hBrush, nullptr));
    m_bEnding = false;
    setDirty(true);
    // The listener is called last, when the window is gone and the flags are reset, so it can set
    // the text or open a new edit. The field must survive the call, because endEdit follows it.
    if (changed && m_pListener != nullptr)
    {
        beginEdit();
        m_pListener->valueChanged(this);
        endEdit();
    }
}

LRESULT CTextEdit::editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* field = reinterpret_cast<CTextEdit*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (field == nullptr || field->m_hEdit != window || field->m_pfnEditProc == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // Held in a local because finishEdit clears the member.
    const WNDPROC editProc = field->m_pfnEditProc;
    switch (message)
    {
    case WM_GETDLGCODE:
        // A host's dialog would take Enter and Escape for its own buttons.
        return CallWindowProcW(editProc, window, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            field->looseFocus();  // the window is gone when this returns
            return 0;
        }
        if (wParam == VK_ESCAPE)
        {
            field->finishEdit(false);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0;  // handled on the key down; the edit would beep
        break;
    default:
        break;
    }
    return CallWindowProcW(editProc, window, message, wParam, lParam);
}

// Sets the colours on the device context and returns the brush that matches the background. The
// field keeps ownership: the brush is made in takeFocus and deleted in finishEdit, so the caller
// must not delete it.
HBRUSH CTextEdit::editBackgroundBrush(HDC dc) const
{
    SetTextColor(dc, toColorRef(m_fontColor));
    SetBkColor(dc, toColorRef(m_backColor));
    return m_hBrush;
}

bool CTextEdit::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CTextEdit") == 0 || CParamDisplay::isTypeOf(name);
}

// The copy receives the stored text but no open edit window. The converters' user data pointer is
// shared, so its target must outlive both fields.
CView* CTextEdit::newCopy() const
{
    auto* copy = new CTextEdit(m_size, m_pListener, m_nTag, m_text, m_pBackground, m_nStyle);
    copy->setFont(m_pFont);
    copy->m_fontColor = m_fontColor;
    copy->m_backColor = m_backColor;
    copy->m_frameColor = m_frameColor;
    copy->m_horiAlign = m_horiAlign;
    copy->m_pEditConvert = m_pEditConvert;
    copy->m_pEditConvertWithData = m_pEditConvertWithData;
    copy->m_pEditUserData = m_pEditUserData;
    copy->m_backOffset = m_backOffset;
    copy->setTransparency(getTransparency());
    return copy;
}
