/*
 * Runs a one-shot timer on the frame's window and, when it fires, builds a native tooltip for the
 * view last reported under the mouse. onMouseMoved starts the timer, onTimer stops it and calls
 * show, and the other events go through hide, which undoes whichever stage was reached. The
 * tooltip window is made anew for each showing.
 */
#include "platform/vstgui/CTooltipSupport.h"

#include "platform/vstgui/CFrame.h"
#include "platform/win32/module_handle.h"

#include <utility>
#include <vector>

CTooltipSupport::CTooltipSupport(CFrame* frame, int32_t delayMs) : m_pFrame(frame), m_nDelayMs(delayMs) {}

CTooltipSupport::~CTooltipSupport()
{
    hide();
}

void CTooltipSupport::onMouseMoved(CView* view)
{
    // Moves within one view do not restart the delay, and since onMouseDown keeps m_pView, a
    // tooltip dismissed by a click stays away until the mouse has left the view.
    if (view == m_pView)
        return;
    hide();
    m_pView = view;
    int32_t size = 0;
    // One byte is no more than a terminating zero, so there is no text to show.
    if (view == nullptr || !view->getAttributeSize(kCViewTooltipAttribute, size) || size <= 1)
        return;
    const HWND window = m_pFrame != nullptr ? m_pFrame->getSystemWindow() : nullptr;
    if (window != nullptr)
        m_bTimerRunning = SetTimer(window, kTimerId, static_cast<UINT>(m_nDelayMs), nullptr) != 0;
}

void CTooltipSupport::onMouseDown()
{
    hide();
}

void CTooltipSupport::onMouseExited()
{
    hide();
    m_pView = nullptr;
}

void CTooltipSupport::onTimer()
{
    // A Windows timer repeats until it is killed.
    if (m_bTimerRunning && m_pFrame != nullptr && m_pFrame->getSystemWindow() != nullptr)
        KillTimer(m_pFrame->getSystemWindow(), kTimerId);
    m_bTimerRunning = false;
    show();
}

void CTooltipSupport::detach()
{
    // Call this while the frame's window still exists: hide needs its handle to kill the timer.
    hide();
    m_pView = nullptr;
}

void CTooltipSupport::hide()
{
    if (m_bTimerRunning && m_pFrame != nullptr && m_pFrame->getSystemWindow() != nullptr)
        KillTimer(m_pFrame->getSystemWindow(), kTimerId);
    m_bTimerRunning = false;
    if (m_hTooltip != nullptr)
        DestroyWindow(std::exchange(m_hTooltip, nullptr));
    m_bShowing = false;
}

void CTooltipSupport::show()
{
    if (m_pView == nullptr || m_pFrame == nullptr || m_pFrame->getSystemWindow() == nullptr)
        return;
    int32_t size = 0;
    if (!m_pView->getAttributeSize(kCViewTooltipAttribute, size) || size <= 1)
        return;
    // The extra zeroed byte terminates text stored without a zero. UTF-16 never needs more units
    // than UTF-8 has bytes, so the same count is enough below.
    std::vector<char> utf8(static_cast<size_t>(size) + 1, 0);
    if (!m_pView->getAttribute(kCViewTooltipAttribute, size, utf8.data(), size))
        return;
    std::vector<WCHAR> text(utf8.size(), 0);
    if (MultiByteToWideChar(CP_UTF8, 0, utf8.data(), -1, text.data(), static_cast<int>(text.size())) == 0)
        return;

    const HWND frameWindow = m_pFrame->getSystemWindow();
    m_hTooltip =
        CreateWindowExW(0, TOOLTIPS_CLASSW, WIDE_TEXT(""), WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, frameWindow, nullptr, platform::moduleInstance(), nullptr);
    if (m_hTooltip == nullptr)
        return;
    const CRect area = m_pView->getFrameRect();
    TOOLINFOW tool{};
    // The size without the last member is accepted by common controls 5 as well as 6; version 5
    // refuses the full size.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tooltip subclasses the frame's window to see its mouse messages, so the frame forwards
    // none.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = frameWindow;
    tool.uId = 1;
    tool.rect = RECT{area.left, area.top, area.right, area.bottom};
    tool.hinst = platform::moduleInstance();
    tool.lpszText = text.data();
    if (SendMessageW(m_hTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == 0)
    {
        DestroyWindow(std::exchange(m_hTooltip, nullptr));
        return;
    }
    m_bShowing = true;
}
