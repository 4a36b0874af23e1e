#pragma once
// Comparison of two state chunks.

#include <cstddef>
#include <string>

// Compares two byte blocks. Pure; any thread.
class CChunkCompare
{
public:
    // "" when both blocks hold the same bytes, else what differs, e.g.
    // "sizes 112 and 113" or "3 bytes differ, first at offset 4 (3f and 40)".
    static std::string describeDifference(const void* pFirst, size_t firstSize, const void* pSecond, size_t secondSize);
};
