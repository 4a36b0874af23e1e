#include "platform/vstgui/AEffGUIEditor.h"

#include "platform/vst/AudioEffect.h"

#include <atomic>

namespace
{
std::atomic<VstInt32> g_knobMode{0};
}

AEffGUIEditor::AEffGUIEditor(AudioEffect* pEffect) noexcept : AEffEditor(pEffect) {}

bool AEffGUIEditor::getRect(ERect** ppRect)
{
    if (ppRect == nullptr)
        return false;
    *ppRect = &rect;
    return true;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode)
{
    g_knobMode.store(mode, std::memory_order_relaxed);
    return true;
}

VstInt32 AEffGUIEditor::getKnobMode() noexcept
{
    return g_knobMode.load(std::memory_order_relaxed);
}

void AEffGUIEditor::setParameter(VstInt32, float) {}

bool AEffGUIEditor::getEditorClipRect(ERect* clip)
{
    return effect != nullptr && effect->getEditorClipRect(clip);
}
