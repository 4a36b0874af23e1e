#pragma once
// A level meter of nbLed LEDs cut from two bitmaps, lit and dark, at the shown level. The shown
// level is the old value: it follows a rising value at once and falls by the decrease step per
// draw. Horizontal meters fill from the left, vertical ones from the bottom. Thread: GUI;
// setValue may come from the parameter thread (stores only).

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CSlider.h"

class CVuMeter : public CControl
{
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style = kVertical);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    virtual void setDecreaseStepValue(float step) { m_fDecreaseValue = step; }

protected:
    COwned<CBitmap> m_pOnBitmap;
    COwned<CBitmap> m_pOffBitmap;
    int32_t m_nNbLed;
    int32_t m_nStyle;
    float m_fDecreaseValue = 0.1f;
};
