#pragma once
// The spectrogram's picture: new dB frames enter at the right edge as runs of columns, each
// pixel row showing per frame the loudest of its bins through the Palette, with a level image
// of every pixel's dB. Thread: GUI (the editor's idle). addSpectra never allocates; runs are
// clipped to the surface, at most maxFramesPerCall frames are drawn per call (the oldest
// dropped) and every Palette index stays inside the Palette's count.

#include "effect/CLegendeScale.h"
#include "effect/CPixelSurface.h"

#include <cstdint>
#include <vector>

// Frames across a picture of seconds at sampleRate with hop samples per frame; at least 1.
int32_t framesAcross(float seconds, float sampleRate, int32_t hop) noexcept;

class CSpectrogramPicture
{
public:
    static constexpr float kNoLevel = -1000.0f;

    // A failed allocation of the buffers leaves the picture without them (hasBuffers false): it
    // then draws and keeps nothing.
    CSpectrogramPicture(int32_t width, int32_t height, int32_t maxFramesPerCall);

    void setGeometry(float seconds, float sampleRate, int32_t bins, int32_t hop) noexcept;
    void setScaleTop(float dB, Palette palette) noexcept;
    void setScaleBottom(float dB, Palette palette) noexcept;

    // Colour of a level: Palette entry 0 at or above the scale top, the background at or below
    // the bottom, without a Palette, and for a level that is not a number.
    CColor levelToColor(float dB) const noexcept;

    // Column runs of count frames entering at the right edge: the start and width of each run,
    // clipped to the picture; answers the scroll, at most the width. The part of a pixel that
    // earlier calls left over is carried into this one, so that calls of few frames scroll the
    // picture by the frames' true width on average.
    int32_t layoutRuns(int32_t count, int32_t* starts, int32_t* widths) const noexcept;

    // count rows of getBins() dB values, oldest first, drawn into surface (which may have no
    // pixels: the level image is still kept).
    void addSpectra(const float* const* rows, int32_t count, CPixelSurface& surface) noexcept;
    void clear(CPixelSurface& surface) noexcept;

    // x and y inside the picture, which has its buffers.
    float levelAt(int32_t x, int32_t y) const noexcept { return m_vLevels[std::size_t(y) * m_nWidth + x]; }
    bool hasBuffers() const noexcept { return m_bHasBuffers; }
    // The centre, in bins, of the bins that row y (top row 0) draws: 0 for the bottom row, which
    // draws bin 0 alone. Rows below the picture give less than 0, rows above it more than the
    // last bin.
    float binOfRow(int32_t y) const noexcept;
    // The level image's column x, top row first, into column (getHeight() values).
    void copyColumn(int32_t x, float* column) const noexcept;
    // Rows srcTop..srcBottom of the level image stretched onto dstTop..dstBottom, the rest at
    // the scale bottom; rows outside the picture are ignored.
    void rescaleRows(int32_t srcTop, int32_t srcBottom, int32_t dstTop, int32_t dstBottom) noexcept;

    int32_t getWidth() const noexcept { return m_nWidth; }
    int32_t getHeight() const noexcept { return m_nHeight; }
    int32_t getBins() const noexcept { return m_nBins; }
    int32_t getFramesAcross() const noexcept { return m_nFramesAcross; }
    CColor getBackColor() const noexcept { return m_backColor; }

private:
    void setScale(Palette palette) noexcept;
    void releaseBuffers() noexcept;
    void drawRow(int32_t y, int32_t count, CPixelSurface& surface, bool reset) noexcept;
    void scrollLevels(int32_t pixels) noexcept;
    // The bin whose value draws the row fromBottom rows above the bottom one (rows per bin > 0).
    int32_t binDrawingRow(int32_t fromBottom) const noexcept;
    // The scroll of count frames and the part of a pixel it leaves over.
    int32_t scrollOf(int32_t count, double* carry) const noexcept;

    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nMaxFrames;
    std::vector<int32_t> m_vRunStarts;
    std::vector<int32_t> m_vRunWidths;
    std::vector<float> m_vRunLevels;
    std::vector<float> m_vLevels;   // m_nHeight rows of m_nWidth, top row first
    std::vector<float> m_vScratch;  // same shape, for rescaleRows
    CColor m_backColor = kDisplayBackColor;
    Palette m_palette;
    float m_fScaleTopDb = 0.0f;
    float m_fScaleBottomDb = -140.0f;  // the level image starts here too
    float m_fLevelToIndex = 0.0f;
    float m_fLevelIndexOffset = 0.0f;
    float m_fPixelsPerFrame = 0.0f;
    float m_fRowsPerBin = 0.0f;
    double m_dScrollCarry = 0.0;  // pixels drawn frames have covered minus the columns scrolled, -0.5 to 0.5
    int32_t m_nFramesAcross = 0;
    int32_t m_nBins = 0;
    bool m_bHasBuffers = false;
};
