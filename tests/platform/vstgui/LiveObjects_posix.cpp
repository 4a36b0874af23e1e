#include "LiveObjects.h"

#include "platform/win32/standin_test_posix.h"

CLiveObjects liveObjects()
{
    const platform::standin::CLiveCounts counts = platform::standin::liveCounts();
    return {counts.nWindows, counts.nGdiObjects, counts.nDeviceContexts + counts.nGdiplusObjects + counts.nTooltips};
}
