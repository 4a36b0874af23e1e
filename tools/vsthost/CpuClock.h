#pragma once
// The CPU time the whole process has used, all its threads included.

// Seconds of user and system time since the process started; never decreases. Any thread.
double processCpuSeconds() noexcept;
