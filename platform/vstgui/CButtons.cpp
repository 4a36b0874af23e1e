/*
 * Turns left clicks into value changes for two kinds of bitmap button and picks the image to show
 * from the value. A click with a modifier key is offered to the listener first. The toggle then
 * opens and closes its edit gesture within one mouse-down, while the kick button keeps the gesture
 * open from mouse-down to mouse-up. Drawing clears the dirty state that notifyIfDirty tests.
 */
#include "platform/vstgui/CButtons.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"

#include <cstring>

namespace
{
void drawImage(CBitmap* bitmap, CDrawContext* context, const CRect& rect, const CPoint& from, bool transparent)
{
    if (bitmap == nullptr)
        return;
    if (transparent)
        bitmap->drawTransparent(context, rect, from);
    else
        bitmap->draw(context, rect, from);
}
}  // namespace

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                           int32_t style)
    : CControl(size, listener, tag, background), m_nStyle(style)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    // The lower image starts one button height down: a button 40 high reads from row 0 when off
    // and from row 40 when on.
    const CCoord offset = getValue() > 0.5f ? getHeight() : 0;
    drawImage(m_pBackground, context, m_size, CPoint(0, offset), m_bTransparent);
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const long& buttons)
{
    if (!getMouseEnabled() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // Asked before the value or the gesture is touched, so a click the listener takes leaves the
    // button as it was.
    if (m_pListener != nullptr && (buttons & (kAlt | kShift | kControl)) != 0 &&
        m_pListener->controlModifierClicked(this, buttons) != 0)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Stored before beginEdit, so a listener told of the gesture's start already reads the new
    // value.
    setValue(getValue() > 0.5f ? m_fMin : m_fMax);
    beginEdit();
    notifyIfDirty();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COnOffButton::isTypeOf(const char* name) const
{
    return std::strcmp(name, "COnOffButton") == 0 || CControl::isTypeOf(name);
}

CView* COnOffButton::newCopy() const
{
    auto* copy = new COnOffButton(m_size, m_pListener, m_nTag, m_pBackground, m_nStyle);
    copy->m_fValue = m_fValue.load();
    copy->setTransparency(getTransparency());
    return copy;
}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), m_offset(offset), m_nHeightOfOneImage(heightOfOneImage)
{
}

void CKickButton::draw(CDrawContext* context)
{
    // With an offset of (0, 10) and images 20 high, the released image starts at row 10 and the
    // pressed one at row 30.
    CPoint from = m_offset;
    if (getValue() > 0.5f)
        from.v += m_nHeightOfOneImage;
    drawImage(m_pBackground, context, m_size, from, m_bTransparent);
    setDirty(false);
}

// Once a draw has cleaned the control, storing the same value again reports nothing, so moves
// inside a held button stay quiet.
void CKickButton::setPressed(float value)
{
    setValue(value);
    notifyIfDirty();
}

CMouseEventResult CKickButton::onMouseDown(CPoint&, const long& buttons)
{
    if (!getMouseEnabled() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    if (m_pListener != nullptr && (buttons & (kAlt | kShift | kControl)) != 0 &&
        m_pListener->controlModifierClicked(this, buttons) != 0)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Kept so that dragging off the button can put back the value from before the press.
    m_fEntryState = getValue();
    beginEdit();
    setPressed(m_fMax);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!isEditing() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    // Pressed only while the mouse stays over the button.
    setPressed(m_size.pointInside(where) ? m_fMax : m_fEntryState);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const long&)
{
    // Without an open gesture there is nothing to release, and endEdit stays paired with the
    // beginEdit of onMouseDown.
    if (!isEditing())
        return kMouseEventHandled;
    // The release value is reported while the gesture is still open; endEdit must come after it.
    setPressed(m_fMin);
    endEdit();
    return kMouseEventHandled;
}

bool CKickButton::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CKickButton") == 0 || CControl::isTypeOf(name);
}

CView* CKickButton::newCopy() const
{
    auto* copy = new CKickButton(m_size, m_pListener, m_nTag, m_nHeightOfOneImage, m_pBackground, m_offset);
    copy->m_fValue = m_fValue.load();
    copy->setTransparency(getTransparency());
    return copy;
}
