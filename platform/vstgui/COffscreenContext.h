#pragma once
// A drawing context on a picture of its own (a 32-bit GDI+ image of width by height pixels,
// first filled with the background colour) that copyFrom puts onto another context. Owned by
// whoever makes it (new/delete or the reference count). Thread: any one at a time; GDI+ must
// run (an editor is open).

#include "platform/vstgui/CDrawContext.h"

class COffscreenContext : public CDrawContext
{
public:
    COffscreenContext(CFrame* frame, CCoord width, CCoord height, const CColor& background = kBlackCColor);
    ~COffscreenContext() override;

    // Copies the picture from source offset (this picture's coordinates) into destination
    // (the target's coordinates, its offset applied) of target.
    void copyFrom(CDrawContext* target, CRect destination, CPoint source = CPoint(0, 0));
    CCoord getWidth() const noexcept { return m_nWidth; }
    CCoord getHeight() const noexcept { return m_nHeight; }
    bool isValid() const noexcept { return m_pBitmap != nullptr; }
    GpBitmap* getImage() const noexcept { return m_pBitmap; }

private:
    CCoord m_nWidth;
    CCoord m_nHeight;
    GpBitmap* m_pBitmap = nullptr;
};
