/*
 * Paints a level meter from two cropped bitmaps, the lit one for the shown level and the other for
 * the rest. Every draw lowers the shown level, kept as the control's old value, by one step at
 * most, so the speed of the fall depends on how often draw runs. Rounding to LEDs affects only the
 * painted size, not the stored level.
 */
#include "platform/vstgui/CVuMeter.h"

#include "platform/vstgui/CBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style)
    : CControl(size, nullptr, 0, nullptr), m_pOnBitmap(onBitmap), m_pOffBitmap(offBitmap), m_nNbLed(nbLed),
      m_nStyle(style)
{
    m_fValue = 0.0f;
    m_fOldValue = 0.0f;
}

CVuMeter::~CVuMeter() = default;

void CVuMeter::draw(CDrawContext* context)
{
    // The shown level follows a rise at once and falls by the step per draw; the control stays
    // dirty until it has reached the value.
    const float value = std::clamp(getValue(), m_fMin, m_fMax);
    // With 0.8 shown, a step of 0.1 and a value of 0.3, this draw shows 0.7; a value of 0.9 would
    // show at once.
    float shown = getOldValue() - m_fDecreaseValue;
    if (shown < value)
        shown = value;
    setOldValue(shown);
    CView::setDirty(false);
    if (m_pOnBitmap == nullptr)
        return;

    const float range = m_fMax - m_fMin;
    // Equal limits would divide by zero, so the meter is then drawn empty.
    float normalised = range != 0.0f ? (shown - m_fMin) / range : 0.0f;
    // Rounds to the nearest LED: 0.46 with 10 LEDs gives 5 lit, or 0.5.
    if (m_nNbLed > 0)
        normalised = std::floor(normalised * static_cast<float>(m_nNbLed) + 0.5f) / static_cast<float>(m_nNbLed);
    CRect lit = m_size;
    CRect dark = m_size;
    CPoint litFrom;
    CPoint darkFrom;
    if ((m_nStyle & kHorizontal) != 0)
    {
        const auto width = static_cast<CCoord>(normalised * static_cast<float>(getWidth()));
        lit.right = lit.left + width;
        dark.left = lit.right;
        darkFrom = CPoint(width, 0);
    }
    else
    {
        const auto height = static_cast<CCoord>(normalised * static_cast<float>(getHeight()));
        lit.top = lit.bottom - height;
        dark.bottom = lit.top;
        // The lit part grows from the bottom, so its source starts lower in the bitmap: at 0.25 of
        // height 100, 25 rows are lit, taken from row 75.
        litFrom = CPoint(0, getHeight() - height);
    }
    const auto blit = [&](CBitmap* bitmap, const CRect& rect, const CPoint& from) {
        if (bitmap == nullptr || rect.isEmpty())
            return;
        if (m_bTransparent)
            bitmap->drawTransparent(context, rect, from);
        else
            bitmap->draw(context, rect, from);
    };
    blit(m_pOffBitmap, dark, darkFrom);
    blit(m_pOnBitmap, lit, litFrom);
}

bool CVuMeter::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CVuMeter") == 0 || CControl::isTypeOf(name);
}

CView* CVuMeter::newCopy() const
{
    auto* copy = new CVuMeter(m_size, m_pOnBitmap, m_pOffBitmap, m_nNbLed, m_nStyle);
    copy->m_fValue = m_fValue.load();
    copy->m_fDecreaseValue = m_fDecreaseValue;
    copy->setTransparency(getTransparency());
    return copy;
}
