#pragma once
// Bitmap buttons. COnOffButton toggles between 0 and 1 on each left click and shows the upper
// half of its bitmap for 0, the lower for 1. CKickButton is 1 while held inside and 0 again
// on release, showing the image of heightOfOneImage from the top (0) or below it (1).
// Thread: GUI.

#include "platform/vstgui/CControl.h"

class COnOffButton : public CControl
{
public:
    COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, int32_t style = 0);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    int32_t getStyle() const noexcept { return m_nStyle; }

private:
    int32_t m_nStyle;
};

class CKickButton : public CControl
{
public:
    CKickButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

private:
    void setPressed(float value);

    CPoint m_offset;
    CCoord m_nHeightOfOneImage;
    float m_fEntryState = 0.0f;
};
