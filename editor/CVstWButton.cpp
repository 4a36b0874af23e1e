#include "editor/CVstWButton.h"

#include "editor/EditorText.h"
#include "platform/vstgui/CFrame.h"
#include "platform/win32/module_handle.h"

#include <cstring>

namespace
{
constexpr DWORD kToolRecordV3Size = 72;
constexpr DWORD kToolRecordV2Size = 64;
constexpr DWORD kVersionWithV3Record = 6;
constexpr LONG kToolRectSize = 100;
constexpr LPARAM kMaxTipWidth = 300;  // pixels; a width makes the native tip break its lines
constexpr int kFaceChars = 31;

// The check box and radio styles are the non-automatic ones: Windows does not change their mark on
// a click, so the mark moves only when showState sends BM_SETCHECK. A kick button, like an unknown
// kind, gets the plain push style.
DWORD styleOf(int32_t kind)
{
    switch (kind)
    {
    case CVstWButton::kCheckBox:
        return BS_CHECKBOX;
    case CVstWButton::kRadioButton:
        return BS_RADIOBUTTON;
    default:
        return BS_PUSHBUTTON;
    }
}

// The size of the tool record the loaded common controls take.
UINT commonControlsToolRecordSize()
{
    HMODULE module = GetModuleHandleA("comctl32.dll");
    if (module == nullptr)
        return 0;
    // Through the generic function type, which any function pointer may be cast to and from.
    auto getVersion =
        reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetVersion")));
    if (getVersion == nullptr)
        return toolRecordSize(false, 0);
    DLLVERSIONINFO version{};
    version.cbSize = sizeof version;
    const bool asked = getVersion(&version) == S_OK;
    return toolRecordSize(asked, asked ? version.dwMajorVersion : 0);
}
}  // namespace

unsigned int toolRecordSize(bool hasVersion, unsigned long majorVersion) noexcept
{
    if (!hasVersion)
        return 0;
    return majorVersion >= kVersionWithV3Record ? kToolRecordV3Size : kToolRecordV2Size;
}

CVstWButton::CVstWButton(const CRect& size, CControlListener* listener, CFrame* frame, int32_t tag, const char* title,
                         int32_t kind, const char* toolTip)
    : CControl(size, listener, tag, nullptr)
{
    m_bPushState = kind != kCheckBox && kind != kRadioButton && kind != kKickButton;
    m_bCheckState = kind == kCheckBox || kind == kRadioButton;
    const HINSTANCE instance = platform::moduleInstance();
    HWND parent = frame != nullptr ? frame->getSystemWindow() : nullptr;

    WCHAR wideTitle[kWideTextSize];
    utf8ToWide(title != nullptr ? title : "", wideTitle, kWideTextSize);
    m_hWnd = CreateWindowExW(0, WIDE_TEXT("BUTTON"), wideTitle, WS_CHILD | WS_VISIBLE | styleOf(kind), size.left,
                             size.top, size.getWidth(), size.getHeight(), parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(tag)), instance, nullptr);

    WCHAR wideTip[kWideTextSize];
    utf8ToWide(toolTip != nullptr ? toolTip : "", wideTip, kWideTextSize);
    m_hTooltip = CreateWindowExW(0, WIDE_TEXT("tooltips_class32"), WIDE_TEXT(""), WS_POPUP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (m_hTooltip == nullptr)
        return;
    SendMessageW(m_hTooltip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    TOOLINFOW tool{};
    tool.cbSize = commonControlsToolRecordSize();
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_hWnd;
    tool.uId = 0;
    tool.rect = RECT{0, 0, kToolRectSize, kToolRectSize};
    tool.hinst = instance;
    tool.lpszText = wideTip;
    if (SendMessageW(m_hTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == 0)
    {
        DestroyWindow(m_hTooltip);
        m_hTooltip = nullptr;
    }
}

CVstWButton::~CVstWButton()
{
    // Destroying the parent window also destroys its children, so a stored handle may already be
    // dead here; hence IsWindow. The font goes last, once an owned window no longer uses it.
    if (m_hTooltip != nullptr && IsWindow(m_hTooltip))
        DestroyWindow(m_hTooltip);
    if (m_bOwnsWindow && m_hWnd != nullptr && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    if (m_hFont != nullptr)
        DeleteObject(m_hFont);
}

void CVstWButton::draw(CDrawContext*) {}

bool CVstWButton::isDirty() const
{
    return CView::isDirty();
}

bool CVstWButton::attached(CView* parent)
{
    // The frame it is attached to takes the click's edit gesture to the host.
    CControl::attached(parent);
    if (m_hWnd != nullptr)
        ShowWindow(m_hWnd, SW_SHOW);
    return true;
}

bool CVstWButton::removed(CView* parent)
{
    if (m_hWnd != nullptr)
        ShowWindow(m_hWnd, SW_HIDE);
    return CControl::removed(parent);
}

bool CVstWButton::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CVstWButton") == 0 || CControl::isTypeOf(name);
}

CVstWButton::CVstWButton(const CVstWButton& original, HWND sharedWindow)
    : CControl(original.m_size, original.m_pListener, original.m_nTag, nullptr), m_bPushState(original.m_bPushState),
      m_bCheckState(original.m_bCheckState), m_hWnd(sharedWindow), m_bOwnsWindow(false)
{
    m_fValue.store(original.m_fValue.load());
}

CView* CVstWButton::newCopy() const
{
    return new CVstWButton(*this, m_hWnd);
}

void CVstWButton::setValue(float value)
{
    CControl::setValue(value);
    // Set after the value, so a GUI thread that sees the flag also finds the new value.
    m_bStatePending.store(true);
    CView::setDirty(false);
}

void CVstWButton::setEnabled(bool enabled)
{
    m_nPendingEnabled.store(enabled ? 1 : 0);
}

void CVstWButton::applyPendingState()
{
    if (m_hWnd == nullptr)
        return;
    // The exchange takes the request and clears it in one step; one arriving just afterwards stays
    // for the next call.
    const int enabled = m_nPendingEnabled.exchange(-1);
    if (enabled >= 0)
        EnableWindow(m_hWnd, enabled != 0 ? TRUE : FALSE);
    // Cleared before showState reads the value: a setValue in between raises the flag again and is
    // not lost.
    if (m_bStatePending.exchange(false))
        showState(true);
}

void CVstWButton::showState(bool invalidate)
{
    if (m_hWnd == nullptr)
        return;
    // The fraction is cut off, so 1.0 sends 1 but 0.7 sends 0.
    const auto state = static_cast<WPARAM>(static_cast<int>(m_fValue.load()));
    if (m_bPushState)
        SendMessageW(m_hWnd, BM_SETSTATE, state, 0);
    if (m_bCheckState)
        SendMessageW(m_hWnd, BM_SETCHECK, state, 0);
    if (invalidate)
    {
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateWindow(m_hWnd);
    }
}

int32_t CVstWButton::onNativeCommand(CDrawContext*, HWND, uint32_t, WPARAM wParam, LPARAM)
{
    // The result is 1 for another control's command and 0 for this one's, even when the
    // notification is not a click.
    if (LOWORD(wParam) != static_cast<WORD>(getTag()))
        return 1;
    if (HIWORD(wParam) != BN_CLICKED)
        return 0;
    // Any non-zero value counts as on: 0.5 becomes 0, and 0 becomes 1.
    m_fValue.store(m_fValue.load() == 0.0f ? 1.0f : 0.0f);
    m_bStatePending.store(false);
    // Takes the keyboard focus off the button, so a later space key does not press it.
    SetFocus(nullptr);
    showState(false);
    beginEdit();
    if (m_pListener != nullptr)
        m_pListener->valueChanged(this);
    endEdit();
    return 0;
}

void CVstWButton::setFont(const WCHAR* face, int32_t height, int32_t width)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    // At most 31 characters are copied into the zeroed 32-character field, which leaves the
    // terminator in place. A null face leaves the name empty.
    for (int i = 0; face != nullptr && i < kFaceChars && face[i] != 0; ++i)
        font.lfFaceName[i] = face[i];
    HFONT made = CreateFontIndirectW(&font);
    if (made == nullptr)
        return;
    // The window gets the new font before the old one is deleted, so it never holds a deleted
    // font. If creation failed, the old font stays in use.
    if (m_hWnd != nullptr)
        SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (m_hFont != nullptr)
        DeleteObject(m_hFont);
    m_hFont = made;
    m_logFont = font;
}
