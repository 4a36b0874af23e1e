/*
 * Reads window and GDI counts for the whole current process and leaves nGdiplusObjects as the
 * caller set it.
 */
#include "tests/tools/GuiCounts.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

bool guiCounts(const CPluginLoader& /*loader*/, CGuiCounts& counts)
{
    const HANDLE process = GetCurrentProcess();
    counts.nWindows = static_cast<int>(GetGuiResources(process, GR_USEROBJECTS));
    counts.nGdiObjects = static_cast<int>(GetGuiResources(process, GR_GDIOBJECTS));
    return true;
}
