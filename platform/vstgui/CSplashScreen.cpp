/*
 * Shows a picture as the frame's modal view on a left click and takes it away on the next one. The
 * control owns a helper view for the picture from construction on, and lends it to the frame while
 * the value is 1. A click on the helper comes back through valueChanged, which closes the picture
 * and then passes the event to the control's own listener. The helper keeps a plain pointer back
 * to its owner, so the owner must take it off the frame before going away.
 */
#include "platform/vstgui/CSplashScreen.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CFrame.h"

#include <cstring>

namespace
{
// The splash screen's modal picture, with what the splash screen draws over it while shown
// (its own draw, in frame coordinates); a click on it tells the splash screen.
class CSplashScreenView : public CControl
{
public:
    CSplashScreenView(const CRect& size, CSplashScreen* owner, CBitmap* background, const CPoint& offset)
        : CControl(size, owner, 0, background), m_pOwner(owner), m_offset(offset)
    {
    }

    void draw(CDrawContext* context) override
    {
        if (m_pBackground != nullptr)
            m_pBackground->drawTransparent(context, m_size, m_offset);
        // The owner draws after the bitmap so that whatever a derived class paints lies on top of
        // it.
        m_pOwner->draw(context);
        setDirty(false);
    }

    CMouseEventResult onMouseDown(CPoint&, const long& buttons) override
    {
        if ((buttons & kLButton) == 0)
            return kMouseEventNotHandled;
        // This call leads to unSplash, which takes this view off the frame while its own handler
        // is still running. The owner's m_pSplashView reference keeps it alive through that.
        if (m_pListener != nullptr)
            m_pListener->valueChanged(this);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

private:
    CSplashScreen* m_pOwner;
    CPoint m_offset;
};
}  // namespace

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                             const CRect& toDisplay, const CPoint& offset)
    : CControl(size, listener, tag, background), m_toDisplay(toDisplay), m_offset(offset),
      m_pSplashView(COwned<CView>::adopt(new CSplashScreenView(toDisplay, this, background, offset)))
{
}

CSplashScreen::~CSplashScreen()
{
    // A modal view that belongs to someone else is left in place.
    if (CFrame* frame = getFrame(); frame != nullptr && frame->getModalView() == m_pSplashView)
        frame->setModalView(nullptr);
}

void CSplashScreen::draw(CDrawContext*)
{
    setDirty(false);
}

bool CSplashScreen::hitTest(const CPoint& where, const long& buttons)
{
    return CControl::hitTest(where, buttons);
}

CMouseEventResult CSplashScreen::onMouseDown(CPoint&, const long& buttons)
{
    if (!getMouseEnabled() || (buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    setValue(getValue() != 0.0f ? 0.0f : 1.0f);
    if (getValue() != 0.0f)
    {
        if (CFrame* frame = getFrame(); frame != nullptr && frame->setModalView(m_pSplashView))
            m_pSplashView->setDirty(true);
        if (m_pListener != nullptr)
            m_pListener->valueChanged(this);
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CSplashScreen::valueChanged(CControl* control)
{
    // Only the picture's own click closes it; calls from other controls are ignored.
    if (control != m_pSplashView)
        return;
    // Closing first means the listener reads a value of 0 when it is called.
    unSplash();
    if (m_pListener != nullptr)
        m_pListener->valueChanged(this);
}

void CSplashScreen::unSplash()
{
    setDirty(true);
    setValue(0.0f);
    CFrame* frame = getFrame();
    if (frame != nullptr && frame->getModalView() == m_pSplashView)
    {
        // The repaint is requested while the view is still the frame's modal view, before it is
        // detached.
        m_pSplashView->invalid();
        frame->setModalView(nullptr);
    }
}

bool CSplashScreen::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CSplashScreen") == 0 || CControl::isTypeOf(name);
}

CView* CSplashScreen::newCopy() const
{
    // The constructor builds a separate picture view for the copy, so the two splash screens never
    // share one.
    auto* copy = new CSplashScreen(m_size, m_pListener, m_nTag, m_pBackground, m_toDisplay, m_offset);
    copy->setTransparency(getTransparency());
    return copy;
}
