#pragma once
// A rotary control: dragged up and right (linear knob mode) or round its centre (circular),
// stepped by the wheel and the arrow keys, drawn as a handle bitmap or a line on its
// background. The angle is linear in the value: value = aCoef * angle + bCoef, angles in
// radians counter-clockwise from the right, from the start angle over the (signed) range.
// The knob's own arithmetic (angle, drag, wheel, keys, drawing) works on the stored value
// field, so a derived knob may store a position there and convert at setValue and getValue.
// Thread: GUI.

#include "platform/vstgui/CControl.h"

class CKnob : public CControl
{
public:
    static constexpr float kDefaultZoomFactor = 1.5f;
    static constexpr CCoord kLinearDragRange = 200;  // pixels for the whole range

    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    void setMin(float minimum) override;
    void setMax(float maximum) override;

    virtual void drawHandle(CDrawContext* context);
    virtual void setStartAngle(float angle);
    virtual float getStartAngle() const { return m_fStartAngle; }
    virtual void setRangeAngle(float angle);
    virtual float getRangeAngle() const { return m_fRangeAngle; }
    // Recomputes aCoef, bCoef and the half angle of the gap from min, max and the angles.
    virtual void compute();
    // Handle position for the value, in view coordinates.
    virtual void valueToPoint(CPoint& point) const;
    // Value at a point in view coordinates; points in the gap go to the nearer end.
    virtual float valueFromPoint(CPoint& point) const;
    virtual void setInsetValue(CCoord inset) { m_nInset = inset; }
    virtual void setHandleBitmap(CBitmap* handle);
    virtual void setZoomFactor(float factor) { m_fZoomFactor = factor; }
    virtual float getZoomFactor() const { return m_fZoomFactor; }

protected:
    // Everything but the constructor's arguments, for newCopy.
    void copyKnobState(CKnob& copy) const;
    // Steps the value by steps wheel increments and tells the listener in one edit gesture.
    void stepValue(float steps);

    CPoint m_offset;
    COwned<CBitmap> m_pHandle;
    CColor m_colorHandle = kWhiteCColor;
    CColor m_colorShadowHandle = kGreyCColor;
    CCoord m_nInset = 3;
    float m_fStartAngle;
    float m_fRangeAngle;
    float m_fHalfAngle = 0.0f;
    float m_fAngleCoef = 0.0f;  // aCoef
    float m_fAngleBase = 0.0f;  // bCoef
    float m_fZoomFactor = kDefaultZoomFactor;
    // Drag state of the toolkit knob's own mouse handling.
    CPoint m_dragLast;
    CPoint m_dragFirst;
    float m_fDragStart = 0.0f;
};

// A knob drawn as one image of a vertical strip of subPixmaps images, each heightOfOneImage
// pixels high: the first for the minimum, the last for the maximum.
class CAnimKnob : public CKnob
{
public:
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

protected:
    int32_t m_nSubPixmaps;
    CCoord m_nHeightOfOneImage;
    bool m_bInverseBitmap = false;
};
