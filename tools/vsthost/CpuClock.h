#pragma once
// The CPU time the whole process has used, all its threads included, and the calling thread's.

// Seconds of user and system time since the process started; never decreases. Any thread.
double processCpuSeconds() noexcept;
// Seconds of user and system time the calling thread has used; never decreases for it.
double threadCpuSeconds() noexcept;
