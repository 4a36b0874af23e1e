/*
 * Turns a range of levels into a range of view rows and gives each of those rows a colour of the
 * rainbow. rowOf converts dB to a row by one linear formula fixed in the constructor; the two
 * scale setters store such rows and rebuild the palette, whose length is the distance between
 * them. paint then reads the same rows and colours to fill the surface. Since rowOf clamps to the
 * view, the palette fits the buffer that was sized once for the full height.
 */
#include "effect/CLegendeScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// A corner of the colour curve. Positions must rise strictly from one point to the next, because
// channelAt divides by their difference.
struct RainbowPoint
{
    float position;
    float red, green, blue;
};

constexpr float kRainbowSpan = 220.0f;
constexpr std::array<RainbowPoint, 30> kLegendRainbow{{
    {0, 173, 0, 0},     {3, 198, 0, 0},     {7, 222, 0, 0},     {10, 247, 0, 0},    {14, 255, 0, 0},
    {17, 255, 50, 0},   {24, 255, 100, 0},  {38, 255, 158, 0},  {52, 255, 200, 0},  {65, 255, 255, 0},
    {79, 210, 255, 0},  {93, 152, 255, 0},  {107, 91, 255, 0},  {113, 55, 255, 0},  {117, 0, 255, 42},
    {124, 0, 255, 107}, {127, 0, 255, 148}, {141, 0, 255, 205}, {155, 0, 255, 255}, {158, 0, 209, 234},
    {165, 0, 191, 226}, {168, 0, 158, 210}, {179, 0, 99, 198},  {186, 0, 82, 173},  {189, 0, 50, 162},
    {196, 0, 0, 132},   {199, 51, 0, 138},  {203, 71, 0, 107},  {213, 56, 0, 59},   {220, 56, 0, 59},
}};

// Straight line through (p0, c0) and (p1, c1), rounded by the added 0.5. Example: x = 5 between 3
// (198) and 7 (222) has slope 6 and value 210.5, giving 210. The clamp comes before the
// conversion, which is undefined for a float outside the target's range.
uint8_t channelAt(float x, float p0, float c0, float p1, float c1) noexcept
{
    const float slope = (c1 - c0) * (1.0f / (p1 - p0));
    const float value = slope * x + (c0 - slope * p0 + 0.5f);
    return uint8_t(std::clamp(value, 0.0f, 255.0f));
}
}  // namespace

void buildRainbowPalette(CColor* entries, int32_t count) noexcept
{
    if (!entries || count < 1)
        return;
    // Dividing by count, not count - 1, means the last entry stops one step short of the end: with
    // 220 entries it lies at 219.
    const float step = kRainbowSpan / float(count);
    std::size_t segment = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const float x = float(i) * step;
        // x only grows, so the search goes on from the last segment. It is a loop because a short
        // palette can jump several points: with 10 entries x goes from 0 to 22, straight to the
        // segment 17 to 24. The size test keeps segment + 1 inside the table.
        while (segment + 2 < kLegendRainbow.size() && x > kLegendRainbow[segment + 1].position)
            ++segment;
        const RainbowPoint& a = kLegendRainbow[segment];
        const RainbowPoint& b = kLegendRainbow[segment + 1];
        entries[i] = CColor{channelAt(x, a.position, a.red, b.position, b.red),
                            channelAt(x, a.position, a.green, b.position, b.green),
                            channelAt(x, a.position, a.blue, b.position, b.blue), 255};
    }
}

// topLevel and bottomLevel must differ, as their difference is a divisor. m_fRowOffset uses
// m_fRowsPerDb, so the two must keep their order of declaration. Example: viewTop 10, height 140,
// levels 0 and -140 give -1 row per dB and an offset of 10.5, so -20 dB falls on row 30.
CLegendeScale::CLegendeScale(int32_t viewTop, int32_t height, float topLevel, float bottomLevel)
    : m_vPalette(std::size_t(std::max(height, 0))), m_fRowsPerDb(float(height) / (bottomLevel - topLevel)),
      m_fRowOffset(float(viewTop) - m_fRowsPerDb * topLevel + 0.5f), m_nViewTop(viewTop),
      m_nPaletteSize(std::max(height, 0)), m_nScaleTop(viewTop), m_nScaleBottom(viewTop + std::max(height, 0))
{
    buildPalette();
}

int32_t CLegendeScale::rowOf(float dB) const noexcept
{
    const float row = dB * m_fRowsPerDb + m_fRowOffset;
    const float top = float(m_nViewTop);
    const float bottom = float(m_nViewTop + m_nPaletteSize);
    // A level off the scale (or not a number) lands on the nearer edge, never beyond.
    if (!(row >= top))
        return std::isnan(row) ? m_nViewTop + m_nPaletteSize : m_nViewTop;
    if (row >= bottom)
        return m_nViewTop + m_nPaletteSize;
    return int32_t(row);
}

void CLegendeScale::setScaleTop(float dB) noexcept
{
    m_nScaleTop = rowOf(dB);
    buildPalette();
}

void CLegendeScale::setScaleBottom(float dB) noexcept
{
    m_nScaleBottom = rowOf(dB);
    buildPalette();
}

void CLegendeScale::buildPalette() noexcept
{
    // With the bottom on or above the top the count is 0 or negative and the old colours stay in
    // the buffer. getPalette hands that count out, so its users must test it before they index.
    m_nPaletteCount = m_nScaleBottom - m_nScaleTop;
    if (m_nPaletteCount < 1)
        return;
    buildRainbowPalette(m_vPalette.data(), m_nPaletteCount);
}

void CLegendeScale::paint(CPixelSurface& surface) const noexcept
{
    if (!surface.hasPixels() || m_nPaletteSize < 1)
        return;
    const int32_t width = surface.getWidth();
    const int32_t height = std::min(surface.getHeight(), m_nPaletteSize);
    const int32_t top = std::clamp(m_nScaleTop - m_nViewTop, 0, height);
    // Clamped from top upwards, so an inverted scale gives an empty run of rows and the background
    // starts right at top.
    const int32_t bottom = std::clamp(m_nScaleBottom - m_nViewTop, top, height);
    surface.fillRect(CRect{0, 0, width, top}, m_vPalette[0]);
    for (int32_t row = top; row < bottom; ++row)
    {
        const uint32_t value = CPixelSurface::pixelValue(m_vPalette[std::size_t(row - top)]);
        surface.setCursor(0, row);
        for (int32_t x = 0; x < width; ++x)
            surface.putPixel(value);
    }
    // Goes down to the surface's own height, which also covers rows beyond the palette's size.
    surface.fillRect(CRect{0, bottom, width, surface.getHeight()}, kDisplayBackColor);
}
