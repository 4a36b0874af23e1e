#pragma once
// Shows the tooltip attribute of the view under the mouse in a native tooltip window once the
// mouse has rested on it for the delay, and hides it when the mouse moves to another view,
// leaves the frame or a button goes down. The delay is this class's timer alone: the native
// window is a tracking tooltip, shown at once below the pointer. Owned by its frame
// (setTooltipSupport). Thread: GUI.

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
    static constexpr int32_t kBelowPointer = 20;  // pixels from the pointer to the tooltip's top

    explicit CTooltipSupport(CFrame* frame, int32_t delayMs = kDefaultDelayMs);
    ~CTooltipSupport() override;

    // From the frame on every move: the view now under the mouse (null: none). A move on the
    // same view before the tooltip shows starts the delay again.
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
    void startTimer();

    CFrame* m_pFrame;
    int32_t m_nDelayMs;
    CView* m_pView = nullptr;  // not owned: the frame tells before a view goes
    HWND m_hTooltip = nullptr;
    bool m_bShowing = false;
    bool m_bTimerRunning = false;
};
