/*
 * Joins a scrolling picture, the surface it is drawn on and the mouse position. Spectra go through
 * m_picture onto the surface and draw copies that to the screen, adding the frequency readout
 * while the mouse is over the view. Mouse positions are kept in frame coordinates and made
 * relative to the view only when a row or column is needed. setDisplayGeometry sets the factors
 * that turn columns into seconds and bins into Hz, and levels can be read back only once a palette
 * has been set.
 */
#include "effect/CTessavueControl.h"

#include "effect/CDIBView.h"
#include "platform/vstgui/CFontDesc.h"
#include "resources/ProductConstants.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr CCoord kReadoutWidth = 75;
constexpr CCoord kReadoutHeight = 20;
constexpr CCoord kReadoutGap = 20;
constexpr CCoord kReadoutRise = 16;
}  // namespace

CTessavueControl::CTessavueControl(const CRect& size, CControlListener* listener, int32_t tag, CFrame* frame,
                                   int32_t maxFramesPerCall, float sampleRate)
    : CControl(size, listener, tag, nullptr), m_picture(size.getWidth(), size.getHeight(), maxFramesPerCall),
      m_transform(0.0f, sampleRate * 0.5f, 0.0f, sampleRate * 0.5f, 0), m_mousePoint(size.left, size.top),
      m_fSampleRate(sampleRate), m_fHighHz(sampleRate * 0.5f), m_fNyquistHz(sampleRate * 0.5f)
{
    // A buffer that cannot be had stays absent: the spectrogram then shows and reads less.
    try
    {
        m_vColumn.assign(std::size_t(std::max(size.getHeight(), 0)), 0.0f);
    }
    catch (const std::bad_alloc&)
    {
    }
    // Each buffer has a try of its own, so losing the column buffer still leaves a picture to
    // show.
    try
    {
        m_pDib = std::make_unique<CDIBView>(frame, size.getWidth(), size.getHeight(), kDisplayBackColor);
    }
    catch (const std::bad_alloc&)
    {
    }
    // Comes after the attempt to make the surface, because surface() chooses between that one and
    // the one without pixels.
    clear();
}

// m_bMouseOver is not taken over: the copy shows no readout until the mouse enters it.
CTessavueControl::CTessavueControl(const CTessavueControl& other)
    : CControl(other.getViewSize(), other.getListener(), other.getTag(), other.getBackground()),
      m_pDib(std::make_unique<CDIBView>(other.m_pDib ? other.m_pDib->getFrame() : nullptr, other.getWidth(),
                                        other.getHeight(), kDisplayBackColor)),
      m_picture(other.m_picture), m_vColumn(other.m_vColumn), m_transform(other.m_transform),
      m_mousePoint(other.m_mousePoint), m_fHzPerBin(other.m_fHzPerBin), m_fColToSeconds(other.m_fColToSeconds),
      m_fColToSecondsOffset(other.m_fColToSecondsOffset), m_fSampleRate(other.m_fSampleRate), m_fLowHz(other.m_fLowHz),
      m_fHighHz(other.m_fHighHz), m_fMouseHz(other.m_fMouseHz), m_fNyquistHz(other.m_fNyquistHz),
      m_bMouseInside(other.m_bMouseInside), m_bMouseHzValid(other.m_bMouseHzValid), m_bHasPalette(other.m_bHasPalette)
{
    setValue(other.getValue());
    // The picture object holds the data and the surface the pixels, so the pixels are copied
    // separately. Both surfaces are made from the same width and height, which lets one block copy
    // do; if either has no pixels it is skipped.
    if (m_pDib->hasPixels() && other.m_pDib && other.m_pDib->hasPixels())
        std::memcpy(m_pDib->getBits(), other.m_pDib->getBits(),
                    std::size_t(m_pDib->getRowBytes()) * std::size_t(m_pDib->getHeight()));
}

CTessavueControl::~CTessavueControl() = default;

CView* CTessavueControl::newCopy() const
{
    return new CTessavueControl(*this);
}

bool CTessavueControl::isTypeOf(const char* name) const
{
    return (name && std::strcmp(name, "CTessavueControl") == 0) || CControl::isTypeOf(name);
}

void CTessavueControl::draw(CDrawContext* context)
{
    if (!context)
        return;
    if (m_pDib)
        m_pDib->blitTo(context, getViewSize(), CPoint(0, 0));
    float seconds = 0.0f;
    float hz = 0.0f;
    float dB = 0.0f;
    // getReadout is asked as well as the flag, since the last known mouse point may lie outside
    // the view.
    if (!m_bMouseOver || !getReadout(&seconds, &hz, &dB))
        return;
    const CRect& view = getViewSize();
    CCoord left = m_mousePoint.h + kReadoutGap;
    // The box moves to the left of the mouse when it would reach the right edge. With the edge at
    // 400 and the mouse at 320, 340 + 75 is too far, so left becomes 320 - 20 - 75 = 225.
    if (left + kReadoutWidth >= view.right)
        left = m_mousePoint.h - kReadoutGap - kReadoutWidth;
    CCoord top = m_mousePoint.v - kReadoutRise;
    // Near the top edge the text goes below the mouse instead of above it.
    if (top <= view.top)
        top = m_mousePoint.v + kReadoutRise;
    char text[32];
    std::snprintf(text, sizeof text, " %.1f Hz ", double(hz));
    context->setFont(kNormalFont);
    context->setFontColor(kWhiteCColor);
    context->drawString(text, CRect(left, top, left + kReadoutWidth, top + kReadoutHeight), false, kLeftText);
}

CMouseEventResult CTessavueControl::onMouseMoved(CPoint& where, const long&)
{
    m_mousePoint = where;
    // Stored before the listener is called, so that it can ask for the new frequency from within
    // valueChanged.
    m_fMouseHz = frequencyAtRow(where.v);
    m_bMouseHzValid = true;
    if (m_pListener)
        m_pListener->valueChanged(this);
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CTessavueControl::onMouseEntered(CPoint&, const long&)
{
    m_bMouseOver = true;
    return kMouseEventNotHandled;
}

CMouseEventResult CTessavueControl::onMouseExited(CPoint&, const long&)
{
    m_bMouseOver = false;
    return kMouseEventNotHandled;
}

bool CTessavueControl::updateMouseInside()
{
    m_bMouseInside = getViewSize().pointInside(m_mousePoint);
    return m_bMouseInside;
}

void CTessavueControl::clear()
{
    m_picture.clear(surface());
    setDirty(true);
}

void CTessavueControl::setDisplayGeometry(float seconds, float sampleRate, int32_t bins, int32_t hop)
{
    const CRect& view = getViewSize();
    m_fSampleRate = sampleRate;
    m_fLowHz = 0.0f;
    m_fHighHz = sampleRate * 0.5f;
    m_transform.setRange(0.0f, kFrequencyScale, 0.0f, kFrequencyScale);
    m_picture.setGeometry(seconds, sampleRate, bins, hop);
    // Bin 0 is 0 Hz and the last bin is kFrequencyScale, hence one step fewer than there are bins.
    // A single bin has no spacing and gets 0.
    m_fHzPerBin = bins > 1 ? kFrequencyScale / float(bins - 1) : 0.0f;
    // The divisor is the negative width, so time counts backwards from the right edge. For 10
    // seconds between 100 and 600 the factor is -0.02 and the offset 12: column 600 gives 0,
    // column 350 gives 5 and column 100 gives 10 seconds.
    m_fColToSeconds = view.getWidth() > 0 ? seconds / float(view.left - view.right) : 0.0f;
    m_fColToSecondsOffset = -float(view.right) * m_fColToSeconds;
}

void CTessavueControl::setDisplayGeometry(float seconds, float sampleRate, int32_t bins)
{
    // A real transform of N samples has N / 2 + 1 bins, so this hop is one whole block without
    // overlap: 513 bins give 1024.
    setDisplayGeometry(seconds, sampleRate, bins, 2 * bins - 2);
}

void CTessavueControl::setScaleTop(float dB, const CColor* colours, int32_t count)
{
    m_picture.setScaleTop(dB, Palette{colours, count});
    // The latest call of either scale method decides: a null or empty colour table turns the
    // reading of levels off again.
    m_bHasPalette = colours && count > 0;
}

void CTessavueControl::setScaleBottom(float dB, const CColor* colours, int32_t count)
{
    m_picture.setScaleBottom(dB, Palette{colours, count});
    m_bHasPalette = colours && count > 0;
}

void CTessavueControl::addSpectra(const float* const* rows, int32_t count)
{
    if (count <= 0)
        return;
    m_picture.addSpectra(rows, count, surface());
    setDirty(true);
}

CColor CTessavueControl::levelToColor(float dB) const
{
    return m_picture.levelToColor(dB);
}

void CTessavueControl::getLevelAt(int32_t x, int32_t y, float* dB) const
{
    const CRect& view = getViewSize();
    // On any of these *dB keeps its old value, so callers set it beforehand, as draw does.
    if (!dB || !hasPixels() || !m_picture.hasBuffers() || !hasPalette() || !view.pointInside(CPoint(x, y)))
        return;
    *dB = m_picture.levelAt(x - view.left, y - view.top);
}

bool CTessavueControl::getReadout(float* seconds, float* hz, float* dB)
{
    const CRect& view = getViewSize();
    // The result tells only whether the mouse is inside. It can be true while the level was not
    // written, for example without a palette.
    if (!view.pointInside(m_mousePoint))
        return false;
    if (seconds)
        *seconds = float(m_mousePoint.h) * m_fColToSeconds + m_fColToSecondsOffset;
    if (hz)
        *hz = frequencyAtRow(m_mousePoint.v);
    getLevelAt(m_mousePoint.h, m_mousePoint.v, dB);
    return true;
}

void CTessavueControl::getColumnAtMouse(float** column, int32_t* count)
{
    // Returns without touching the outputs, so callers need to preset them to notice that there is
    // no column.
    if (!hasPixels() || !m_picture.hasBuffers() || !hasPalette() || m_vColumn.empty())
        return;
    const CRect& view = getViewSize();
    // With the mouse outside, the column at the right edge is used, which is the newest one.
    const int32_t x = view.pointInside(m_mousePoint) ? m_mousePoint.h - view.left : view.getWidth() - 1;
    m_picture.copyColumn(x, m_vColumn.data());
    // The pointer leads into this control's own buffer, and the next call overwrites it.
    if (column)
        *column = m_vColumn.data();
    if (count)
        *count = int32_t(m_vColumn.size());
}

void CTessavueControl::getFrequencies(float* mouseHz, float* nyquistHz) const
{
    if (mouseHz)
        *mouseHz = m_fMouseHz;
    if (nyquistHz)
        *nyquistHz = m_fNyquistHz;
}

bool CTessavueControl::getMouseFrequency(float* hz) const
{
    if (!m_bMouseHzValid)
        return false;
    if (hz)
        *hz = m_fMouseHz;
    return true;
}

float CTessavueControl::frequencyAtRow(CCoord v) const noexcept
{
    // Goes from row to bin, from bin to Hz on the full scale, and from there through the transform
    // into the range on display.
    return m_transform.forward(m_picture.binOfRow(int32_t(v - getViewSize().top)) * m_fHzPerBin);
}

CPixelSurface& CTessavueControl::surface() noexcept
{
    // Always gives a surface to refer to, so clear and addSpectra need no null check of their own.
    return m_pDib ? static_cast<CPixelSurface&>(*m_pDib) : m_noSurface;
}

bool CTessavueControl::hasPixels() const noexcept
{
    return m_pDib && m_pDib->hasPixels();
}

int32_t CTessavueControl::rowOfFrequency(float hz, float low, float high) const noexcept
{
    const CRect& view = getViewSize();
    // The low end falls on the bottom row and the high end on the top one, with the half for
    // rounding. For a view from 0 to 101, low gives 100.5 and row 100, the middle gives 50 and
    // high gives 0.
    const float row = (hz - low) * float(view.top - view.bottom + 1) / (high - low) + float(view.bottom - 1) + 0.5f;
    return int32_t(row) - view.top;
}

void CTessavueControl::setFrequencyRange(float low, float high)
{
    // Written as negations so that a value that is not a number fails the test and is refused too.
    if (!(low >= 0.0f) || !(high > low) || high > m_fSampleRate * 0.5f)
        return;
    const float newLow = std::floor(low + 0.5f);
    const float newHigh = std::floor(high + 0.5f);
    // Compared in whole Hz, so a change too small to alter the rounded ends does not resample the
    // picture.
    if (newLow == m_fLowHz && newHigh == m_fHighHz)
        return;
    const int32_t full = getHeight() - 1;
    int32_t srcA = 0, srcB = full, dstA = 0, dstB = full;
    // Zooming in stretches part of the old picture over the full height. With 101 rows, going from
    // 0..20000 to 0..10000 Hz takes rows 50 to 100 and spreads them over 0 to 100.
    if (newLow >= m_fLowHz && newHigh <= m_fHighHz)
    {
        srcA = rowOfFrequency(newLow, m_fLowHz, m_fHighHz);
        srcB = rowOfFrequency(newHigh, m_fLowHz, m_fHighHz);
    }
    else if (m_fLowHz >= newLow && m_fHighHz <= newHigh)
    {
        // Zooming out is the reverse: the whole old picture shrinks into the rows that its range
        // has within the new one.
        dstA = rowOfFrequency(m_fLowHz, newLow, newHigh);
        dstB = rowOfFrequency(m_fHighHz, newLow, newHigh);
    }
    else
    {
        return;  // a shifted range
    }
    // The lower frequency has the larger row number, so the pairs are sorted into top and bottom
    // first.
    rescaleRows(std::min(srcA, srcB), std::max(srcA, srcB), std::min(dstA, dstB), std::max(dstA, dstB));
    setDirty(true);
    m_transform.setRange(0.0f, m_fSampleRate * 0.5f, newLow, newHigh);
    // Replaced last, because the row calculations above measure against the range that the picture
    // still shows.
    m_fLowHz = newLow;
    m_fHighHz = newHigh;
}

void CTessavueControl::rescaleRows(int32_t srcTop, int32_t srcBottom, int32_t dstTop, int32_t dstBottom)
{
    m_picture.rescaleRows(srcTop, srcBottom, dstTop, dstBottom);
}

void CTessavueControl::markDirty()
{
    setDirty(true);
}
