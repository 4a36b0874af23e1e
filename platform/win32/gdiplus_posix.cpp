// Stand-in of the GDI+ flat API: not drawing yet; every call but the start answers NotImplemented.
#include "platform/win32/gdiplus_api.h"

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (token == nullptr || input == nullptr || input->GdiplusVersion != 1 || output != nullptr)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR /*token*/) {}

GpStatus GdipCreateFromHDC(HDC /*context*/, GpGraphics** /*graphics*/)
{
    return NotImplemented;
}

GpStatus GdipCreateFromHWND(HWND /*window*/, GpGraphics** /*graphics*/)
{
    return NotImplemented;
}

GpStatus GdipDeleteGraphics(GpGraphics* /*graphics*/)
{
    return NotImplemented;
}

GpStatus GdipGetDC(GpGraphics* /*graphics*/, HDC* /*context*/)
{
    return NotImplemented;
}

GpStatus GdipReleaseDC(GpGraphics* /*graphics*/, HDC /*context*/)
{
    return NotImplemented;
}

GpStatus GdipSetClipRectI(GpGraphics* /*graphics*/, INT /*x*/, INT /*y*/, INT /*width*/, INT /*height*/, CombineMode /*mode*/)
{
    return NotImplemented;
}

GpStatus GdipResetClip(GpGraphics* /*graphics*/)
{
    return NotImplemented;
}

GpStatus GdipGetClipBoundsI(GpGraphics* /*graphics*/, GpRect* /*rect*/)
{
    return NotImplemented;
}

GpStatus GdipSetSmoothingMode(GpGraphics* /*graphics*/, SmoothingMode /*mode*/)
{
    return NotImplemented;
}

GpStatus GdipGetSmoothingMode(GpGraphics* /*graphics*/, SmoothingMode* /*mode*/)
{
    return NotImplemented;
}

GpStatus GdipSetPixelOffsetMode(GpGraphics* /*graphics*/, PixelOffsetMode /*mode*/)
{
    return NotImplemented;
}

GpStatus GdipSetTextRenderingHint(GpGraphics* /*graphics*/, TextRenderingHint /*hint*/)
{
    return NotImplemented;
}

GpStatus GdipCreateSolidFill(ARGB /*colour*/, GpSolidFill** /*brush*/)
{
    return NotImplemented;
}

GpStatus GdipSetSolidFillColor(GpSolidFill* /*brush*/, ARGB /*colour*/)
{
    return NotImplemented;
}

GpStatus GdipGetSolidFillColor(GpSolidFill* /*brush*/, ARGB* /*colour*/)
{
    return NotImplemented;
}

GpStatus GdipDeleteBrush(GpBrush* /*brush*/)
{
    return NotImplemented;
}

GpStatus GdipCreatePen1(ARGB /*colour*/, REAL /*width*/, GpUnit /*unit*/, GpPen** /*pen*/)
{
    return NotImplemented;
}

GpStatus GdipSetPenColor(GpPen* /*pen*/, ARGB /*colour*/)
{
    return NotImplemented;
}

GpStatus GdipSetPenWidth(GpPen* /*pen*/, REAL /*width*/)
{
    return NotImplemented;
}

GpStatus GdipSetPenDashStyle(GpPen* /*pen*/, GpDashStyle /*style*/)
{
    return NotImplemented;
}

GpStatus GdipDeletePen(GpPen* /*pen*/)
{
    return NotImplemented;
}

GpStatus GdipFillRectangleI(GpGraphics* /*graphics*/, GpBrush* /*brush*/, INT /*x*/, INT /*y*/, INT /*width*/, INT /*height*/)
{
    return NotImplemented;
}

GpStatus GdipDrawRectangleI(GpGraphics* /*graphics*/, GpPen* /*pen*/, INT /*x*/, INT /*y*/, INT /*width*/, INT /*height*/)
{
    return NotImplemented;
}

GpStatus GdipDrawLineI(GpGraphics* /*graphics*/, GpPen* /*pen*/, INT /*x1*/, INT /*y1*/, INT /*x2*/, INT /*y2*/)
{
    return NotImplemented;
}

GpStatus GdipDrawLinesI(GpGraphics* /*graphics*/, GpPen* /*pen*/, const GpPoint* /*points*/, INT /*count*/)
{
    return NotImplemented;
}

GpStatus GdipFillEllipseI(GpGraphics* /*graphics*/, GpBrush* /*brush*/, INT /*x*/, INT /*y*/, INT /*width*/, INT /*height*/)
{
    return NotImplemented;
}

GpStatus GdipDrawEllipseI(GpGraphics* /*graphics*/, GpPen* /*pen*/, INT /*x*/, INT /*y*/, INT /*width*/, INT /*height*/)
{
    return NotImplemented;
}

GpStatus GdipFillPolygonI(GpGraphics* /*graphics*/, GpBrush* /*brush*/, const GpPoint* /*points*/, INT /*count*/, GpFillMode /*mode*/)
{
    return NotImplemented;
}

GpStatus GdipDrawArcI(GpGraphics* /*graphics*/, GpPen* /*pen*/, INT /*x*/, INT /*y*/, INT /*width*/, INT /*height*/, REAL /*startAngle*/, REAL /*sweepAngle*/)
{
    return NotImplemented;
}

GpStatus GdipCreateBitmapFromScan0(INT /*width*/, INT /*height*/, INT /*stride*/, PixelFormat /*format*/, BYTE* /*scan0*/, GpBitmap** /*bitmap*/)
{
    return NotImplemented;
}

GpStatus GdipBitmapLockBits(GpBitmap* /*bitmap*/, const GpRect* /*rect*/, UINT /*flags*/, PixelFormat /*format*/, BitmapData* /*data*/)
{
    return NotImplemented;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* /*bitmap*/, BitmapData* /*data*/)
{
    return NotImplemented;
}

GpStatus GdipBitmapGetPixel(GpBitmap* /*bitmap*/, INT /*x*/, INT /*y*/, ARGB* /*colour*/)
{
    return NotImplemented;
}

GpStatus GdipGetImageGraphicsContext(GpImage* /*image*/, GpGraphics** /*graphics*/)
{
    return NotImplemented;
}

GpStatus GdipGetImageWidth(GpImage* /*image*/, UINT* /*width*/)
{
    return NotImplemented;
}

GpStatus GdipGetImageHeight(GpImage* /*image*/, UINT* /*height*/)
{
    return NotImplemented;
}

GpStatus GdipDrawImageRectRectI(GpGraphics* /*graphics*/, GpImage* /*image*/, INT /*x*/, INT /*y*/, INT /*width*/, INT /*height*/, INT /*sourceX*/, INT /*sourceY*/, INT /*sourceWidth*/, INT /*sourceHeight*/, GpUnit /*unit*/, const GpImageAttributes* /*attributes*/, DrawImageAbort /*abort*/, void* /*abortData*/)
{
    return NotImplemented;
}

GpStatus GdipDrawImageI(GpGraphics* /*graphics*/, GpImage* /*image*/, INT /*x*/, INT /*y*/)
{
    return NotImplemented;
}

GpStatus GdipDisposeImage(GpImage* /*image*/)
{
    return NotImplemented;
}

GpStatus GdipCreateFontFamilyFromName(const WCHAR* /*name*/, GpFontCollection* /*collection*/, GpFontFamily** /*family*/)
{
    return NotImplemented;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* /*family*/)
{
    return NotImplemented;
}

GpStatus GdipCreateFont(const GpFontFamily* /*family*/, REAL /*size*/, INT /*style*/, Unit /*unit*/, GpFont** /*font*/)
{
    return NotImplemented;
}

GpStatus GdipDeleteFont(GpFont* /*font*/)
{
    return NotImplemented;
}

GpStatus GdipCreateStringFormat(INT /*flags*/, LANGID /*language*/, GpStringFormat** /*format*/)
{
    return NotImplemented;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* /*format*/, StringAlignment /*align*/)
{
    return NotImplemented;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* /*format*/, StringAlignment /*align*/)
{
    return NotImplemented;
}

GpStatus GdipSetStringFormatFlags(GpStringFormat* /*format*/, INT /*flags*/)
{
    return NotImplemented;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* /*format*/)
{
    return NotImplemented;
}

GpStatus GdipDrawString(GpGraphics* /*graphics*/, const WCHAR* /*text*/, INT /*length*/, const GpFont* /*font*/, const RectF* /*layout*/, const GpStringFormat* /*format*/, const GpBrush* /*brush*/)
{
    return NotImplemented;
}

GpStatus GdipMeasureString(GpGraphics* /*graphics*/, const WCHAR* /*text*/, INT /*length*/, const GpFont* /*font*/, const RectF* /*layout*/, const GpStringFormat* /*format*/, RectF* /*bounds*/, INT* /*codepointsFitted*/, INT* /*linesFilled*/)
{
    return NotImplemented;
}
