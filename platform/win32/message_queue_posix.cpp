// Stand-in of the Win32 message queue: posted messages first, then WM_PAINT for
// windows with an update region, then due timers; the tick count from a
// monotonic clock.
#include <chrono>
#include <deque>
#include <vector>

#include "platform/win32/standin_test_posix.h"
#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

struct CTimer
{
    HWND hWindow;
    UINT_PTR nId;
    DWORD nPeriod;
    // A GetTickCount value, which wraps, so compare it through dueBy and not with a plain
    // less-than.
    DWORD nDue;
    TIMERPROC pfnProc;
};

std::deque<MSG>& postedMessages()
{
    static std::deque<MSG> queue;
    return queue;
}

std::vector<CTimer>& timers()
{
    static std::vector<CTimer> list;
    return list;
}

bool dueBy(const CTimer& timer, DWORD now)
{
    // The signed difference keeps the order right across the tick count's wrap: with nDue 5 just
    // after it and now 0xFFFFFFFB just before, the result is -10, so the timer is not due yet.
    return static_cast<std::int32_t>(now - timer.nDue) >= 0;
}

bool matches(HWND filter, HWND window, UINT first, UINT last, UINT message)
{
    // A first and last of 0 let every message through; otherwise both ends of the range are
    // included.
    return (filter == nullptr || filter == window) &&
           ((first == 0 && last == 0) || (message >= first && message <= last));
}

// A WM_PAINT for a shown window with an update region.
bool pendingPaint(HWND filter, MSG& message)
{
    for (const CStandInWindow* window : liveWindows())
    {
        if (!window->updateRegion.empty() && shownOnScreen(*window) &&
            (filter == nullptr || filter == handleOf(window)))
        {
            // The update region stays as it is, so the same paint is found again until something
            // else empties it.
            message = MSG{handleOf(window), WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
            return true;
        }
    }
    return false;
}

// Whether a posted message or a timer of this window belongs to root's windows
// (those without a window only to the loop over every window); with the lock
// held.
bool belongsTo(HWND window, HWND root)
{
    if (root == nullptr || window == nullptr)
        return root == nullptr;
    const CStandInWindow* record = windowOf(window);
    // A posted message whose window is gone belongs to no root, so only a run with a null root
    // takes it.
    return record != nullptr && insideTree(*record, root);
}

// Fires every timer of root's windows due now; answers how many.
int fireDueTimers(HWND root)
{
    // Collected under the lock and dispatched after it, since a timer procedure may call SetTimer
    // or KillTimer and change the list being walked.
    std::vector<MSG> due;
    {
        CStandInLock lock(standinLock());
        const DWORD now = GetTickCount();
        for (CTimer& timer : timers())
        {
            if (dueBy(timer, now) && belongsTo(timer.hWindow, root))
            {
                // Counted from now, not from the old due time, so missed periods merge: period
                // 100, due at 1000 and seen at 1350 fires once and is next due at 1450.
                timer.nDue = now + timer.nPeriod;
                due.push_back(
                    {timer.hWindow, WM_TIMER, timer.nId, reinterpret_cast<LPARAM>(timer.pfnProc), now, {0, 0}});
            }
        }
    }
    for (const MSG& message : due)
        DispatchMessageW(&message);
    return static_cast<int>(due.size());
}

}  // namespace

void forgetWindowTimers(HWND window)
{
    std::erase_if(timers(), [&](const CTimer& timer) { return timer.hWindow == window; });
    std::erase_if(postedMessages(), [&](const MSG& message) { return message.hwnd == window; });
}

// One pass over root's windows: posted messages, paints, then timers; answers the total handled.
// What a handler posts meanwhile stays queued for the next pass.
int runMessages(HWND root)
{
    // Taken out first, as dispatching may post more; nothing is allocated while none wait.
    std::vector<MSG> posted;
    {
        CStandInLock lock(standinLock());
        std::deque<MSG>& queue = postedMessages();
        for (const MSG& message : queue)
            if (belongsTo(message.hwnd, root))
                posted.push_back(message);
        // The same test under the same lock removes exactly the messages copied above; the others
        // keep their order.
        std::erase_if(queue, [&](const MSG& message) { return belongsTo(message.hwnd, root); });
    }
    int count = 0;
    for (const MSG& message : posted)
    {
        DispatchMessageW(&message);
        ++count;
    }
    count += paintPendingWindows(root);
    return count + fireDueTimers(root);
}

}  // namespace platform::standin

using namespace platform::standin;

DWORD GetTickCount()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure)
{
    CStandInLock lock(standinLock());
    if (window != nullptr && windowOf(window) == nullptr)
        return 0;
    if (window == nullptr)
    {
        static UINT_PTR s_nNextId = 0x7000;
        // A timer without a window ignores the id passed in and gets a fresh one, the first being
        // 0x7001; KillTimer needs that returned value.
        id = ++s_nNextId;
    }
    // At least 10 ms, so a period of 0 does not leave the timer due again at once.
    const DWORD period = std::max<UINT>(milliseconds, 10);
    for (CTimer& timer : timers())
    {
        if (timer.hWindow == window && timer.nId == id)
        {
            // Setting an existing window and id again replaces the timer and restarts its period,
            // so no duplicate arises.
            timer = {window, id, period, GetTickCount() + period, procedure};
            return window != nullptr ? 1 : id;
        }
    }
    timers().push_back({window, id, period, GetTickCount() + period, procedure});
    return window != nullptr ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    CStandInLock lock(standinLock());
    const std::size_t removed =
        std::erase_if(timers(), [&](const CTimer& timer) { return timer.hWindow == window && timer.nId == id; });
    return removed != 0 ? TRUE : FALSE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStandInLock lock(standinLock());
    if (window != nullptr && windowOf(window) == nullptr)
        return FALSE;
    postedMessages().push_back({window, message, wParam, lParam, GetTickCount(), {0, 0}});
    return TRUE;
}

// Never waits: answers FALSE when nothing matches, leaving the message untouched.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    if (message == nullptr)
        return FALSE;
    CStandInLock lock(standinLock());
    std::deque<MSG>& posted = postedMessages();
    for (auto it = posted.begin(); it != posted.end(); ++it)
    {
        if (matches(window, it->hwnd, first, last, it->message))
        {
            *message = *it;
            if ((remove & PM_REMOVE) != 0)
                posted.erase(it);
            return TRUE;
        }
    }
    // The null handles make the window test pass, so only the message range is checked here;
    // pendingPaint applies the window filter.
    if (matches(nullptr, nullptr, first, last, WM_PAINT) && pendingPaint(window, *message))
        return TRUE;
    const DWORD now = GetTickCount();
    for (CTimer& timer : timers())
    {
        if (dueBy(timer, now) && matches(window, timer.hWindow, first, last, WM_TIMER))
        {
            *message = {timer.hWindow, WM_TIMER, timer.nId, reinterpret_cast<LPARAM>(timer.pfnProc), now, {0, 0}};
            // Without PM_REMOVE the timer stays due and the next peek finds it again.
            if ((remove & PM_REMOVE) != 0)
                timer.nDue = now + timer.nPeriod;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* message)
{
    return message != nullptr && message->message == WM_KEYDOWN ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* message)
{
    if (message == nullptr)
        return 0;
    // A timer set with a procedure carries it in lParam and calls it directly, so it works with a
    // null window too; one without goes to the window as WM_TIMER.
    if (message->message == WM_TIMER && message->lParam != 0)
    {
        reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}
