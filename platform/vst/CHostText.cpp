/*
 * Trims an effect's text to the host's limit.
 */
#include "platform/vst/CHostText.h"

#include <algorithm>
#include <cstring>

void CHostText::deliver(void* pHostBuffer, VstInt32 limit) noexcept
{
    if (pHostBuffer == nullptr || limit < 1)
        return;
    m_szText[kCapacity - 1] = '\0';
    const std::size_t maxChars = std::min(static_cast<std::size_t>(limit) - 1, kCapacity - 1);
    // With limit 8, maxChars is 7: "Gain" gives length 4, a 20-character text gives 7, so the NUL
    // lands at index 7 at the latest.
    const void* pNul = std::memchr(m_szText, '\0', maxChars);
    const std::size_t length =
        pNul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(pNul) - m_szText) : maxChars;
    char* pDest = static_cast<char*>(pHostBuffer);
    std::memcpy(pDest, m_szText, length);
    pDest[length] = '\0';
}
