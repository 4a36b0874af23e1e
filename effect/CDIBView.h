#pragma once
// The pixel surface of the legend and the spectrogram: a 32-bit top-down bitmap section in a
// memory device context, whose pixels the owning view writes directly (CPixelSurface) and
// copies onto a toolkit context with one BitBlt. Owned by one view, made in its constructor
// at the view's size, which never changes. Thread: GUI. Without a header, context or section
// it has no pixels: the pixel operations do nothing and blitTo copies nothing.

#include "effect/CPixelSurface.h"
#include "platform/vstgui/CDrawContext.h"

class CDIBView : public CDrawContext, public CPixelSurface
{
public:
    CDIBView(CFrame* frame, int32_t width, int32_t height, CColor background);
    ~CDIBView() override;
    CDIBView(const CDIBView&) = delete;
    CDIBView& operator=(const CDIBView&) = delete;

    // Pixels of a destination-sized rectangle from source onto target's device coordinates.
    void blitTo(CDrawContext* target, const CRect& destination, CPoint source) const;

private:
    int32_t m_nBitsPerPixel = 32;
    BITMAPINFO* m_pBitmapInfo = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HDC m_hMemDC = nullptr;
};
