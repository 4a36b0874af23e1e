#pragma once
// The about box: a splash screen that shows its bitmap as the frame's modal view while switched
// on (value 1), with up to two lines of UTF-8 text drawn over it. The editor keeps a pointer;
// the frame owns it. Thread: GUI.

#include "platform/vstgui/CSplashScreen.h"

class CAboutBox : public CSplashScreen
{
public:
    static constexpr int kLineTextSize = 128;

    struct AboutTextLine
    {
        char text[kLineTextSize] = {};  // UTF-8, zero-terminated
        CRect rect;                     // frame coordinates
        CColor color;
        int32_t align = 0;  // 0 left, 1 centred, 2 right
        bool enabled = false;
    };

    CAboutBox(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, const CRect& toDisplay,
              const CPoint& offset);

    void draw(CDrawContext* context) override;
    // While shown every point hits; otherwise a left click inside the box, edges included.
    bool hitTest(const CPoint& where, const long& buttons = -1) override;
    void unSplash() override;

    // line 0 or 1; the text is cut to at most 127 bytes, never inside a UTF-8 sequence.
    void setTextLine(int line, const char* text, const CRect& rect, const CColor& color, int32_t align);
    const AboutTextLine& getTextLine(int line) const noexcept { return line == 0 ? m_textLine1 : m_textLine2; }

protected:
    AboutTextLine m_textLine1;
    AboutTextLine m_textLine2;

private:
    AboutTextLine* lineAt(int line) noexcept;
};
