/*
 * Draws the text lines over a splash screen, decides which clicks it takes and closes it again.
 * The control's value is the shared switch: while it is non-zero draw paints and hitTest accepts
 * every point, and unSplash sets it back to zero and takes the modal view down. setTextLine fills
 * the storage that draw reads.
 */
#include "editor/CAboutBox.h"

#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFontDesc.h"
#include "platform/vstgui/CFrame.h"

#include <cstring>

namespace
{
constexpr int32_t kLineFontSize = 10;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

CAboutBox::CAboutBox(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                     const CRect& toDisplay, const CPoint& offset)
    : CSplashScreen(size, listener, tag, background, toDisplay, offset)
{
}

CAboutBox::AboutTextLine* CAboutBox::lineAt(int line) noexcept
{
    if (line == 0)
        return &m_textLine1;
    if (line == 1)
        return &m_textLine2;
    return nullptr;
}

void CAboutBox::setTextLine(int line, const char* text, const CRect& rect, const CColor& color, int32_t align)
{
    AboutTextLine* target = lineAt(line);
    if (target == nullptr)
        return;
    std::size_t length = text != nullptr ? strnlen(text, kLineTextSize) : 0;
    // A length of 128 means no terminator in the first 128 bytes, so text[127] may be read. The
    // loop tests the first byte to be dropped: with a three-byte character at 126 to 128,
    // text[127] is a continuation byte, so length falls to 126 and the whole character goes.
    if (length > kLineTextSize - 1)
    {
        length = kLineTextSize - 1;
        while (length > 0 && isContinuationByte(text[length]))
            --length;
    }
    if (length > 0)
        std::memcpy(target->text, text, length);
    target->text[length] = '\0';
    target->rect = rect;
    target->color = color;
    target->align = align;
}

void CAboutBox::draw(CDrawContext* context)
{
    if (getValue() == 0.0f)
        return;
    setDirty(false);
    context->setFont(kNormalFont, kLineFontSize);
    for (const AboutTextLine* line : {&m_textLine1, &m_textLine2})
    {
        if (!line->enabled)
            continue;
        context->setFontColor(line->color);
        context->drawStringUTF8(line->text, line->rect, static_cast<CHoriTxtAlign>(line->align), true);
    }
}

bool CAboutBox::hitTest(const CPoint& where, const long& buttons)
{
    if (getValue() != 0.0f)
        return true;
    // The default buttons value of -1 has every bit set, so a call without buttons passes as a
    // left click.
    return where.h >= m_size.left && where.h <= m_size.right && where.v >= m_size.top && where.v <= m_size.bottom &&
           (buttons & kLButton) != 0;
}

void CAboutBox::unSplash()
{
    setDirty(true);
    setValue(0.0f);
    CFrame* frame = getFrame();
    // Only this box's own splash view is taken down; a modal view that belongs to something else
    // stays.
    if (frame != nullptr && m_pSplashView != nullptr && frame->getModalView() == m_pSplashView)
    {
        m_pSplashView->invalid();
        frame->setModalView(nullptr);
    }
}
