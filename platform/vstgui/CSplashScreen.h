#pragma once
// A control that, clicked with the left button, shows a bitmap as the frame's modal view
// (value 1) until that view is clicked (unSplash, value 0). The splash view tells the splash
// screen, its listener, of the click, and draws the splash screen's own draw over the bitmap
// (empty here: a derived splash screen adds its text there). Thread: GUI.

#include "platform/vstgui/CControl.h"

class CSplashScreen : public CControl, public CControlListener
{
public:
    // The splash view shows background from offset in toDisplay (frame coordinates).
    CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  const CRect& toDisplay, const CPoint& offset = CPoint(0, 0));
    // Takes the splash view off the frame and gives it back.
    ~CSplashScreen() override;

    void draw(CDrawContext* context) override;
    bool hitTest(const CPoint& where, const long& buttons = -1) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    void valueChanged(CControl* control) override;

    virtual void unSplash();

    CView* getSplashView() const noexcept { return m_pSplashView; }

protected:
    CRect m_toDisplay;
    CPoint m_offset;
    COwned<CView> m_pSplashView;
};
