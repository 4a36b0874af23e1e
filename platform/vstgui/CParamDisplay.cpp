/*
 * Turns a control's value into text and paints it over a bitmap, a filled box or whatever is
 * already there. On each draw, makeText formats the value into a stack buffer, then drawText
 * paints the background first and the text last, with style bits that switch parts of this off.
 * The setters here mark the control dirty, and draw clears the mark once the picture is current.
 */
#include "platform/vstgui/CParamDisplay.h"

#include "platform/vstgui/CBitmap.h"

#include <cstdio>
#include <cstring>

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), m_nStyle(style)
{
    setFont(kNormalFontSmall);
}

CParamDisplay::~CParamDisplay() = default;

void CParamDisplay::setFont(CFontRef font)
{
    m_pFont = COwned<CFontDesc>(font);
    setDirty(true);
}

void CParamDisplay::setStringConvert(StringConvert convert)
{
    m_pStringConvert = convert;
    setDirty(true);
}

void CParamDisplay::setStringConvert(StringConvertWithData convert, void* userData)
{
    m_pStringConvertWithData = convert;
    m_pUserData = userData;
    setDirty(true);
}

// The converter with user data wins over the plain one. Both can be set at once, so the plain one
// runs only while the other is null. With neither set, 0.5 becomes "0.50". The buffer must hold
// 256 bytes.
void CParamDisplay::makeText(float value, char* text) const
{
    // A converter that writes nothing then leaves an empty string, for which drawText paints no
    // text.
    text[0] = '\0';
    if (m_pStringConvertWithData != nullptr)
        m_pStringConvertWithData(value, text, m_pUserData);
    else if (m_pStringConvert != nullptr)
        m_pStringConvert(value, text);
    else
        std::snprintf(text, 256, "%2.2f", static_cast<double>(value));
}

void CParamDisplay::draw(CDrawContext* context)
{
    char text[256];
    makeText(getValue(), text);
    drawText(context, text, m_pBackground);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, CBitmap* background)
{
    if ((m_nStyle & kNoDrawStyle) != 0)
        return;
    if (background != nullptr)
    {
        if (m_bTransparent)
            background->drawTransparent(context, m_size, m_backOffset);
        else
            background->draw(context, m_size, m_backOffset);
    }
    else if (!m_bTransparent)
    {
        context->setFillColor(m_backColor);
        context->drawRect(m_size, kDrawFilled);
        // The frame belongs to the filled box only: a bitmap or a transparent display gets none,
        // and either 3D bit suppresses it just as kNoFrame does.
        if ((m_nStyle & (k3DIn | k3DOut | kNoFrame)) == 0)
        {
            context->setFrameColor(m_frameColor);
            context->drawRect(m_size, kDrawStroked);
        }
    }
    if ((m_nStyle & kNoTextStyle) != 0 || text == nullptr || text[0] == '\0')
        return;
    context->setFont(m_pFont);
    CRect textRect = m_size;
    textRect.inset(1, 0);
    if ((m_nStyle & kShadowText) != 0)
    {
        // The shadow is drawn first, offset by one to the right and down, so the text painted next
        // covers it where they overlap.
        CRect shadow = textRect;
        shadow.offset(1, 1);
        context->setFontColor(m_shadowColor);
        context->drawStringUTF8(text, shadow, m_horiAlign, !m_bTextTransparent);
    }
    context->setFontColor(m_fontColor);
    context->drawStringUTF8(text, textRect, m_horiAlign, !m_bTextTransparent);
}

bool CParamDisplay::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CParamDisplay") == 0 || CControl::isTypeOf(name);
}

CView* CParamDisplay::newCopy() const
{
    auto* copy = new CParamDisplay(m_size, m_pBackground, m_nStyle);
    copy->m_fValue = m_fValue.load();
    copy->m_nTag = m_nTag;
    copy->setFont(m_pFont);
    copy->m_fontColor = m_fontColor;
    copy->m_backColor = m_backColor;
    copy->m_frameColor = m_frameColor;
    copy->m_shadowColor = m_shadowColor;
    copy->m_horiAlign = m_horiAlign;
    copy->m_pStringConvert = m_pStringConvert;
    copy->m_pStringConvertWithData = m_pStringConvertWithData;
    // Both displays now hand the same pointer to the converter, so what it points to must outlive
    // them both.
    copy->m_pUserData = m_pUserData;
    copy->m_backOffset = m_backOffset;
    copy->setTransparency(getTransparency());
    return copy;
}
