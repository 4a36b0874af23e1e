#pragma once
#include <cstddef>

#include "platform/vst/VstAbi.h"

// Scratch space for one text request from the host. The effect's text operation writes into
// text() (kCapacity bytes, zeroed); deliver() then hands the host at most limit - 1 characters and
// the NUL, so an effect's long text never overruns the host's buffer. Dispatcher thread, stack only.
class CHostText
{
public:
    static constexpr std::size_t kCapacity = 1024;

    char* text() noexcept { return m_szText; }
    // Copies into the host's buffer of limit bytes; a null buffer or a limit below 1 is ignored.
    void deliver(void* pHostBuffer, VstInt32 limit) noexcept;

private:
    char m_szText[kCapacity] = {};
};
