#pragma once
// Drawing onto a window's device context, a memory device context or a GDI+ image, through
// GDI+: colours, font, line style and width, a clip rectangle and an offset added to every
// coordinate. Rectangles and points are given in the caller's coordinates; the offset turns
// them into the surface's. Reference counted (whoever paints holds a reference for the call).
// Thread: the one that made it; the window's contexts on the GUI thread only.

#include "platform/vstgui/CFontDesc.h"
#include "platform/vstgui/CGeometry.h"
#include "platform/vstgui/COwned.h"
#include "platform/vstgui/CReferenceCounter.h"
#include "platform/win32/gdiplus_api.h"
#include "platform/win32/win32_api.h"

#include <vector>

class CFrame;

enum CHoriTxtAlign : int32_t
{
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

enum CLineStyle : int32_t
{
    kLineSolid = 0,
    kLineOnOffDash = 1,
};

enum CDrawStyle : int32_t
{
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
};

class CDrawContext : public CReferenceCounter
{
public:
    // On the device context; without one, on a device context of the window (released with
    // the context); with neither, a context that draws nowhere until a derived one gives it a
    // graphics object. frame may be null.
    CDrawContext(CFrame* frame, HDC systemContext, HWND window);
    ~CDrawContext() override;

    void setFillColor(const CColor& color);
    const CColor& getFillColor() const noexcept { return m_fillColor; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const noexcept { return m_frameColor; }
    void setFontColor(const CColor& color);
    const CColor& getFontColor() const noexcept { return m_fontColor; }
    // size 0 and style -1 keep the font's own.
    void setFont(const CFontRef font, int32_t size = 0, int32_t style = -1);
    CFontRef getFont() const noexcept { return m_pFont; }
    void setLineStyle(CLineStyle style);
    CLineStyle getLineStyle() const noexcept { return m_lineStyle; }

    // The clip rectangle in the caller's coordinates (the offset applies to it).
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();
    void setOffset(const CPoint& offset) noexcept { m_offset = offset; }
    const CPoint& getOffset() const noexcept { return m_offset; }

    void moveTo(const CPoint& point) noexcept { m_penPosition = point; }
    void lineTo(const CPoint& point);
    // One line through count points (at least 2) in the frame colour, as one path: joined at
    // every point. Allocates only when count exceeds every count drawn before.
    void drawPolyline(const CPoint* points, int32_t count);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect) { drawRect(rect, kDrawFilled); }
    // Text in the font and font colour inside rect, vertically centred; opaque fills rect with
    // the fill colour first. The text is in the system code page.
    void drawString(const char* text, const CRect& rect, bool opaque = false, CHoriTxtAlign align = kCenterText);
    // The same for UTF-8 text.
    void drawStringUTF8(const char* text, const CRect& rect, CHoriTxtAlign align = kCenterText, bool antialias = true);
    // Fills rect with the system's button-face colour, which becomes the fill and frame colour.
    void fillButtonFace(const CRect& rect);

    CFrame* getFrame() const noexcept { return m_pFrame; }
    HWND getWindow() const noexcept { return m_hWnd; }
    GpGraphics* getGraphics() const noexcept { return m_pGraphics; }

protected:
    // For a derived context that draws into its own image.
    void attachGraphics(GpGraphics* graphics);
    void releaseGraphics();

private:
    void applyClip();
    GpPen* pen();
    GpSolidFill* fillBrush();
    void drawText(const WCHAR* text, int length, const CRect& rect, CHoriTxtAlign align, bool antialias);

    CFrame* m_pFrame;
    HDC m_hDC;
    HWND m_hWnd;
    bool m_bOwnsDC = false;  // taken from the window with GetDC
    GpGraphics* m_pGraphics = nullptr;
    GpPen* m_pPen = nullptr;
    GpSolidFill* m_pBrush = nullptr;
    COwned<CFontDesc> m_pFont;
    CColor m_fillColor = kWhiteCColor;
    CColor m_frameColor = kBlackCColor;
    CColor m_fontColor = kWhiteCColor;
    CLineStyle m_lineStyle = kLineSolid;
    CCoord m_nLineWidth = 1;
    CRect m_clipRect;
    CPoint m_offset;
    CPoint m_penPosition;
    std::vector<GpPoint> m_vPolyline;  // drawPolyline's points in the surface's coordinates
};
