/*
 * Converts between a value and its logarithmic position, and picks the image of an animation
 * strip. Setting the base or the range ends in update, which derives the factors that valueToLog
 * and logToValue share, so the two stay inverse.
 */
#include "editor/LogScale.h"

#include <cmath>

CLogScale::CLogScale(float base, float min, float max) noexcept : m_fMin(min), m_fMax(max)
{
    setBase(base);
}

void CLogScale::setBase(float base) noexcept
{
    m_fLogBase = base > 1.0f ? base : kDefaultBase;
    m_fInvLogBase = 1.0f / std::log10(m_fLogBase);
    update();
}

void CLogScale::setRange(float min, float max) noexcept
{
    m_fMin = min;
    m_fMax = max;
    update();
}

void CLogScale::update() noexcept
{
    m_fBaseMin = std::pow(m_fLogBase, m_fMin);
    const float baseSpan = std::pow(m_fLogBase, m_fMax) - m_fBaseMin;
    // The negated comparisons also catch NaN. For base 2 on 0 to 4 the span is 15 and the scale
    // 4/15, so position 2 gives 0.8.
    m_bEmptyRange = !(m_fMax > m_fMin) || !(baseSpan > 0.0f) || !std::isfinite(baseSpan);
    m_fLogScale = m_bEmptyRange ? 0.0f : (m_fMax - m_fMin) / baseSpan;
    m_fInvLogScale = m_bEmptyRange ? 0.0f : 1.0f / m_fLogScale;
}

float CLogScale::valueToLog(float value) const noexcept
{
    if (m_bEmptyRange)
        return m_fMin;
    return std::log10((value - m_fMin) * m_fInvLogScale + m_fBaseMin) * m_fInvLogBase;
}

float CLogScale::logToValue(float position) const noexcept
{
    if (m_bEmptyRange)
        return m_fMin;
    return (std::pow(m_fLogBase, position) - m_fBaseMin) * m_fLogScale + m_fMin;
}

int animStripOffset(float position, int height, int count) noexcept
{
    if (height <= 0 || count < 2 || !(position >= 0.0f))
        return 0;
    const long long span = static_cast<long long>(height) * (count - 1);
    const double exact = static_cast<double>(position) * static_cast<double>(span);
    if (exact >= static_cast<double>(span))
        return static_cast<int>(span);
    const long long y = static_cast<long long>(exact);
    // Integer division drops to the image's top edge: height 10, count 5 and position 0.6 give 24,
    // then 20.
    return static_cast<int>(y / height * height);
}
