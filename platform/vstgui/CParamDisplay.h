#pragma once
// A control that shows its value as text (made by a string converter, else "%2.2f") over its
// background colour or bitmap, with a frame, in its font, colour and alignment. Takes no mouse
// of its own. Thread: GUI.

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CDrawContext.h"

enum CParamDisplayStyle : int32_t
{
    kShadowText = 1 << 0,
    k3DIn = 1 << 1,
    k3DOut = 1 << 2,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kNoFrame = 1 << 13,
};

class CParamDisplay : public CControl
{
public:
    // Converters write at most 255 characters and the terminating zero.
    using StringConvert = void (*)(float value, char* text);
    using StringConvertWithData = void (*)(float value, char* text, void* userData);

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    virtual void setFont(CFontRef font);
    virtual CFontRef getFont() const { return m_pFont; }
    virtual void setFontColor(const CColor& color) { m_fontColor = color; }
    virtual CColor getFontColor() const { return m_fontColor; }
    virtual void setBackColor(const CColor& color) { m_backColor = color; }
    virtual CColor getBackColor() const { return m_backColor; }
    virtual void setFrameColor(const CColor& color) { m_frameColor = color; }
    virtual CColor getFrameColor() const { return m_frameColor; }
    virtual void setHoriAlign(CHoriTxtAlign align) { m_horiAlign = align; }
    virtual int32_t getStyle() const { return m_nStyle; }
    virtual void setStringConvert(StringConvert convert);
    virtual void setStringConvert(StringConvertWithData convert, void* userData);
    // Whether the text is drawn without antialiasing.

protected:
    // Background, frame and the text, in the display's colours and font.
    void drawText(CDrawContext* context, const char* text, CBitmap* background = nullptr);
    // The value's text as the converters make it.
    void makeText(float value, char* text) const;

    StringConvert m_pStringConvert = nullptr;
    StringConvertWithData m_pStringConvertWithData = nullptr;
    void* m_pUserData = nullptr;
    COwned<CFontDesc> m_pFont;
    CColor m_fontColor = kWhiteCColor;
    CColor m_backColor = kBlackCColor;
    CColor m_frameColor = kBlackCColor;
    CColor m_shadowColor = kRedCColor;
    CHoriTxtAlign m_horiAlign = kCenterText;
    int32_t m_nStyle;
    bool m_bTextTransparent = false;
};
