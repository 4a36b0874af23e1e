// Process and thread CPU time from the POSIX clocks.
#include "tools/vsthost/CpuClock.h"

#include <time.h>

namespace
{
double secondsOf(clockid_t clock) noexcept
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

double processCpuSeconds() noexcept
{
    return secondsOf(CLOCK_PROCESS_CPUTIME_ID);
}

double threadCpuSeconds() noexcept
{
    return secondsOf(CLOCK_THREAD_CPUTIME_ID);
}
