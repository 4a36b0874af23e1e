/*
 * Keeps a scrolling picture twice: as colours in the caller's surface and as dB values in
 * m_vLevels. setGeometry and the scale setters have to come first, since they supply the pixels
 * per frame, rows per bin and colour mapping. addSpectra then lays the new frames out as column
 * runs, shifts both images left and walks the bins upwards from the bottom row, handing each
 * finished row to drawRow. The fraction of a pixel that a call leaves over is carried in
 * m_dScrollCarry to the next. The other methods read the level image back or stretch it, and
 * depend on the same mapping of bins to rows.
 */
#include "effect/CSpectrogramPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
constexpr float kMostFramesAcross = 1.0e6f;
constexpr float kInitialScaleBottom = -140.0f;
}  // namespace

// Example: 5 seconds at 48000 with a hop of 512 are 468.75 frames, cut to 468. The negated
// comparison also sends a NaN to 1, and the upper limit keeps the conversion to int32_t in range.
int32_t framesAcross(float seconds, float sampleRate, int32_t hop) noexcept
{
    if (hop < 1)
        return 1;
    const float frames = seconds * sampleRate / float(hop);
    if (!(frames >= 1.0f))
        return 1;
    return int32_t(std::min(frames, kMostFramesAcross));
}

CSpectrogramPicture::CSpectrogramPicture(int32_t width, int32_t height, int32_t maxFramesPerCall)
    : m_nWidth(std::max(width, 0)), m_nHeight(std::max(height, 0)), m_nMaxFrames(std::max(maxFramesPerCall, 0))
{
    try
    {
        m_vRunStarts.assign(std::size_t(m_nMaxFrames), 0);
        m_vRunWidths.assign(std::size_t(m_nMaxFrames), 0);
        m_vRunLevels.assign(std::size_t(m_nMaxFrames), kNoLevel);
        m_vLevels.assign(std::size_t(m_nWidth) * std::size_t(m_nHeight), kInitialScaleBottom);
        m_vScratch.assign(m_vLevels.size(), 0.0f);
        // Set last, so the flag is true only when every buffer has been made.
        m_bHasBuffers = true;
    }
    catch (const std::bad_alloc&)
    {
        // A picture without its buffers draws and keeps nothing.
        releaseBuffers();
    }
}

void CSpectrogramPicture::releaseBuffers() noexcept
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    for (std::vector<int32_t>* buffer : {&m_vRunStarts, &m_vRunWidths})
        std::vector<int32_t>().swap(*buffer);
    for (std::vector<float>* buffer : {&m_vRunLevels, &m_vLevels, &m_vScratch})
        std::vector<float>().swap(*buffer);
    m_bHasBuffers = false;
}

// Bin 0 maps to the bottom row and the last bin to the top one: 201 bins on 101 rows give 0.5 rows
// per bin. The carry is dropped because it was measured at the old frame width.
void CSpectrogramPicture::setGeometry(float seconds, float sampleRate, int32_t bins, int32_t hop) noexcept
{
    m_nFramesAcross = framesAcross(seconds, sampleRate, hop);
    m_fPixelsPerFrame = float(m_nWidth) / float(m_nFramesAcross);
    m_nBins = std::max(bins, 0);
    m_fRowsPerBin = m_nBins > 1 ? float(m_nHeight - 1) / float(m_nBins - 1) : 0.0f;
    m_dScrollCarry = 0.0;
}

void CSpectrogramPicture::setScaleTop(float dB, Palette palette) noexcept
{
    m_fScaleTopDb = dB;
    setScale(palette);
}

void CSpectrogramPicture::setScaleBottom(float dB, Palette palette) noexcept
{
    m_fScaleBottomDb = dB;
    setScale(palette);
}

// The Palette is a pointer and a count, not a copy, so its buffer must outlive its use here, and a
// changed count has to be passed in again. Example: 141 colours from 0 to -140 dB give a factor of
// -1 and an offset of 0.5, so -20 dB becomes 20.5, entry 20.
void CSpectrogramPicture::setScale(Palette palette) noexcept
{
    m_palette = palette;
    m_fLevelToIndex = float(palette.count - 1) / (m_fScaleBottomDb - m_fScaleTopDb);
    m_fLevelIndexOffset = 0.5f - m_fLevelToIndex * m_fScaleTopDb;
}

CColor CSpectrogramPicture::levelToColor(float dB) const noexcept
{
    const Palette palette = m_palette;
    if (!palette.colours || palette.count < 1 || std::isnan(dB))
        return m_backColor;
    // The two edge tests also cover a scale whose top and bottom are equal: each level then
    // returns here or at the bottom test, before the infinite factor is used.
    if (dB >= m_fScaleTopDb)
        return palette.colours[0];
    if (dB <= m_fScaleBottomDb)
        return m_backColor;
    float index = dB * m_fLevelToIndex + m_fLevelIndexOffset;
    if (!(index >= 0.0f))
        index = 0.0f;
    index = std::min(index, float(palette.count - 1));
    return palette.colours[int32_t(index)];
}

// Rounds to whole columns and passes the rest on. Example at 0.4 pixels per frame, one frame per
// call: the scrolls are 0, 1, 0, 1, 0 and the carries 0.4, -0.2, 0.2, -0.4, 0, so five frames move
// two columns.
int32_t CSpectrogramPicture::scrollOf(int32_t count, double* carry) const noexcept
{
    const double covered = m_dScrollCarry + double(count) * double(m_fPixelsPerFrame);
    const double scroll = std::floor(covered + 0.5);
    *carry = scroll < double(m_nWidth) ? covered - scroll : 0.0;  // else the whole picture is new
    return int32_t(scroll);
}

// Reads m_dScrollCarry without changing it. Example: 5 frames of 0.4 pixels and no carry scroll by
// 2; the runs start at columns 0, 0, 0, 1, 1 of the new strip and are 0, 0, 1, 0, 1 wide. Of the
// frames that start in one column, the last one is shown.
int32_t CSpectrogramPicture::layoutRuns(int32_t count, int32_t* starts, int32_t* widths) const noexcept
{
    double carry = 0.0;
    const int32_t scroll = scrollOf(count, &carry);
    const int32_t firstColumn = m_nWidth - scroll;
    for (int32_t i = 0; i < count; ++i)
    {
        const double offset = m_dScrollCarry + double(i) * double(m_fPixelsPerFrame);
        starts[i] = i == 0 ? firstColumn : firstColumn + int32_t(std::max(offset, 0.0));
    }
    for (int32_t i = 0; i < count; ++i)
    {
        // The next start has not been clipped yet at this point; clamping the end to start or more
        // keeps the width from going negative.
        const int32_t end = i + 1 < count ? starts[i + 1] : m_nWidth;
        const int32_t start = std::clamp(starts[i], 0, m_nWidth);
        starts[i] = start;
        widths[i] = std::clamp(end, start, m_nWidth) - start;
    }
    return std::min(scroll, m_nWidth);
}

void CSpectrogramPicture::addSpectra(const float* const* rows, int32_t count, CPixelSurface& surface) noexcept
{
    if (count <= 0 || !rows || !m_bHasBuffers || m_nMaxFrames < 1 || m_nWidth < 1 || m_nHeight < 1)
        return;
    if (count > m_nMaxFrames)
    {
        // Rows are ordered oldest first, so moving the pointer on keeps the newest frames.
        rows += count - m_nMaxFrames;
        count = m_nMaxFrames;
    }
    const int32_t scroll = layoutRuns(count, m_vRunStarts.data(), m_vRunWidths.data());
    // Must follow layoutRuns, which needs the carry from before this call.
    scrollOf(count, &m_dScrollCarry);
    // Frames that do not fill a column yet draw nothing, but their width is already in the carry.
    if (scroll < 1)
        return;
    // The cursor writes unchecked, so a surface of another size is replaced by one without pixels;
    // the level image is still updated.
    const bool samePicture = surface.getWidth() == m_nWidth && surface.getHeight() == m_nHeight;
    CPixelSurface none;
    CPixelSurface& target = samePicture ? surface : none;

    std::fill_n(m_vRunLevels.data(), count, kNoLevel);
    target.scrollLeft(scroll);
    scrollLevels(scroll);

    int32_t y = m_nHeight - 1;
    float threshold = 0.0f;
    for (int32_t bin = 0; bin < m_nBins && y >= 0; ++bin)
    {
        for (int32_t j = 0; j < count; ++j)
        {
            const float* row = rows[j];
            // A value that is not a number never replaces the level gathered so far.
            if (row && row[bin] > m_vRunLevels[std::size_t(j)])
                m_vRunLevels[std::size_t(j)] = row[bin];
        }
        // Each row collects the bins since the row below. At 0.5 rows per bin, bin 0 draws the
        // bottom row, bins 1 and 2 the next, bins 3 and 4 the one after. binDrawingRow repeats
        // this comparison, so both must change together.
        if (float(bin) * m_fRowsPerBin >= threshold)
        {
            drawRow(y, count, target, true);
            threshold += 1.0f;
            --y;
        }
    }
    // Rounding can leave the top row's threshold just out of reach; the row then takes what has
    // been gathered so far.
    if (y >= 0)
        drawRow(y, count, target, false);
}

void CSpectrogramPicture::drawRow(int32_t y, int32_t count, CPixelSurface& surface, bool reset) noexcept
{
    float* levelRow = m_vLevels.data() + std::size_t(y) * m_nWidth;
    for (int32_t j = 0; j < count; ++j)
    {
        const int32_t start = m_vRunStarts[std::size_t(j)];
        const int32_t width = m_vRunWidths[std::size_t(j)];
        float& level = m_vRunLevels[std::size_t(j)];
        if (width > 0)
        {
            if (surface.hasPixels())
            {
                const uint32_t value = CPixelSurface::pixelValue(levelToColor(level));
                surface.setCursor(start, y);
                for (int32_t x = 0; x < width; ++x)
                    surface.putPixel(value);
            }
            std::fill_n(levelRow + start, width, level);
        }
        // Runs without width are reset too, or their old maximum would leak into the next row.
        if (reset)
            level = kNoLevel;
    }
}

void CSpectrogramPicture::scrollLevels(int32_t pixels) noexcept
{
    // A shift by the full width leaves nothing to keep: the new runs then cover all columns.
    if (pixels <= 0 || pixels >= m_nWidth)
        return;
    for (int32_t y = 0; y < m_nHeight; ++y)
    {
        float* row = m_vLevels.data() + std::size_t(y) * m_nWidth;
        std::memmove(row, row + pixels, std::size_t(m_nWidth - pixels) * sizeof(float));
    }
}

void CSpectrogramPicture::clear(CPixelSurface& surface) noexcept
{
    // levelToColor maps the scale bottom to the background colour. The scroll carry is left as it
    // is.
    std::fill(m_vLevels.begin(), m_vLevels.end(), m_fScaleBottomDb);
    surface.clear();
}

int32_t CSpectrogramPicture::binDrawingRow(int32_t fromBottom) const noexcept
{
    // The first bin k with k x rows per bin >= fromBottom, in the arithmetic addSpectra uses.
    const float threshold = float(fromBottom);
    // The division is only a first guess that rounding can put one bin off; the two loops settle
    // it with the product that addSpectra compares. With 0 rows per bin the second loop would not
    // end for a row above the bottom.
    auto bin = int32_t(std::ceil(threshold / m_fRowsPerBin));
    while (bin > 0 && float(bin - 1) * m_fRowsPerBin >= threshold)
        --bin;
    while (float(bin) * m_fRowsPerBin < threshold)
        ++bin;
    return bin;
}

// Example at 0.5 rows per bin: the row above the bottom one shows bins 1 and 2, so its centre is
// 1.5.
float CSpectrogramPicture::binOfRow(int32_t y) const noexcept
{
    const int32_t fromBottom = m_nHeight - 1 - y;
    if (fromBottom == 0 || !(m_fRowsPerBin > 0.0f))
        return 0.0f;
    if (fromBottom < 0)
        return (float(fromBottom) - 0.5f) / m_fRowsPerBin;
    // The bins gathered since the row below was drawn, up to the one that draws this row; the
    // top row also takes the bins left over.
    const int32_t first = binDrawingRow(fromBottom - 1) + 1;
    int32_t last = binDrawingRow(fromBottom);
    if (fromBottom == m_nHeight - 1)
        last = std::max(last, m_nBins - 1);
    return 0.5f * float(first + last);
}

void CSpectrogramPicture::copyColumn(int32_t x, float* column) const noexcept
{
    if (!m_bHasBuffers || x < 0 || x >= m_nWidth)
        return;
    for (int32_t y = 0; y < m_nHeight; ++y)
        column[y] = m_vLevels[std::size_t(y) * m_nWidth + x];
}

// The outer rows are copied exactly and the rows between are blended. Example: rows 0..10 onto
// 0..20 step by 0.5, so row 1 is the mean of source rows 0 and 1. The source may be a single row,
// but the target needs two, as its height is a divisor.
void CSpectrogramPicture::rescaleRows(int32_t srcTop, int32_t srcBottom, int32_t dstTop, int32_t dstBottom) noexcept
{
    const auto inside = [this](int32_t row) { return row >= 0 && row < m_nHeight; };
    if (!m_bHasBuffers || !inside(srcTop) || !inside(srcBottom) || !inside(dstTop) || !inside(dstBottom) ||
        srcTop > srcBottom || dstTop >= dstBottom)
        return;
    const std::size_t width = std::size_t(m_nWidth);
    const auto levelRow = [&](int32_t row) { return m_vLevels.data() + std::size_t(row) * width; };
    const auto workRow = [&](int32_t row) { return m_vScratch.data() + std::size_t(row) * width; };
    std::fill(m_vScratch.begin(), m_vScratch.end(), m_fScaleBottomDb);
    std::copy_n(levelRow(srcTop), width, workRow(dstTop));
    std::copy_n(levelRow(srcBottom), width, workRow(dstBottom));
    const float step = float(srcBottom - srcTop) / float(dstBottom - dstTop);
    float position = float(srcTop);
    for (int32_t row = dstTop + 1; row < dstBottom; ++row)
    {
        position += step;
        // Summing the steps can round past srcBottom; the limit keeps both source rows in range.
        const int32_t lower = std::min(int32_t(position), srcBottom);
        const int32_t upper = std::min(lower + 1, srcBottom);
        const float weight = position - float(lower);
        const float* a = levelRow(lower);
        const float* b = levelRow(upper);
        float* out = workRow(row);
        for (std::size_t x = 0; x < width; ++x)
            out[x] = weight * b[x] + (1.0f - weight) * a[x];
    }
    // Swaps without copying, which relies on both buffers having the same size. The surface is not
    // repainted here.
    m_vLevels.swap(m_vScratch);
}
