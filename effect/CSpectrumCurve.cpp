/*
 * Turns dB levels and bin numbers into pixel points with two straight-line mappings, each a scale
 * and an offset. setup stores the size and range, derives the level mapping and then calls
 * setPointCount, whose reset of the points needs that mapping. setLevels and setRawValues then
 * only overwrite points that exist.
 */
#include "effect/CSpectrumCurve.h"

#include <algorithm>
#include <cmath>

void CSpectrumCurve::setup(int32_t width, int32_t height, float minDb, float maxDb, int32_t points)
{
    m_nWidth = std::max(width, 0);
    m_nHeight = std::max(height, 0);
    m_fMinDb = minDb;
    m_fMaxDb = maxDb;
    updateLevelScale();
    setPointCount(points);
}

void CSpectrumCurve::setPointCount(int32_t points)
{
    const std::size_t n = std::size_t(std::max(points, 0));
    m_vPoints.assign(n, CPoint{});
    updateFrequencyScale();
    resetPoints();
}

void CSpectrumCurve::updateLevelScale() noexcept
{
    const float range = m_fMaxDb - m_fMinDb;
    m_fLevelScale = range != 0.0f && std::isfinite(range) ? float(m_nWidth - 1) / range : 0.0f;
    // The half turns the truncation in columnOf into rounding. With a width of 101 and -100 to 0
    // dB the scale is 1 and the offset 100.5, so -50 dB gives 50.5 and column 50.
    m_fLevelOffset = 0.5f - m_fLevelScale * m_fMinDb;
}

void CSpectrumCurve::updateFrequencyScale() noexcept
{
    const int32_t points = getPointCount();
    // One point has no spread: it sits on the bottom row.
    m_fFreqScale = points > 1 ? -float(m_nHeight - 1) / float(points - 1) : 0.0f;
    m_fFreqOffset = float(m_nHeight - 1);
}

int32_t CSpectrumCurve::columnOf(float dB) const noexcept
{
    const float level = std::isnan(dB) ? m_fMinDb : dB;
    float column = level * m_fLevelScale + m_fLevelOffset;
    // An infinite level times a scale of 0 is not a number, and clamp would pass that on to the
    // integer conversion.
    if (std::isnan(column))
        column = 0.0f;
    return int32_t(std::clamp(column, -1.0f, float(m_nWidth)));
}

int32_t CSpectrumCurve::rowOf(int32_t bin) const noexcept
{
    return int32_t(float(bin) * m_fFreqScale + m_fFreqOffset);
}

void CSpectrumCurve::resetPoints() noexcept
{
    const int32_t column = columnOf(m_fMinDb);
    for (int32_t i = 0; i < getPointCount(); ++i)
        m_vPoints[std::size_t(i)] = CPoint{column, rowOf(i)};
}

int32_t CSpectrumCurve::setLevels(const float* dB) noexcept
{
    if (!dB)
        resetPoints();
    else
        for (int32_t i = 0; i < getPointCount(); ++i)
            m_vPoints[std::size_t(i)] = CPoint{columnOf(dB[i]), rowOf(i)};
    return getPointCount();
}

int32_t CSpectrumCurve::setRawValues(const float* values, int32_t n) noexcept
{
    if (!values)
        return 0;
    n = std::clamp(n, 0, getPointCount());
    // The row is the index itself, so value 0 is on the top row, unlike bin 0 in setLevels.
    for (int32_t i = 0; i < n; ++i)
        m_vPoints[std::size_t(i)] = CPoint{columnOf(values[i]), i};
    return n;
}
