#pragma once
// The legend's colour scale and the Palette the spectrogram paints with: one rainbow colour per
// scale row, loudest first. Levels map linearly onto the view's rows; scale rows are clamped
// into the view, so the palette (one entry per view row) and the picture are never overrun.
// Thread: GUI. The buffer is made by the constructor and keeps its address; rebuilding
// rewrites it in place and never allocates.

#include "effect/CPixelSurface.h"

#include <cstdint>
#include <vector>

inline constexpr CColor kDisplayBackColor{56, 0, 59, 255};

struct Palette
{
    const CColor* colours = nullptr;
    int32_t count = 0;
};

// count entries spread over the rainbow, entry 0 the loudest; nothing for a count below 1.
void buildRainbowPalette(CColor* entries, int32_t count) noexcept;

class CLegendeScale
{
public:
    // viewTop and height in frame rows; levels in dB at the view's top and bottom edges.
    CLegendeScale(int32_t viewTop, int32_t height, float topLevel, float bottomLevel);

    // Row (frame coordinates) of a level, clamped to the view's top .. bottom edge.
    int32_t rowOf(float dB) const noexcept;
    void setScaleTop(float dB) noexcept;
    void setScaleBottom(float dB) noexcept;
    Palette getPalette() const noexcept { return {m_vPalette.data(), m_nPaletteCount}; }

    // The top rows in the loudest colour, the scale rows, the rest in the background colour.
    void paint(CPixelSurface& surface) const noexcept;

private:
    void buildPalette() noexcept;

    std::vector<CColor> m_vPalette;  // m_nPaletteSize entries
    float m_fRowsPerDb;
    float m_fRowOffset;
    int32_t m_nViewTop;
    int32_t m_nPaletteSize;
    int32_t m_nPaletteCount = 0;
    int32_t m_nScaleTop;
    int32_t m_nScaleBottom;
};
