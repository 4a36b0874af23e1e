#pragma once
// The spectrum view's curve: one point per bin, level across (minimum at the left), bin 0 on
// the bottom row, drawn as one line through the points. A level that is not a number counts as the
// minimum, and every column is clamped to one pixel beyond either edge before the integer
// conversion, so any float is safe. Thread: GUI. Only setup and setPointCount allocate.

#include "platform/vstgui/CGeometry.h"

#include <cstdint>
#include <vector>

class CSpectrumCurve
{
public:
    // Sizes in pixels; points at least 1 (fewer leaves the curve empty).
    void setup(int32_t width, int32_t height, float minDb, float maxDb, int32_t points);
    void setPointCount(int32_t points);

    int32_t columnOf(float dB) const noexcept;
    int32_t rowOf(int32_t bin) const noexcept;

    // Points from getPointCount() levels in dB (null: a flat line at the left edge); answers the
    // number of points to draw, the first of getPoints().
    int32_t setLevels(const float* dB) noexcept;
    // The first n (at most getPointCount()) values at rows 0 .. n - 1; answers the points to draw.
    int32_t setRawValues(const float* values, int32_t n) noexcept;

    // Made by setup and setPointCount; the drawing rewrites them in place.
    const CPoint* getPoints() const noexcept { return m_vPoints.data(); }
    int32_t getPointCount() const noexcept { return int32_t(m_vPoints.size()); }
    float getFreqScale() const noexcept { return m_fFreqScale; }

private:
    void updateLevelScale() noexcept;
    void updateFrequencyScale() noexcept;
    void resetPoints() noexcept;

    std::vector<CPoint> m_vPoints;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    float m_fMinDb = 0.0f;
    float m_fMaxDb = 1.0f;
    float m_fLevelScale = 0.0f;
    float m_fLevelOffset = 0.0f;
    float m_fFreqScale = 0.0f;
    float m_fFreqOffset = 0.0f;
};
