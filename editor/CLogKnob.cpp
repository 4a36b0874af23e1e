/*
 * Converts a knob's values to logarithmic positions and lets the mouse edit those positions. The
 * setters clamp and convert before storing and the getters convert back, while dragging and
 * drawing work on the stored positions directly. A press remembers where it happened and opens an
 * edit gesture, moves change the position and notify the listener, and the release closes the
 * gesture. The scale is given the limits separately from the knob, so a change of either limit has
 * to be passed on to it. The strip variant differs in how it draws and copies itself.
 */
#include "editor/CLogKnob.h"

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CFrame.h"

#include <cstring>

namespace
{
constexpr long kResetButtons = kLButton | kControl;
}  // namespace

// The CKnob part is built first, so m_fMin and m_fMax are already valid when the scale takes them.
CLogKnob::CLogKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
                   const CPoint& offset, float base)
    : CKnob(size, listener, tag, background, handle, offset), m_scale(base, m_fMin, m_fMax)
{
    compute();
    setDirty(true);
}

float CLogKnob::clampValue(float value) const noexcept
{
    if (value < m_fMin)
        return m_fMin;
    if (value > m_fMax)
        return m_fMax;
    return value;
}

float CLogKnob::valueToLog(float value) const
{
    return m_scale.valueToLog(value);
}

float CLogKnob::logToValue(float position) const
{
    return m_scale.logToValue(position);
}

void CLogKnob::setValue(float value)
{
    // Clamping comes before the conversion, so the scale is not asked about a value outside its
    // range: 1.5 in a range of 0 to 1 is stored as the position of 1. Nothing is marked dirty
    // here; the caller does that.
    m_fValue.store(valueToLog(clampValue(value)));
}

float CLogKnob::getValue() const
{
    // The value has been through both conversions, so it can differ from the one set by a rounding
    // error.
    return logToValue(m_fValue.load());
}

void CLogKnob::setOldValue(float value)
{
    m_fOldValue.store(valueToLog(clampValue(value)));
}

float CLogKnob::getOldValue() const
{
    return logToValue(m_fOldValue.load());
}

void CLogKnob::setDefaultValue(float value)
{
    // Kept as a position so that the reset in onMouseDown can put it straight into m_fValue and
    // compare the two.
    m_fDefaultValue = valueToLog(clampValue(value));
}

float CLogKnob::getDefaultValue() const
{
    return logToValue(m_fDefaultValue);
}

void CLogKnob::setMin(float minimum)
{
    // The base class updates m_fMin first; setRange called before it would hand the scale the old
    // limit.
    CKnob::setMin(minimum);
    m_scale.setRange(m_fMin, m_fMax);
    setDirty(true);
}

void CLogKnob::setMax(float maximum)
{
    CKnob::setMax(maximum);
    m_scale.setRange(m_fMin, m_fMax);
    setDirty(true);
}

void CLogKnob::setLogBase(float base)
{
    // Both values are read while the old base still applies. After setBase the same positions
    // would decode to different values.
    const float value = getValue();
    const float defaultValue = getDefaultValue();
    m_scale.setBase(base);
    setValue(value);
    setDefaultValue(defaultValue);
}

CMouseEventResult CLogKnob::onMouseDown(CPoint& where, const long& buttons)
{
    // An exact comparison: with Shift held as well, the press starts a normal drag.
    if (buttons == kResetButtons)
    {
        // The reset is a gesture of its own, when it changes the value; the release ends nothing.
        if (m_fValue.exchange(m_fDefaultValue) != m_fDefaultValue && m_pListener != nullptr)
        {
            // The exchange returned the position it replaced, so a knob already at its default
            // sends nothing.
            beginEdit();
            m_pListener->valueChanged(this);
            endEdit();
        }
        return kMouseEventHandled;
    }
    // m_firstPoint stays put for the whole drag as the reference for the circular mode;
    // m_lastPoint follows the mouse.
    m_firstPoint = where;
    m_lastPoint = where;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CLogKnob::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CLogKnob::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!getMouseEnabled() || !(buttons & kLButton))
        return kMouseEventHandled;
    const CFrame* frame = getFrame();
    bool linear = frame != nullptr && frame->getKnobMode() == AEffGUIEditor::kLinearKnobMode;
    // Alt swaps the two modes for as long as it is held.
    if (buttons & kAlt)
        linear = !linear;
    const float range = m_fMax - m_fMin;
    // Shift stretches the distance needed for the full range. If kLinearDragRange were 200 and the
    // zoom factor 10, a range of 1 would move by 0.005 per pixel, and by 0.0005 with Shift.
    const float dragRange = float(kLinearDragRange) * ((buttons & kShift) ? m_fZoomFactor : 1.0f);
    const float coefficient = range / dragRange;
    const CPoint corner(m_size.left, m_size.top);
    CPoint first(m_firstPoint.h - corner.h, m_firstPoint.v - corner.v);
    const float start = valueFromPoint(first);
    const float halfRange = range / 2.0f;

    if (!(where == m_lastPoint))
    {
        if (linear)
        {
            // Up and right both add: from (10, 50) to (13, 46) the distance is 4 + 3 = 7.
            const CCoord distance = (m_lastPoint.v - where.v) + (where.h - m_lastPoint.h);
            m_fValue.store(clampValue(m_fValue.load() + float(distance) * coefficient));
        }
        else
        {
            where.offset(-corner.h, -corner.v);
            // The position follows the pointer's angle, which jumps where the ends of the scale
            // meet. A difference of over half the range from the press counts as such a jump: in 0
            // to 1, pressed at 0.9 and now at 0.1, the knob stays at 1 instead of falling to 0.1.
            float position = valueFromPoint(where);
            if (start - position > halfRange)
                position = m_fMax;
            else if (position - start > halfRange)
                position = m_fMin;
            m_fValue.store(position);
        }
        if (isDirty() && m_pListener != nullptr)
            m_pListener->valueChanged(this);
    }
    m_lastPoint = where;
    return kMouseEventHandled;
}

bool CLogKnob::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CLogKnob") == 0 || CKnob::isTypeOf(name);
}

CView* CLogKnob::newCopy() const
{
    auto* copy = new CLogKnob(m_size, m_pListener, m_nTag, m_pBackground, m_pHandle, m_offset, m_scale.getBase());
    // The constructor built the scale from the default limits, so scale and limits are both taken
    // over. Positions are copied raw, without a conversion.
    copy->m_scale = m_scale;
    copy->m_fMin = m_fMin;
    copy->m_fMax = m_fMax;
    copy->m_fValue.store(m_fValue.load());
    copy->m_fOldValue.store(m_fOldValue.load());
    copy->m_fDefaultValue = m_fDefaultValue;
    copy->m_lastPoint = m_lastPoint;
    copy->m_firstPoint = m_firstPoint;
    // Repeated because the constructor's run came before the limits were copied.
    copy->compute();
    return copy;
}

// The strip takes the place of the background and there is no handle bitmap, which is why draw
// uses m_pBackground.
CAnimLogKnob::CAnimLogKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                           int32_t heightOfOneImage, CBitmap* strip, const CPoint& offset, float base)
    : CLogKnob(size, listener, tag, strip, nullptr, offset, base), m_nSubPixmaps(subPixmaps),
      m_nHeightOfOneImage(heightOfOneImage)
{
    setInsetValue(0);
}

void CAnimLogKnob::draw(CDrawContext* context)
{
    // The position, not the value, picks the image, so the images advance in step with the drag.
    const CPoint offset(0, animStripOffset(m_fValue.load(), m_nHeightOfOneImage, m_nSubPixmaps));
    if (m_pBackground != nullptr)
    {
        if (getTransparency())
            m_pBackground->drawTransparent(context, m_size, offset);
        else
            m_pBackground->draw(context, m_size, offset);
    }
    setDirty(false);
}

CView* CAnimLogKnob::newCopy() const
{
    // Built as its own class, since the inherited copy would lose the strip data and the drawing.
    auto* copy = new CAnimLogKnob(m_size, m_pListener, m_nTag, m_nSubPixmaps, m_nHeightOfOneImage, m_pBackground,
                                  m_offset, m_scale.getBase());
    copy->m_scale = m_scale;
    copy->m_fMin = m_fMin;
    copy->m_fMax = m_fMax;
    copy->m_fValue.store(m_fValue.load());
    copy->m_fOldValue.store(m_fOldValue.load());
    copy->m_fDefaultValue = m_fDefaultValue;
    copy->compute();
    return copy;
}
