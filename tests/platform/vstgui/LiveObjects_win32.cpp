#include "LiveObjects.h"

#include "platform/win32/win32_api.h"

CLiveObjects liveObjects()
{
    const HANDLE process = GetCurrentProcess();
    CLiveObjects counts;
    counts.nWindows = static_cast<int>(GetGuiResources(process, GR_USEROBJECTS));
    counts.nGdiObjects = static_cast<int>(GetGuiResources(process, GR_GDIOBJECTS));
    return counts;
}
