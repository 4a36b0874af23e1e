#include "platform/vstgui/CControl.h"

#include "platform/vstgui/CFrame.h"

#include <cstring>

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), m_pListener(listener), m_nTag(tag)
{
    setBackground(background);
    setDirty(true);
}

void CControl::draw(CDrawContext* context)
{
    CView::draw(context);
}

bool CControl::isDirty() const
{
    return m_fValue.load(std::memory_order_relaxed) != m_fOldValue.load(std::memory_order_relaxed) || CView::isDirty();
}

void CControl::setDirty(bool dirty)
{
    CView::setDirty(dirty);
    // Setting dirty leaves the old value alone; only cleaning moves it up to the current value.
    if (!dirty)
        m_fOldValue.store(m_fValue.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

bool CControl::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CControl") == 0 || CView::isTypeOf(name);
}

CView* CControl::newCopy() const
{
    auto* copy = new CControl(m_size, m_pListener, m_nTag, m_pBackground);
    copyControlState(*copy);
    copy->m_fValue = getValue();
    copy->m_backOffset = m_backOffset;
    copy->setMouseEnabled(getMouseEnabled());
    return copy;
}

void CControl::copyControlState(CControl& copy) const
{
    copy.m_fMin = m_fMin;
    copy.m_fMax = m_fMax;
    copy.m_fValue = m_fValue.load();
    copy.m_fDefaultValue = m_fDefaultValue;
    copy.m_fWheelInc = m_fWheelInc;
    copy.setTransparency(getTransparency());
}

// With a range of 0 to 1, a step from 0.95 to 1.05 is clamped to 1 and reported. A step up from a
// clean 1 is clamped back to 1, equals the old value and opens no gesture.
void CControl::finishStep()
{
    bounceValue();
    if (isDirty())
    {
        beginEdit();
        notifyIfDirty();
        endEdit();
    }
}

float CControl::arrowKeyDirection(const VstKeyCode& keyCode) noexcept
{
    switch (keyCode.virt)
    {
    case kVstKeyUp:
    case kVstKeyRight:
        return 1.0f;
    case kVstKeyDown:
    case kVstKeyLeft:
        return -1.0f;
    default:
        return 0.0f;
    }
}

void CControl::bounceValue()
{
    const float value = m_fValue.load(std::memory_order_relaxed);
    if (value > m_fMax)
        m_fValue.store(m_fMax, std::memory_order_relaxed);
    else if (value < m_fMin)
        m_fValue.store(m_fMin, std::memory_order_relaxed);
}

void CControl::beginEdit()
{
    // Counted before the calls, so isEditing is already true inside them; a count lets gestures
    // nest.
    ++m_nEditing;
    if (m_pListener != nullptr)
        m_pListener->controlBeginEdit(this);
    if (m_pParentFrame != nullptr)
        m_pParentFrame->beginEdit(m_nTag);
}

void CControl::endEdit()
{
    if (m_nEditing == 0)
        return;  // no gesture to end: the host hears no endEdit without its beginEdit
    --m_nEditing;
    if (m_pParentFrame != nullptr)
        m_pParentFrame->endEdit(m_nTag);
    if (m_pListener != nullptr)
        m_pListener->controlEndEdit(this);
}

// Reporting does not clean the control, so a second call before setDirty(false) reports again.
void CControl::notifyIfDirty()
{
    if (m_pListener != nullptr && isDirty())
        m_pListener->valueChanged(this);
}
