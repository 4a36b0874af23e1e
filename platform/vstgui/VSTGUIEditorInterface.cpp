/*
 * Keeps one process-wide knob mode, circular at first, in an atomic that orders no other memory
 * accesses.
 */
#include "platform/vstgui/VSTGUIEditorInterface.h"

#include <atomic>

namespace
{
std::atomic<int32_t> g_knobMode{0};
}

int32_t VSTGUIEditorInterface::getKnobMode() noexcept
{
    return g_knobMode.load(std::memory_order_relaxed);
}

void VSTGUIEditorInterface::setProcessKnobMode(int32_t mode) noexcept
{
    g_knobMode.store(mode, std::memory_order_relaxed);
}
