// The stand-in's live object counts, the host's parent window, and the typing
// and popup queries; the other calls live with the parts they drive.
#include "platform/win32/standin_test_posix.h"
#include <algorithm>

#include "platform/win32/module_handle.h"
#include "platform/win32/window_records_posix.h"

namespace platform::standin
{

HWND createHostParent(int width, int height)
{
    // Registered once, on the first call; a failure is remembered too, and later calls then answer
    // null.
    static const bool s_bRegistered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.lpszClassName = WIDE_TEXT("StandInHostParent");
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!s_bRegistered || width <= 0 || height <= 0)
        return nullptr;
    return CreateWindowExW(0, WIDE_TEXT("StandInHostParent"), WIDE_TEXT("Editor"), WS_POPUP | WS_VISIBLE, 0, 0, width,
                           height, nullptr, nullptr, platform::moduleInstance(), nullptr);
}

std::vector<CPopupWindow> shownPopups(HWND root)
{
    CStandInLock lock(standinLock());
    std::vector<const CStandInWindow*> owned;
    for (const CStandInWindow* window : liveWindows())
    {
        // Non-child windows tied to root's tree, without root itself; hidden or zero-sized ones
        // are left out.
        if ((window->dwStyle & WS_CHILD) == 0 && handleOf(window) != root && insideTree(*window, root) &&
            shownOnScreen(*window) && windowWidth(*window) > 0 && windowHeight(*window) > 0)
            owned.push_back(window);
    }
    // Ascending nOrder gives the bottom-to-top order callers are promised.
    std::sort(owned.begin(), owned.end(),
              [](const CStandInWindow* a, const CStandInWindow* b) { return a->nOrder < b->nOrder; });
    std::vector<CPopupWindow> popups;
    for (const CStandInWindow* window : owned)
        popups.push_back({handleOf(window), window->rect});
    return popups;
}

bool typingInto(HWND root)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* focus = windowOf(focusWindow());
    // No focus window, or one of another kind such as a button, answers false.
    return focus != nullptr && focus->eKind == EWindowKind::kEdit && insideTree(*focus, root);
}

CLiveCounts liveCounts()
{
    // The lock is recursive, so it can stay held across the count calls below, keeping all totals
    // from one moment.
    CStandInLock lock(standinLock());
    CLiveCounts counts;
    counts.nWindows = static_cast<int>(liveWindows().size());
    for (const CStandInWindow* window : liveWindows())
    {
        if (window->eKind == EWindowKind::kTooltips)
            ++counts.nTooltips;
    }
    counts.nDeviceContexts = liveContextCount();
    counts.nGdiObjects = liveGdiObjectCount();
    counts.nGdiplusObjects = liveGdiplusObjectCount();
    return counts;
}

}  // namespace platform::standin
