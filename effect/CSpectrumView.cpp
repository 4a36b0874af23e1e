/*
 * Keeps a finished picture of the curve in an offscreen context, so that a repaint is only a copy.
 * setup makes the context and the curve's mappings, and m_bReady holds the drawing methods back
 * until both exist. New values then clear the picture, draw the points as one line and mark the
 * view dirty.
 */
#include "effect/CSpectrumView.h"

#include "platform/vstgui/COffscreenContext.h"

#include <cstring>

namespace
{
constexpr CColor kCurveColor{255, 0, 0, 255};
}

CSpectrumView::CSpectrumView(const CRect& size) : CView(size), m_clearRect(-1, -1, size.getWidth(), size.getHeight()) {}

CSpectrumView::~CSpectrumView() = default;

void CSpectrumView::draw(CDrawContext* context)
{
    if (context && m_pOffscreen)
        m_pOffscreen->copyFrom(context, getViewSize(), CPoint(0, 0));
}

bool CSpectrumView::isTypeOf(const char* name) const
{
    return (name && std::strcmp(name, "CSpectrumView") == 0) || CView::isTypeOf(name);
}

void CSpectrumView::setup(CFrame* frame, float minDb, float maxDb, int32_t points)
{
    // The old picture goes first, so a setup that fails leaves a view that draws nothing and
    // ignores spectra.
    m_bReady = false;
    m_pOffscreen.reset();
    if (!frame || points < 1)
        return;
    auto offscreen = std::make_unique<COffscreenContext>(frame, getWidth(), getHeight(), kBlackCColor);
    if (!offscreen->isValid())
        return;
    offscreen->setFillColor(kBlackCColor);
    offscreen->setFrameColor(kCurveColor);
    m_pOffscreen = std::move(offscreen);
    m_curve.setup(getWidth(), getHeight(), minDb, maxDb, points);
    m_bReady = true;
}

void CSpectrumView::setPointCount(int32_t points)
{
    if (points < 1)
        return;
    m_curve.setPointCount(points);
    // Without a context from setup, a new count alone does not make the view ready.
    m_bReady = m_pOffscreen != nullptr;
}

void CSpectrumView::setSpectrum(const float* dB)
{
    // Null stops here; a direct call of drawSpectrum passes it on to the curve and gets the flat
    // line.
    if (!m_bReady || !dB)
        return;
    drawSpectrum(dB);
}

void CSpectrumView::drawSpectrum(const float* dB)
{
    if (!m_bReady)
        return;
    clearPicture();
    drawCurve(m_curve.setLevels(dB));
    setDirty(true);
}

void CSpectrumView::setRawValues(const float* values, int32_t n)
{
    if (!m_bReady || !values)
        return;
    clearPicture();
    drawCurve(m_curve.setRawValues(values, n));
    setDirty(true);
}

void CSpectrumView::clearPicture()
{
    m_pOffscreen->fillRect(m_clearRect);
}

void CSpectrumView::drawCurve(int32_t points)
{
    m_pOffscreen->drawPolyline(m_curve.getPoints(), points);
}
