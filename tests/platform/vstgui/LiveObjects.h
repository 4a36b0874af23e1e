#pragma once
// Counts of the process's live windows and GDI objects, for open/close leak checks: the
// stand-in's own counts on Linux, the system's GUI resource counts on Windows.

struct CLiveObjects
{
    int nWindows = 0;
    int nGdiObjects = 0;
    int nOther = 0;  // device contexts, GDI+ objects and tooltips, or user objects, as counted

    bool operator==(const CLiveObjects&) const = default;
};

CLiveObjects liveObjects();
