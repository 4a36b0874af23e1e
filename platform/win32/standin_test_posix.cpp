// The stand-in's live object counts; the other test calls live with the parts
// they drive.
#include "platform/win32/standin_test_posix.h"
#include "platform/win32/window_records_posix.h"

namespace platform::standin
{

CLiveCounts liveCounts()
{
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
