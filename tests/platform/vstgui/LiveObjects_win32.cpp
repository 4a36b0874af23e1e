#include "LiveObjects.h"

#include "platform/win32/win32_api.h"

namespace
{
BOOL CALLBACK countChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, &countChild, count);
    return TRUE;
}
}  // namespace

// Windows of this thread, children included; GDI objects as the system counts them (Wine
// answers 0 there, so under Wine only the windows are checked for real).
CLiveObjects liveObjects()
{
    CLiveObjects counts;
    EnumThreadWindows(GetCurrentThreadId(), &countTopLevel, reinterpret_cast<LPARAM>(&counts.nWindows));
    counts.nGdiObjects = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
    counts.nOther = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    return counts;
}
