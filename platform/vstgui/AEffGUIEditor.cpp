#include "platform/vstgui/AEffGUIEditor.h"

#include "platform/vst/AudioEffect.h"
#include "platform/vst/AudioEffectX.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/win32/host_window.h"

#include <algorithm>
#include <utility>

AEffGUIEditor::AEffGUIEditor(AudioEffect* pEffect) noexcept : AEffEditor(pEffect) {}

AEffGUIEditor::~AEffGUIEditor()
{
    // The member is cleared before forget runs, so code reached during the frame's teardown finds
    // null instead of a dying frame.
    if (frame != nullptr)
        std::exchange(frame, nullptr)->forget();
}

bool AEffGUIEditor::getRect(ERect** ppRect)
{
    if (ppRect == nullptr)
        return false;
    *ppRect = &rect;
    // The caller receives a pointer to the member, not a copy, so it is valid only as long as this
    // editor.
    return true;
}

bool AEffGUIEditor::open(void* pParentWindow)
{
    if (pParentWindow == nullptr)
        return false;
    if (frame != nullptr)
        std::exchange(frame, nullptr)->forget();  // opened twice: the old frame lives in the old presenter
    m_pHostWindow.reset();
    // The window registry tells our own windows; anything else may be a host's window of
    // another window system (an X11 window id on Linux), which its presenter checks.
    if (!IsWindow(static_cast<HWND>(pParentWindow)))
    {
        m_pHostWindow = platform::attachHostWindow(pParentWindow, rect.right - rect.left, rect.bottom - rect.top);
        if (m_pHostWindow == nullptr)
            return false;
    }
    AEffEditor::open(pParentWindow);
    return true;
}

void AEffGUIEditor::close()
{
    if (frame != nullptr)
        std::exchange(frame, nullptr)->forget();
    m_pHostWindow.reset();
    AEffEditor::close();
}

platform::CHostWindow* AEffGUIEditor::hostWindowFor(void* parent) const noexcept
{
    return parent != nullptr && parent == systemWindow ? m_pHostWindow.get() : nullptr;
}

void AEffGUIEditor::idle()
{
    if (frame != nullptr)
        frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode)
{
    // Only a result of exactly 1 counts as handled; -1 is reported as false.
    return frame != nullptr && frame->onKeyDown(keyCode) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode)
{
    return frame != nullptr && frame->onKeyUp(keyCode) == 1;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode)
{
    setProcessKnobMode(mode);
    return true;
}

void AEffGUIEditor::setParameter(VstInt32, float) {}

void AEffGUIEditor::draw(ERect* area)
{
    if (frame == nullptr)
        return;
    CRect update = frame->getViewSize();
    if (area != nullptr)
        update = CRect(std::min(area->left, area->right), std::min(area->top, area->bottom),
                       std::max(area->left, area->right), std::max(area->top, area->bottom));
    ERect clip{};
    if (getEditorClipRect(&clip))
        update.unite(CRect(clip.left, clip.top, clip.right, clip.bottom));
    const auto context = makeOwned<CDrawContext>(frame, nullptr, frame->getSystemWindow());
    frame->drawRect(context, update);
}

bool AEffGUIEditor::getEditorClipRect(ERect* clip)
{
    return effect != nullptr && effect->getEditorClipRect(clip);
}

void AEffGUIEditor::doIdleStuff()
{
    if (frame != nullptr)
        frame->idle();
}

void AEffGUIEditor::beginEdit(int32_t index)
{
    // The cast yields null both for a null effect and for a plain AudioEffect, which has no edit
    // gestures; the call is then skipped.
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect))
        effectX->beginEdit(index);
}

void AEffGUIEditor::endEdit(int32_t index)
{
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect))
        effectX->endEdit(index);
}
