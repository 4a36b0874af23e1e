#pragma once
// A control whose handle bitmap travels along a line over its background: across from minPos
// to maxPos (horizontal) or down (vertical), in parent coordinates of the handle's near edge.
// kLeft and kBottom put the minimum at the left and bottom, kRight and kTop at the right and top.
// A click moves the handle to the mouse (free click) or grabs it where it is; shift drags
// finely by the zoom factor; the wheel steps by the wheel increment. Thread: GUI.

#include "platform/vstgui/CControl.h"

enum CSliderStyle : int32_t
{
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
};

class CSlider : public CControl
{
public:
    static constexpr float kDefaultZoomFactor = 10.0f;

    CSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos, CCoord maxPos, CBitmap* handle,
            CBitmap* background, const CPoint& offset = CPoint(0, 0), int32_t style = kLeft | kHorizontal);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    virtual void setDrawTransparentHandle(bool transparent) { m_bDrawTransparentHandle = transparent; }
    virtual void setFreeClick(bool freeClick) { m_bFreeClick = freeClick; }
    virtual void setHandle(CBitmap* handle);
    virtual void setZoomFactor(float factor) { m_fZoomFactor = factor; }
    virtual float getZoomFactor() const { return m_fZoomFactor; }
    // The handle's rectangle (parent coordinates) for the current value.
    virtual CRect getHandleRect() const;

    int32_t getStyle() const noexcept { return m_nStyle; }

protected:
    bool isHorizontal() const noexcept { return (m_nStyle & kHorizontal) != 0; }
    // Whether the minimum sits at the far end (right or top).
    bool isInverse() const noexcept;
    // Value for a handle whose near edge is at pos (parent coordinates along the travel).
    float valueFromPosition(CCoord pos) const;
    CCoord travel() const noexcept { return m_nMaxPos - m_nMinPos; }
    // Everything but the constructor's arguments, for newCopy.
    void copySliderState(CSlider& copy) const;

    CPoint m_offset;
    CPoint m_offsetHandle;
    COwned<CBitmap> m_pHandle;
    CCoord m_nMinPos;
    CCoord m_nMaxPos;
    int32_t m_nStyle;
    CCoord m_nWidthOfSlider = 1;
    CCoord m_nHeightOfSlider = 1;
    bool m_bDrawTransparentHandle = true;
    bool m_bFreeClick = true;
    float m_fZoomFactor = kDefaultZoomFactor;
    CPoint m_dragStart;
    float m_fDragStartValue = 0.0f;
};

class CVerticalSlider : public CSlider
{
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos, CCoord maxPos,
                    CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0), int32_t style = kBottom);
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
};

class CHorizontalSlider : public CSlider
{
public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPos, CCoord maxPos,
                      CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0), int32_t style = kLeft);
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
};
