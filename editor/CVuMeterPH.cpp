#include "editor/CVuMeterPH.h"

#include "platform/vstgui/CBitmap.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float kMillisecondsToSeconds = 0.001f;

void drawPart(CDrawContext* context, CBitmap* bitmap, const CRect& rect, const CPoint& offset, bool transparent)
{
    if (transparent)
        bitmap->drawTransparent(context, rect, offset);
    else
        bitmap->draw(context, rect, offset);
}
}  // namespace

CVuMeterPH::CVuMeterPH(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style)
    : CControl(size, nullptr, 0, nullptr), m_pOnBitmap(onBitmap), m_pOffBitmap(offBitmap), m_nNbLed(nbLed),
      m_nStyle(style), m_vMapTable(std::size_t(std::max(nbLed, 0)) + 1, MeterMapPair{0.0f, 0.0f})
{
    const CRect view{std::min(size.left, size.right), std::min(size.top, size.bottom), std::max(size.left, size.right),
                     std::max(size.top, size.bottom)};
    m_rectOn = m_rectOff = m_rectPeak = view;
    m_fValue.store(0.0f);
    m_fOldValue.store(0.0f);
}

CVuMeterPH::~CVuMeterPH() = default;

void CVuMeterPH::setValue(float value)
{
    // Mapping happens before storing, so m_fValue already holds a level. Code that copies it, such
    // as newCopy, must store it directly or it would be mapped twice.
    CControl::setValue(m_bMapping ? mapValue(value) : value);
}

void CVuMeterPH::setMapTable(const float* pairs, int32_t count)
{
    if (pairs == nullptr || count < 1 || count > m_nNbLed)
        return;
    for (int32_t i = 0; i < count; ++i)
        m_vMapTable[std::size_t(i)] = MeterMapPair{pairs[2 * i], pairs[2 * i + 1]};
    m_nMapCount = count;
    m_bMapping = true;
}

void CVuMeterPH::setDecay(float release, float peakRelease, float holdTime)
{
    m_ballistics.setDecay(release, peakRelease, holdTime);
}

float CVuMeterPH::mapValue(float value) const
{
    return m_nMapCount > 0 ? mapMeterValue(m_vMapTable.data(), m_nMapCount, value) : 0.0f;
}

void CVuMeterPH::resetPeak()
{
    m_fValue.store(0.0f);
    m_fOldValue.store(0.0f);
    m_ballistics.fPeak = 0.0f;
    m_ballistics.fPeakTime = 0.0f;
    // With the last reading at 0, the next elapsedSeconds returns the clock's whole reading, as on
    // a first draw.
    m_nLastClock = 0;
}

void CVuMeterPH::setPeakHold(bool on)
{
    m_ballistics.bPeakHold = on;
    m_ballistics.fPeak = 0.0f;
}

void CVuMeterPH::redraw(CDrawContext* context)
{
    draw(context);
}

float CVuMeterPH::elapsedSeconds()
{
    const uint32_t now = m_pClock();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32 ms,
    // or 0.032 s. Each call restarts the span, so an extra call shortens the time the next draw
    // sees.
    const uint32_t elapsed = now - m_nLastClock;
    m_nLastClock = now;
    return float(elapsed) * kMillisecondsToSeconds;
}

void CVuMeterPH::draw(CDrawContext* context)
{
    if (m_pOnBitmap == nullptr || m_nNbLed < 1)
        return;
    // Loaded once, so a setValue from another thread cannot change the level between the range
    // checks.
    float level = m_fValue.load();
    if (level > getMax())
        level = getMax();
    else if (level < getMin())
        level = getMin();
    const float seconds = elapsedSeconds();
    const float shown = m_ballistics.advance(level, m_fOldValue.load(), seconds);
    // The shown level becomes the starting point from which the next draw falls.
    m_fOldValue.store(shown);

    const MeterCuts cuts = cutMeter(m_size, m_nStyle, m_nNbLed, shown, m_ballistics.fPeak, getMax(),
                                    m_pOnBitmap->getWidth(), m_pOnBitmap->getHeight());
    m_rectOn = cuts.on;
    m_rectOff = cuts.off;
    m_rectPeak = cuts.peak;
    const bool transparent = getTransparency();
    // Painting order matters: the dark part first, then the lit part, and the peak slice last so
    // that neither covers it.
    if (m_pOffBitmap != nullptr)
        drawPart(context, m_pOffBitmap, m_rectOff, cuts.offOffset, transparent);
    drawPart(context, m_pOnBitmap, m_rectOn, cuts.onOffset, transparent);
    if (cuts.hasPeak)
        drawPart(context, m_pOnBitmap, m_rectPeak, cuts.peakOffset, transparent);
}

bool CVuMeterPH::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CVuMeterPH") == 0 || CControl::isTypeOf(name);
}

CView* CVuMeterPH::newCopy() const
{
    auto* copy = new CVuMeterPH(m_size, m_pOnBitmap, m_pOffBitmap, m_nNbLed, m_nStyle);
    copy->m_fValue.store(m_fValue.load());
    copy->m_fOldValue.store(m_fOldValue.load());
    copy->m_nLastClock = m_nLastClock;
    copy->m_nMapCount = m_nMapCount;
    copy->m_ballistics = m_ballistics;
    copy->m_bMapping = m_bMapping;
    copy->m_vMapTable = m_vMapTable;
    copy->m_rectOn = m_rectOn;
    copy->m_rectOff = m_rectOff;
    copy->m_rectPeak = m_rectPeak;
    copy->m_pClock = m_pClock;
    copy->setTransparency(getTransparency());
    return copy;
}
