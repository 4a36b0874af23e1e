#pragma once
// Knobs whose position is the logarithm of their value (base above 1): the handle angle is
// linear in the position, so the low end of the range gets the finer resolution. The toolkit
// knob's value, old value and default value hold positions; listeners, the editor and the host
// only see values. CAnimLogKnob draws the position as one image of a vertical strip.
// Thread: GUI; setValue may come from the host's parameter thread and only stores.
// Ranges: values and positions lie in [min, max]; an empty range maps everything to min.

#include "editor/LogScale.h"
#include "platform/vstgui/CKnob.h"

class CLogKnob : public CKnob
{
public:
    CLogKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset, float base);

    // Control + left click: back to the default (no edit gesture); else an incremental drag.
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    // Values in, values out: clamped to [min, max], stored as positions.
    void setValue(float value) override;
    float getValue() const override;
    void setOldValue(float value) override;
    float getOldValue() const override;
    void setDefaultValue(float value) override;
    float getDefaultValue() const override;
    // The stored positions stay, so the value they stand for changes.
    void setMin(float minimum) override;
    void setMax(float maximum) override;

    // Keeps the value and the default value; their positions move.
    virtual void setLogBase(float base);
    virtual float valueToLog(float value) const;
    virtual float logToValue(float position) const;

    float getPosition() const noexcept { return m_fValue.load(); }

protected:
    float clampValue(float value) const noexcept;

    CPoint m_lastPoint;
    CPoint m_firstPoint;
    CLogScale m_scale;
};

class CAnimLogKnob : public CLogKnob
{
public:
    CAnimLogKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                 int32_t heightOfOneImage, CBitmap* strip, const CPoint& offset, float base);

    // The strip's image for the position; the first one for a position below 0, a height of 0
    // or less, or fewer than 2 images.
    void draw(CDrawContext* context) override;
    CView* newCopy() const override;

protected:
    int32_t m_nSubPixmaps;
    int32_t m_nHeightOfOneImage;
};
