/*
 * Maps a control's value to a handle position along one axis and maps mouse positions back to
 * values. getHandleRect and valueFromPosition are inverse mappings built on the same travel and
 * the same isInverse test, so a change to one needs the matching change in the other. A left press
 * opens an edit and records the start point and value, moves compute the new value from that
 * record, and the release closes the edit. Wheel and arrow keys bypass the drag and share one
 * stepping path.
 */
#include "platform/vstgui/CSlider.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"

#include <cmath>
#include <cstring>

CSlider::CSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos, CCoord maxPos,
                 CBitmap* handle, CBitmap* background, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, background), m_offset(offset), m_nMinPos(minPos), m_nMaxPos(maxPos), m_nStyle(style)
{
    // A style without an axis gets one here: kTop or kBottom alone implies vertical, and anything
    // else becomes horizontal. Later code tests only the kHorizontal bit, so a style that carries
    // both axis bits acts as horizontal.
    if ((m_nStyle & (kHorizontal | kVertical)) == 0)
        m_nStyle |= (m_nStyle & (kTop | kBottom)) != 0 ? kVertical : kHorizontal;
    setHandle(handle);
}

CSlider::~CSlider() = default;

void CSlider::setHandle(CBitmap* handle)
{
    m_pHandle = COwned<CBitmap>(handle);
    // The size is cached for the handle rectangle and for centring a click. Without a bitmap it
    // falls back to 1 by 1, so the rectangle is never empty.
    m_nWidthOfSlider = handle != nullptr ? handle->getWidth() : 1;
    m_nHeightOfSlider = handle != nullptr ? handle->getHeight() : 1;
    setDirty(true);
}

// True when the minimum value lies at maxPos instead of minPos. Horizontal sliders need kRight for
// that, while vertical ones are inverse unless kTop is set, because coordinates grow downwards and
// the minimum normally sits at the bottom.
bool CSlider::isInverse() const noexcept
{
    return isHorizontal() ? (m_nStyle & kRight) != 0 : (m_nStyle & kTop) == 0;
}

// The value is scaled to 0..1, mirrored if inverse, then placed on the travel. With minPos 10,
// maxPos 110 and a value a quarter of the way up the range, the near edge lands at 35, or at 85
// when inverse.
CRect CSlider::getHandleRect() const
{
    const float range = m_fMax - m_fMin;
    // An empty value range would divide by zero, so the handle then counts as being at the
    // minimum.
    float normalised = range != 0.0f ? (m_fValue - m_fMin) / range : 0.0f;
    normalised = std::clamp(normalised, 0.0f, 1.0f);
    if (isInverse())
        normalised = 1.0f - normalised;
    // Adding 0.5 before floor rounds to the nearest whole position, also for negative coordinates,
    // where a plain cast would round towards zero.
    const auto along = static_cast<CCoord>(
        std::floor(static_cast<float>(m_nMinPos) + normalised * static_cast<float>(travel()) + 0.5f));
    if (isHorizontal())
    {
        // Only the cross axis starts from the control's own rectangle. The position along the
        // travel is already in parent coordinates and must not have m_size added.
        const CCoord top = m_size.top + m_offsetHandle.v;
        return CRect(along, top, along + m_nWidthOfSlider, top + m_nHeightOfSlider);
    }
    const CCoord left = m_size.left + m_offsetHandle.h;
    return CRect(left, along, left + m_nWidthOfSlider, along + m_nHeightOfSlider);
}

float CSlider::valueFromPosition(CCoord pos) const
{
    // With no travel each position means the same value, and the division below would fail.
    if (travel() == 0)
        return m_fMin;
    float normalised = static_cast<float>(pos - m_nMinPos) / static_cast<float>(travel());
    normalised = std::clamp(normalised, 0.0f, 1.0f);
    if (isInverse())
        normalised = 1.0f - normalised;
    return m_fMin + normalised * (m_fMax - m_fMin);
}

void CSlider::draw(CDrawContext* context)
{
    if (m_pBackground != nullptr)
    {
        if (m_bTransparent)
            m_pBackground->drawTransparent(context, m_size, m_offset);
        else
            m_pBackground->draw(context, m_size, m_offset);
    }
    if (m_pHandle != nullptr)
    {
        if (m_bDrawTransparentHandle)
            m_pHandle->drawTransparent(context, getHandleRect());
        else
            m_pHandle->draw(context, getHandleRect());
    }
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const long& buttons)
{
    if (!getMouseEnabled() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // The listener gets the first say on a click with a modifier. A non-zero answer consumes the
    // press before any edit is begun.
    if (m_pListener != nullptr && (buttons & (kAlt | kShift | kControl)) != 0 &&
        m_pListener->controlModifierClicked(this, buttons) != 0)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // The double-click bit is masked out, so the second press of a quick pair resets as well. Any
    // further button or modifier makes the comparison fail, and the press starts a drag instead.
    if ((buttons & ~kDoubleClick) == (kLButton | kControl))
    {
        setValue(getDefaultValue());
        if (isDirty())
        {
            // No drag follows a reset, so the edit is begun and ended right here, and only if the
            // control is dirty after the set.
            beginEdit();
            notifyIfDirty();
            endEdit();
        }
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    m_dragStart = where;
    m_fDragStartValue = getValue();
    // The edit stays open until onMouseUp, and onMouseMoved does nothing without it. It must be
    // open before the jump below reports a value.
    beginEdit();
    if (m_bFreeClick && (buttons & kShift) == 0)
    {
        // Half the handle's size is taken off so that the handle centres on the mouse. A click at
        // 60 with a handle 20 wide gives a near edge of 50, which is 0.4 of a travel from 10 to
        // 110.
        const CCoord along = isHorizontal() ? where.h - m_nWidthOfSlider / 2 : where.v - m_nHeightOfSlider / 2;
        setValue(valueFromPosition(along));
        // The drag has to continue from the value after the jump, otherwise the first move would
        // throw the handle back to where it was.
        m_fDragStartValue = getValue();
        notifyIfDirty();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const long&)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!isEditing() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    if (travel() == 0)
        return kMouseEventHandled;
    CCoord moved = isHorizontal() ? where.h - m_dragStart.h : where.v - m_dragStart.v;
    if (isInverse())
        moved = -moved;
    // The change is measured from the press and not from the last move, so rounding does not add
    // up over a drag. Moving 25 along a travel of 100 changes the value by a quarter of the range,
    // or by a fortieth with shift and a zoom factor of 10.
    float change = static_cast<float>(moved) / static_cast<float>(travel()) * (m_fMax - m_fMin);
    // A zoom factor of zero or less switches fine dragging off, which also keeps the division
    // valid.
    if ((buttons & kShift) != 0 && m_fZoomFactor > 0.0f)
        change /= m_fZoomFactor;
    // The sum can lie outside the range when the mouse passes an end, so bounceValue has to follow
    // before the listener is told.
    setValue(m_fDragStartValue + change);
    bounceValue();
    notifyIfDirty();
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint&, const float& distance, const long& buttons)
{
    if (!getMouseEnabled())
        return false;
    const float steps = (buttons & kShift) != 0 ? distance * 0.1f : distance;
    setValue(getValue() + steps * m_fWheelInc);
    finishStep();
    return true;
}

int32_t CSlider::onKeyDown(VstKeyCode& keyCode)
{
    const float steps = arrowKeyDirection(keyCode);
    if (steps == 0.0f)
        return -1;
    // The key's shift modifier is translated to the mouse flag so that onWheel applies the same
    // tenfold finer step to arrow keys.
    const long buttons = (keyCode.modifier & kVstModifierShift) != 0 ? kShift : 0;
    onWheel(CPoint(), steps, buttons);
    return 1;
}

bool CSlider::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CSlider") == 0 || CControl::isTypeOf(name);
}

CView* CSlider::newCopy() const
{
    auto* copy =
        new CSlider(m_size, m_pListener, m_nTag, m_nMinPos, m_nMaxPos, m_pHandle, m_pBackground, m_offset, m_nStyle);
    copySliderState(*copy);
    return copy;
}

// Shared by the newCopy of each slider class here, which first constructs its own type. A new
// setting that is not a constructor argument has to be added here to reach the copies.
void CSlider::copySliderState(CSlider& copy) const
{
    copyControlState(copy);
    copy.m_offsetHandle = m_offsetHandle;
    copy.m_bDrawTransparentHandle = m_bDrawTransparentHandle;
    copy.m_bFreeClick = m_bFreeClick;
    copy.m_fZoomFactor = m_fZoomFactor;
}

// The horizontal bit is cleared as well as the vertical one set, because isHorizontal looks at the
// horizontal bit alone and would otherwise win.
CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos,
                                 CCoord maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                 int32_t style)
    : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset, (style & ~kHorizontal) | kVertical)
{
}

bool CVerticalSlider::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CVerticalSlider") == 0 || CSlider::isTypeOf(name);
}

CView* CVerticalSlider::newCopy() const
{
    auto* copy = new CVerticalSlider(m_size, m_pListener, m_nTag, m_nMinPos, m_nMaxPos, m_pHandle, m_pBackground,
                                     m_offset, m_nStyle);
    copySliderState(*copy);
    return copy;
}

CHorizontalSlider::CHorizontalSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos,
                                     CCoord maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                     int32_t style)
    : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset, (style & ~kVertical) | kHorizontal)
{
}

bool CHorizontalSlider::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CHorizontalSlider") == 0 || CSlider::isTypeOf(name);
}

CView* CHorizontalSlider::newCopy() const
{
    auto* copy = new CHorizontalSlider(m_size, m_pListener, m_nTag, m_nMinPos, m_nMaxPos, m_pHandle, m_pBackground,
                                       m_offset, m_nStyle);
    copySliderState(*copy);
    return copy;
}
