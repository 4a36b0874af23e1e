/*
 * Turns mouse, wheel and key input into a knob's value and draws that value as a handle, a line or
 * one image of a strip. A linear map between angle and value, prepared by compute, places the
 * handle, while the reverse step from point to value works from the start angle and range
 * directly. A press opens an edit gesture, moves change the value and notify, and the release
 * closes it; wheel and keys go through stepValue instead. Whatever changes the limits or angles
 * must be followed by compute, or the handle is drawn from old coefficients.
 */
#include "platform/vstgui/CKnob.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/VSTGUIEditorInterface.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// The knob mode that selects linear dragging; any other mode is treated as circular.
constexpr int32_t kLinearMode = 2;
}  // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), m_offset(offset), m_fStartAngle(5.0f * kPi / 4.0f),
      m_fRangeAngle(-3.0f * kPi / 2.0f)
{
    // Inside a constructor these virtual calls run CKnob's own versions, so a derived override of
    // either is not reached here.
    setHandleBitmap(handle);
    compute();
}

CKnob::~CKnob() = default;

void CKnob::setHandleBitmap(CBitmap* handle)
{
    // Takes a reference of its own before the old handle's is dropped, so passing the current
    // bitmap again is harmless. Null selects the drawn line.
    m_pHandle = COwned<CBitmap>(handle);
    setDirty(true);
}

void CKnob::setStartAngle(float angle)
{
    m_fStartAngle = angle;
    compute();
}

void CKnob::setRangeAngle(float angle)
{
    m_fRangeAngle = angle;
    compute();
}

void CKnob::setMin(float minimum)
{
    CControl::setMin(minimum);
    compute();
}

void CKnob::setMax(float maximum)
{
    CControl::setMax(maximum);
    compute();
}

// With the default angles and limits 0 to 1, the coefficient is 1 / (-3 pi / 2) = -0.212, the base
// 0.833 and the half gap pi / 4. A zero range gives coefficient 0, which valueToPoint checks
// before dividing.
void CKnob::compute()
{
    m_fAngleCoef = m_fRangeAngle != 0.0f ? (m_fMax - m_fMin) / m_fRangeAngle : 0.0f;
    m_fAngleBase = m_fMin - m_fAngleCoef * m_fStartAngle;
    m_fHalfAngle = (2.0f * kPi - std::fabs(m_fRangeAngle)) / 2.0f;
    setDirty(true);
}

// Inverts the line from compute. With limits 0 to 1 and the default angles, 0.5 gives pi / 2,
// straight up; in a view 40 wide with inset 3 that is point (20, 3). The sine is subtracted
// because v grows downwards. The radius comes from the width alone, and a zero coefficient leaves
// the handle at the start angle.
void CKnob::valueToPoint(CPoint& point) const
{
    const float radius = static_cast<float>(getWidth()) / 2.0f;
    const float length = radius - static_cast<float>(m_nInset);
    const float alpha = m_fAngleCoef != 0.0f ? (m_fValue - m_fAngleBase) / m_fAngleCoef : m_fStartAngle;
    point.h = static_cast<CCoord>(std::floor(radius + std::cos(alpha) * length + 0.5f));
    point.v = static_cast<CCoord>(std::floor(radius - std::sin(alpha) * length + 0.5f));
}

// The inset plays no part: only the direction from the centre counts, not the distance. Straight
// up with the default angles has travelled 5 pi / 4 - pi / 2 = 3 pi / 4, half of the range, so it
// gives the middle value.
float CKnob::valueFromPoint(CPoint& point) const
{
    const float radius = static_cast<float>(getWidth()) / 2.0f;
    const float alpha = std::atan2(radius - static_cast<float>(point.v), static_cast<float>(point.h) - radius);
    const float range = std::fabs(m_fRangeAngle);
    if (range == 0.0f)
        return m_fMin;
    // Angle travelled from the start in the range's direction, in [0, 2 pi).
    float travelled = m_fRangeAngle < 0.0f ? m_fStartAngle - alpha : alpha - m_fStartAngle;
    // atan2 answers between -pi and pi, so the difference can fall outside one turn; fmod keeps
    // the sign, and the negative case is lifted by a full turn.
    travelled = std::fmod(travelled, 2.0f * kPi);
    if (travelled < 0.0f)
        travelled += 2.0f * kPi;
    if (travelled <= range)
        return m_fMin + travelled / range * (m_fMax - m_fMin);
    // In the gap: the end nearer to the point.
    return travelled - range < m_fHalfAngle ? m_fMax : m_fMin;
}

void CKnob::draw(CDrawContext* context)
{
    if (m_pBackground != nullptr)
    {
        if (m_bTransparent)
            m_pBackground->drawTransparent(context, m_size, m_offset);
        else
            m_pBackground->draw(context, m_size, m_offset);
    }
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context)
{
    CPoint where;
    valueToPoint(where);
    if (m_pHandle != nullptr)
    {
        // valueToPoint answers relative to the view, so the view's corner is added; half the
        // bitmap's size centres it on that point.
        const CCoord width = m_pHandle->getWidth();
        const CCoord height = m_pHandle->getHeight();
        const CCoord left = m_size.left + where.h - width / 2;
        const CCoord top = m_size.top + where.v - height / 2;
        m_pHandle->drawTransparent(context, CRect(left, top, left + width, top + height));
        return;
    }
    const CPoint centre(m_size.left + getWidth() / 2, m_size.top + getHeight() / 2);
    const CPoint tip(m_size.left + where.h, m_size.top + where.v);
    const CColor frameColor = context->getFrameColor();
    // The shadow goes first, one pixel right and down, so the handle line lies over it. The
    // context's frame colour is put back afterwards for whoever draws next.
    context->setFrameColor(m_colorShadowHandle);
    context->moveTo(CPoint(centre.h + 1, centre.v + 1));
    context->lineTo(CPoint(tip.h + 1, tip.v + 1));
    context->setFrameColor(m_colorHandle);
    context->moveTo(centre);
    context->lineTo(tip);
    context->setFrameColor(frameColor);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const long& buttons)
{
    if (!getMouseEnabled() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // The listener gets the first say on a click with a modifier; a nonzero answer consumes it,
    // and neither reset nor drag starts.
    if (m_pListener != nullptr && (buttons & (kAlt | kShift | kControl)) != 0 &&
        m_pListener->controlModifierClicked(this, buttons) != 0)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Control with the left button alone resets to the default value. Masking kDoubleClick lets
    // the second click of a quick pair reset as well; with Shift or Alt also held the test fails
    // and a drag begins.
    if ((buttons & ~kDoubleClick) == (kLButton | kControl))
    {
        m_fValue = m_fDefaultValue;
        if (isDirty())
        {
            beginEdit();
            notifyIfDirty();
            endEdit();
        }
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    m_dragFirst = where;
    m_dragLast = where;
    m_fDragStart = m_fValue;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const long&)
{
    // A press that did not start a drag leaves no edit open, so there may be nothing to end.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!isEditing() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // A knob in a frame follows the frame's mode, a detached one the global setting; Alt swaps the
    // two styles while it is held.
    bool linear = m_pParentFrame != nullptr ? m_pParentFrame->getKnobMode() == kLinearMode
                                            : VSTGUIEditorInterface::getKnobMode() == kLinearMode;
    if ((buttons & kAlt) != 0)
        linear = !linear;
    // A move message without movement changes nothing. In circular mode this also keeps a plain
    // click from pulling the value to the pointer's angle.
    if (where == m_dragLast)
        return kMouseEventHandled;
    if (linear)
    {
        // Up and right both add. With limits 0 to 1, 10 pixels up add 10 / 200 = 0.05; with Shift
        // and the default zoom factor the range is 300 pixels and they add 0.033. Working from the
        // last point, not the first, means pressing Shift midway does not make the value jump.
        float range = static_cast<float>(kLinearDragRange);
        if ((buttons & kShift) != 0)
            range *= m_fZoomFactor;
        const float coef = (m_fMax - m_fMin) / range;
        const auto delta = static_cast<float>((m_dragLast.v - where.v) + (where.h - m_dragLast.h));
        m_fValue = m_fValue + delta * coef;
        bounceValue();
    }
    else
    {
        CPoint first(m_dragFirst.h - m_size.left, m_dragFirst.v - m_size.top);
        const float start = valueFromPoint(first);
        CPoint point(where.h - m_size.left, where.v - m_size.top);
        float value = valueFromPoint(point);
        // Stops a drag from leaping across the gap. Pressed at 0.9 and dragged past the end to
        // where the point reads 0.05, the difference 0.85 exceeds half the range, so the value
        // holds at the maximum; the other direction holds at the minimum.
        const float half = (m_fMax - m_fMin) / 2.0f;
        if (start - value > half)
            value = m_fMax;
        else if (value - start > half)
            value = m_fMin;
        m_fValue = value;
    }
    notifyIfDirty();
    m_dragLast = where;
    return kMouseEventHandled;
}

void CKnob::stepValue(float steps)
{
    m_fValue = m_fValue + steps * m_fWheelInc;
    finishStep();
}

bool CKnob::onWheel(const CPoint&, const float& distance, const long& buttons)
{
    if (!getMouseEnabled())
        return false;
    // Shift makes a step a tenth as large, as it does for the arrow keys.
    stepValue((buttons & kShift) != 0 ? distance * 0.1f : distance);
    return true;
}

int32_t CKnob::onKeyDown(VstKeyCode& keyCode)
{
    float steps = arrowKeyDirection(keyCode);
    // A key that is not an arrow key is answered with -1, meaning not handled, and leaves the
    // value alone.
    if (steps == 0.0f)
        return -1;
    if ((keyCode.modifier & kVstModifierShift) != 0)
        steps *= 0.1f;
    stepValue(steps);
    return 1;
}

bool CKnob::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CKnob") == 0 || CControl::isTypeOf(name);
}

// The copy shares the bitmaps rather than duplicating them. The caller receives a fresh object and
// the reference that comes with it.
CView* CKnob::newCopy() const
{
    auto* copy = new CKnob(m_size, m_pListener, m_nTag, m_pBackground, m_pHandle, m_offset);
    copyKnobState(*copy);
    return copy;
}

void CKnob::copyKnobState(CKnob& copy) const
{
    copyControlState(copy);
    copy.m_colorHandle = m_colorHandle;
    copy.m_colorShadowHandle = m_colorShadowHandle;
    copy.m_nInset = m_nInset;
    copy.m_fStartAngle = m_fStartAngle;
    copy.m_fRangeAngle = m_fRangeAngle;
    copy.m_fZoomFactor = m_fZoomFactor;
    // The angles were written straight to the fields, so the coefficients are worked out last,
    // from the copied state.
    copy.compute();
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset), m_nSubPixmaps(subPixmaps),
      m_nHeightOfOneImage(heightOfOneImage)
{
    // Set here because CKnob starts with an inset of 3; no handle is drawn inside this knob's
    // picture.
    m_nInset = 0;
}

void CAnimKnob::draw(CDrawContext* context)
{
    // A count of zero must not get through: the clamp below would have an upper bound under its
    // lower one, which std::clamp does not allow.
    if (m_pBackground != nullptr && m_nSubPixmaps > 0)
    {
        const float range = m_fMax - m_fMin;
        const float position = range != 0.0f ? (m_fValue - m_fMin) / range : 0.0f;
        // Rounds to the nearest image: with 31 images, position 0.52 gives 15.6 + 0.5, so image
        // 16. The clamp covers a value outside the limits, and an inverted strip then takes 30 -
        // 16 = 14.
        auto image = static_cast<int32_t>(position * static_cast<float>(m_nSubPixmaps - 1) + 0.5f);
        image = std::clamp(image, 0, m_nSubPixmaps - 1);
        if (m_bInverseBitmap)
            image = m_nSubPixmaps - 1 - image;
        // The strip runs downwards, so image 16 of height 40 starts 640 pixels below the offset.
        const CPoint from(m_offset.h, m_offset.v + image * m_nHeightOfOneImage);
        if (m_bTransparent)
            m_pBackground->drawTransparent(context, m_size, from);
        else
            m_pBackground->draw(context, m_size, from);
    }
    setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CAnimKnob") == 0 || CKnob::isTypeOf(name);
}

CView* CAnimKnob::newCopy() const
{
    auto* copy =
        new CAnimKnob(m_size, m_pListener, m_nTag, m_nSubPixmaps, m_nHeightOfOneImage, m_pBackground, m_offset);
    // Also overwrites the inset the constructor set, with this knob's own. The inverse flag
    // belongs to this class, so it is copied separately.
    copyKnobState(*copy);
    copy->m_bInverseBitmap = m_bInverseBitmap;
    return copy;
}
