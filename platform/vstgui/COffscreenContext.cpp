/*
 * Creates a bitmap and a GDI+ graphics on it, so that the inherited drawing calls land in memory
 * until copyFrom puts a part on another context. If creation fails, the constructor returns early;
 * without a bitmap, copyFrom draws nothing.
 */
#include "platform/vstgui/COffscreenContext.h"
#include <algorithm>

COffscreenContext::COffscreenContext(CFrame* frame, CCoord width, CCoord height, const CColor& background)
    : CDrawContext(frame, nullptr, nullptr), m_nWidth(width), m_nHeight(height)
{
    if (width <= 0 || height <= 0)
        return;
    if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &m_pBitmap) != Ok)
    {
        m_pBitmap = nullptr;
        return;
    }
    GpGraphics* graphics = nullptr;
    if (GdipGetImageGraphicsContext(m_pBitmap, &graphics) != Ok)
        return;
    attachGraphics(graphics);
    setClipRect(CRect(0, 0, width, height));
    // The fill below borrows the context's fill colour, so the old one is kept and put back.
    const CColor fill = getFillColor();
    setFillColor(background);
    drawRect(CRect(0, 0, width, height), kDrawFilled);
    setFillColor(fill);
}

COffscreenContext::~COffscreenContext()
{
    // The graphics draws on the bitmap, so it must go first.
    releaseGraphics();
    if (m_pBitmap != nullptr)
        GdipDisposeImage(m_pBitmap);
}

void COffscreenContext::copyFrom(CDrawContext* target, CRect destination, CPoint source)
{
    if (target == nullptr || target->getGraphics() == nullptr || m_pBitmap == nullptr)
        return;
    destination.normalize();
    // Pixels are copied one to one, cut to what lies beyond source: from h 30 of a 120 wide
    // picture, a 100 wide destination gets 90.
    const CCoord width = std::min(destination.getWidth(), m_nWidth - source.h);
    const CCoord height = std::min(destination.getHeight(), m_nHeight - source.v);
    if (width <= 0 || height <= 0 || source.h < 0 || source.v < 0)
        return;
    const CPoint& offset = target->getOffset();
    GdipDrawImageRectRectI(target->getGraphics(), m_pBitmap, destination.left + offset.h, destination.top + offset.v,
                           width, height, source.h, source.v, width, height, UnitPixel, nullptr, nullptr, nullptr);
}
