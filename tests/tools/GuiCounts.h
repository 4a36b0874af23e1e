#pragma once
// The windows and GDI objects alive in the process (Windows: GetGuiResources) or in a module's
// Win32 stand-in (Linux), for leak checks of a module's editor.

#include "tools/vsthost/CPluginLoader.h"

struct CGuiCounts
{
    int nWindows = 0;
    int nGdiObjects = 0;
    int nGdiplusObjects = 0;  // the stand-in only: Windows does not count them

    bool operator==(const CGuiCounts&) const = default;
};

// False when the counts cannot be had.
bool guiCounts(const CPluginLoader& loader, CGuiCounts& counts);
