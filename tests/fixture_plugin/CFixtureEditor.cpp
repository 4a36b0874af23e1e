/*
 * Draws and edits two parameters, and keeps them in atomics that stand between the audio thread
 * and the controls. A click changes a control, which calls valueChanged(); that stores the value
 * and tells the host. Changes from outside reach the atomics through setParameter() and the screen
 * at the next idle(). The controls exist only between open() and close(), while the stored values
 * outlive them.
 */
#include "tests/fixture_plugin/CFixtureEditor.h"

#include "platform/vst/AudioEffect.h"
#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CParamDisplay.h"
#include "platform/vstgui/CTextEdit.h"

namespace
{

constexpr CColor kBackground{40, 44, 52, 255};
constexpr CColor kTrack{20, 22, 26, 255};
constexpr CColor kFill{230, 160, 40, 255};
constexpr CColor kOutline{200, 200, 200, 255};

// A horizontal bar filled up to its value; a click sets the value at the click's x.
class CGainBar : public CControl
{
public:
    CGainBar(const CRect& size, CControlListener* pListener, int32_t tag) : CControl(size, pListener, tag) {}

    void draw(CDrawContext* pContext) override
    {
        pContext->setFillColor(kTrack);
        pContext->fillRect(m_size);
        CRect filled = m_size;
        // The 120 pixel bar that starts at x = 10 is filled up to x = 70 at a value of 0.5.
        filled.right = m_size.left + static_cast<CCoord>(getValue() * m_size.getWidth());
        pContext->setFillColor(kFill);
        pContext->fillRect(filled);
        pContext->setFrameColor(kOutline);
        pContext->drawRect(m_size);
    }

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override
    {
        if ((buttons & kLButton) == 0)
            return kMouseEventNotHandled;
        beginEdit();
        // A click at x = 40 on that bar gives 30 / 120 = 0.25. The value is set before the
        // listener is called, because valueChanged() reads it back from the control, and the whole
        // change lies between beginEdit() and endEdit() so that the host sees one gesture.
        setValue(static_cast<float>(where.h - m_size.left) / m_size.getWidth());
        bounceValue();
        if (getListener() != nullptr)
            getListener()->valueChanged(this);
        endEdit();
        setDirty();
        return kMouseEventHandled;
    }
};

// A square lit while its value is at least a half; a click toggles it.
class CSwitchBox : public CControl
{
public:
    CSwitchBox(const CRect& size, CControlListener* pListener, int32_t tag) : CControl(size, pListener, tag) {}

    void draw(CDrawContext* pContext) override
    {
        pContext->setFillColor(getValue() >= 0.5f ? kFill : kTrack);
        pContext->fillRect(m_size);
        pContext->setFrameColor(kOutline);
        pContext->drawRect(m_size);
    }

    CMouseEventResult onMouseDown(CPoint&, const long& buttons) override
    {
        if ((buttons & kLButton) == 0)
            return kMouseEventNotHandled;
        beginEdit();
        // Uses the same threshold as draw(), so a click always changes what is shown, and leaves
        // exactly 0 or 1 even from a value in between.
        setValue(getValue() >= 0.5f ? 0.0f : 1.0f);
        if (getListener() != nullptr)
            getListener()->valueChanged(this);
        endEdit();
        setDirty();
        return kMouseEventHandled;
    }
};

}  // namespace

CFixtureEditor::CFixtureEditor(AudioEffect* pEffect) : AEffGUIEditor(pEffect)
{
    // The fields are top, left, bottom, right, so the height comes before the width.
    rect = {0, 0, kHeight, kWidth};
    for (std::atomic<float>& value : m_afValues)
        value.store(0.0f, std::memory_order_relaxed);
}

bool CFixtureEditor::open(void* pParentWindow)
{
    if (!AEffGUIEditor::open(pParentWindow))
        return false;
    frame = new CFrame(CRect(0, 0, kWidth, kHeight), pParentWindow, this);
    frame->setBackgroundColor(kBackground);
    // Slot, tag and parameter index must be the same number: idle() goes by slot and
    // valueChanged() by tag.
    m_apControls[0] = new CGainBar(CRect(10, 10, 130, 30), this, 0);
    m_apControls[1] = new CSwitchBox(CRect(140, 10, 160, 30), this, 1);
    auto* pDisplay = new CParamDisplay(CRect(10, 36, 130, 54));
    pDisplay->setFontColor(kOutline);
    pDisplay->setBackColor(kBackground);
    pDisplay->setFrameColor(kBackground);
    m_pDisplay = pDisplay;
    for (int i = 0; i < kParams; ++i)
    {
        // Brings the stored value up to date first; a stale one would be pushed into the control
        // by the next idle().
        if (effect != nullptr)
            m_afValues[i].store(effect->getParameter(i), std::memory_order_relaxed);
        m_apControls[i]->setValue(m_afValues[i].load(std::memory_order_relaxed));
        // The frame takes over the view; the array keeps only a bare pointer for idle().
        frame->addView(m_apControls[i]);
    }
    // The display shows twice the parameter, so 0.5 reads as 1.0; idle() has to use the same
    // factor.
    m_pDisplay->setValue(m_afValues[0].load(std::memory_order_relaxed) * 2.0f);
    frame->addView(m_pDisplay);
    // A text field that edits nothing: a click opens its native edit window.
    auto* pNote = new CTextEdit(CRect(140, 36, 190, 54), this, kNoteTag, "note");
    pNote->setFontColor(kOutline);
    pNote->setBackColor(kTrack);
    pNote->setFrameColor(kOutline);
    frame->addView(pNote);
    return true;
}

void CFixtureEditor::close()
{
    // These pointers refer to views the frame holds, so they are dropped along with it. idle()
    // tests only the frame, so they must be set whenever one is open.
    m_apControls = {};
    m_pDisplay = nullptr;
    AEffGUIEditor::close();
}

void CFixtureEditor::idle()
{
    if (frame != nullptr)
    {
        for (int i = 0; i < kParams; ++i)
        {
            const float value = m_afValues[i].load(std::memory_order_relaxed);
            // Exact comparison is enough, since both sides are copies of one float, and it spares
            // a redraw when nothing changed.
            if (m_apControls[i]->getValue() != value)
            {
                m_apControls[i]->setValue(value);
                m_apControls[i]->setDirty();
            }
        }
        const float gain = m_afValues[0].load(std::memory_order_relaxed) * 2.0f;
        if (m_pDisplay->getValue() != gain)
        {
            m_pDisplay->setValue(gain);
            m_pDisplay->setDirty();
        }
    }
    AEffGUIEditor::idle();
}

void CFixtureEditor::setParameter(VstInt32 index, float value)
{
    // Any other index is ignored, which keeps the array access in range.
    if (index >= 0 && index < kParams)
        m_afValues[index].store(value, std::memory_order_relaxed);
}

void CFixtureEditor::valueChanged(CControl* pControl)
{
    const int32_t tag = pControl->getTag();
    if (effect == nullptr || tag < 0 || tag >= kParams)
        return;
    // Stored before the host is told, so that idle() finds the control and the stored value equal
    // and does not put the old value back.
    m_afValues[tag].store(pControl->getValue(), std::memory_order_relaxed);
    effect->setParameterAutomated(tag, pControl->getValue());
}
