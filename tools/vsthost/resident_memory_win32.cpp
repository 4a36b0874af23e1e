// Working set from GetProcessMemoryInfo (kernel32's K32 entry).
#include "tools/vsthost/ResidentMemory.h"

#define PSAPI_VERSION 2
#include <windows.h>

#include <psapi.h>  // after windows.h, whose types it uses

std::size_t residentBytes() noexcept
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<std::size_t>(counters.WorkingSetSize);
}
