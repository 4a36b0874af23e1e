// Process and thread CPU time from GetProcessTimes and GetThreadTimes (the C library's clock()
// counts wall time on Windows).
#include "tools/vsthost/CpuClock.h"

#include <windows.h>

namespace
{
constexpr double kSecondsPerTick = 100e-9;

double ticks(const FILETIME& time) noexcept
{
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}
}  // namespace

double processCpuSeconds() noexcept
{
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return 0.0;
    return (ticks(kernel) + ticks(user)) * kSecondsPerTick;
}

double threadCpuSeconds() noexcept
{
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
        return 0.0;
    return (ticks(kernel) + ticks(user)) * kSecondsPerTick;
}
