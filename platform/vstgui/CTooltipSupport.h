#pragma once
// Shows the tooltip attribute of the view under the mouse in a native tooltip window once the
// mouse has rested on it for the delay, and hides it when the mouse moves to another view,
// leaves the frame or a button goes down. Owned by its frame (setTooltipSupport). Thread: GUI.

#include "platform/vstgui/CReferenceCounter.h"
#include "platform/win32/win32_api.h"

#include <cstdint>

class CFrame;
class CView;

class CTooltipSupport : public CReferenceCounter
{
public:
    static constexpr int32_t kDefaultDelayMs = 500;
    static constexpr UINT_PTR kTimerId = 0x7470;  // on the frame's window

    explicit CTooltipSupport(CFrame* frame, int32_t delayMs = kDefaultDelayMs);
    ~CTooltipSupport() override;

    // From the frame: the view under the mouse changed (null: none).
    void onMouseMoved(CView* view);
    void onMouseDown();
    void onMouseExited();
    // From the frame's window on WM_TIMER with kTimerId.
    void onTimer();
    // The frame's window goes away: the tooltip window and the timer go with it.
    void detach();

    int32_t getDelay() const noexcept { return m_nDelayMs; }
    bool isShowing() const noexcept { return m_bShowing; }
    CView* getCurrentView() const noexcept { return m_pView; }
    HWND getTooltipWindow() const noexcept { return m_hTooltip; }

private:
    void hide();
    void show();

    CFrame* m_pFrame;
    int32_t m_nDelayMs;
    CView* m_pView = nullptr;  // not owned: the frame tells before a view goes
    HWND m_hTooltip = nullptr;
    bool m_bShowing = false;
    bool m_bTimerRunning = false;
};
