#pragma once
// A native Windows "BUTTON" child of the editor frame's window: push button, check box, radio
// button or kick button, with a common-controls tooltip. A click (WM_COMMAND through the frame)
// toggles the value between 0 and 1 and tells the listener. Owns its window, its font and its
// tooltip window and releases them with the control.
// Thread: GUI. setValue and setEnabled may come from the host's parameter thread: they only
// store, and applyPendingState (the editor's idle) brings the window in step on the GUI thread.

#include "platform/vstgui/CControl.h"

#include <atomic>

class CVstWButton : public CControl
{
public:
    enum Kind : int32_t
    {
        kPushButton = 0,
        kCheckBox = 1,
        kRadioButton = 2,
        kKickButton = 3,
    };

    // title and toolTip are UTF-8.
    CVstWButton(const CRect& size, CControlListener* listener, CFrame* frame, int32_t tag, const char* title,
                int32_t kind, const char* toolTip);
    ~CVstWButton() override;

    void draw(CDrawContext* context) override;
    // The view's dirty flag alone: value changes need no toolkit redraw.
    bool isDirty() const override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    bool isTypeOf(const char* name) const override;
    // Shares the native window, which stays the original's.
    CView* newCopy() const override;
    int32_t onNativeCommand(CDrawContext* context, HWND window, uint32_t message, WPARAM wParam,
                            LPARAM lParam) override;
    void setValue(float value) override;

    virtual void setFont(const WCHAR* face, int32_t height, int32_t width);
    virtual void setEnabled(bool enabled);
    // GUI thread: the stored value and enabling go to the window.
    void applyPendingState();

    HWND getWindow() const noexcept { return m_hWnd; }
    HWND getTooltipWindow() const noexcept { return m_hTooltip; }
    HFONT getFontHandle() const noexcept { return m_hFont; }
    // The logical font the window's font was made from.
    const LOGFONTW& getLogFont() const noexcept { return m_logFont; }

protected:
    // A copy on the original's window, which it does not own.
    CVstWButton(const CVstWButton& original, HWND sharedWindow);
    void showState(bool invalidate);

    bool m_bPushState = false;
    bool m_bCheckState = false;
    HWND m_hWnd = nullptr;
    HWND m_hTooltip = nullptr;
    HFONT m_hFont = nullptr;
    LOGFONTW m_logFont{};
    bool m_bOwnsWindow = true;
    std::atomic<bool> m_bStatePending{false};
    std::atomic<int> m_nPendingEnabled{-1};  // -1 none, else the enabling to apply
};

// Bytes of the tool record for a common-controls major version: 72 from version 6, else 64;
// 0 when no version could be asked (hasVersion false).
unsigned int toolRecordSize(bool hasVersion, unsigned long majorVersion) noexcept;
