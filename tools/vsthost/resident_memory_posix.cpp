// Resident set from /proc/self/statm (pages).
#include "tools/vsthost/ResidentMemory.h"

#include <cstdio>
#include <unistd.h>

// Multiplies the resident page count, the second field of statm, by the page size: 500 pages of
// 4096 bytes give 2048000. Zero means a step failed.
std::size_t residentBytes() noexcept
{
    std::FILE* pFile = std::fopen("/proc/self/statm", "r");
    if (pFile == nullptr)
        return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(pFile, "%lu %lu", &size, &resident);
    std::fclose(pFile);
    const long page = sysconf(_SC_PAGESIZE);
    return read == 2 && page > 0 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(page) : 0;
}
