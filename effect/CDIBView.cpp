/*
 * Builds a GDI bitmap whose pixels can be written through a plain pointer, and copies it to a
 * toolkit context. The constructor attaches the pixels only once every GDI object exists, so an
 * early return leaves an empty surface, and the destructor releases whatever was made by then.
 */
#include "effect/CDIBView.h"

CDIBView::CDIBView(CFrame* frame, int32_t width, int32_t height, CColor background)
    : CDrawContext(frame, nullptr, nullptr)
{
    attach(nullptr, 0, 0, background);
    if (width < 1 || height < 1)
        return;
    m_pBitmapInfo = static_cast<BITMAPINFO*>(LocalAlloc(LPTR, sizeof(BITMAPINFO)));
    if (!m_pBitmapInfo)
        return;
    BITMAPINFOHEADER& header = m_pBitmapInfo->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = -height;  // top row first
    header.biPlanes = 1;
    header.biBitCount = WORD(m_nBitsPerPixel);
    header.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, which CPixelSurface relies on when it addresses a row
    // as y * width; 100 by 50 pixels take 20000 bytes.
    header.biSizeImage = DWORD(width) * DWORD(height) * 4u;

    m_hMemDC = CreateCompatibleDC(nullptr);
    if (!m_hMemDC)
        return;
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(m_hMemDC, m_pBitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_hBitmap || !bits)
        return;
    SelectObject(m_hMemDC, m_hBitmap);
    attach(static_cast<uint32_t*>(bits), width, height, background);
    clear();
}

CDIBView::~CDIBView()
{
    if (m_pBitmapInfo)
        LocalFree(m_pBitmapInfo);
    // The context goes first, so the bitmap is no longer selected when it is deleted.
    if (m_hMemDC)
        DeleteDC(m_hMemDC);
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
}

void CDIBView::blitTo(CDrawContext* target, const CRect& destination, CPoint source) const
{
    if (!hasPixels() || !target || !target->getGraphics())
        return;
    GpGraphics* graphics = target->getGraphics();
    HDC device = nullptr;
    // GDI+ refuses other calls on the graphics object while its device context is out, so each
    // path from here has to reach GdipReleaseDC.
    if (GdipGetDC(graphics, &device) != Ok || !device)
        return;
    BitBlt(device, destination.left, destination.top, destination.getWidth(), destination.getHeight(), m_hMemDC,
           source.h, source.v, SRCCOPY);
    GdipReleaseDC(graphics, device);
}
