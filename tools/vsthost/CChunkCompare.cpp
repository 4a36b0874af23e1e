/*
 * Describes how two byte blocks differ: a size mismatch is reported alone, otherwise one pass
 * counts the unequal bytes and remembers the first.
 */
#include "tools/vsthost/CChunkCompare.h"

#include <cstdio>

std::string CChunkCompare::describeDifference(const void* pFirst, size_t firstSize, const void* pSecond,
                                              size_t secondSize)
{
    // The loop below indexes both blocks up to firstSize, so unequal lengths must not get past
    // this point.
    if (firstSize != secondSize)
        return "sizes " + std::to_string(firstSize) + " and " + std::to_string(secondSize);
    const auto* pA = static_cast<const unsigned char*>(pFirst);
    const auto* pB = static_cast<const unsigned char*>(pSecond);
    size_t nDiffering = 0;
    size_t firstOffset = 0;
    for (size_t i = 0; i < firstSize; ++i)
    {
        if (pA[i] == pB[i])
            continue;
        // The count is still 0 only at the first mismatch, which fixes firstOffset.
        if (nDiffering++ == 0)
            firstOffset = i;
    }
    if (nDiffering == 0)
        return {};
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%02x and %02x", pA[firstOffset], pB[firstOffset]);
    return std::to_string(nDiffering) + (nDiffering == 1 ? " byte differs" : " bytes differ") + ", first at offset " +
           std::to_string(firstOffset) + " (" + bytes + ")";
}
