// Stand-in of the GDI+ flat API's graphics: graphics on device contexts,
// windows and bitmaps, their clip and modes, and the shape, image and text
// calls, drawn with cairo. Aliased drawing (the default smoothing) is
// pixel-exact: fills cover x .. x + width - 1, and pens centre on the pixel (x,
// y) unless the pixel offset mode is half.
#include <cmath>
#include <new>

#include "platform/win32/cairo_canvas_posix.h"
#include "platform/win32/gdiplus_objects_posix.h"

namespace platform::standin
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
// GDI+ pads a string by a sixth of the em on each side of its layout box.
constexpr double kStringPadding = 1.0 / 6.0;

void setArgb(cairo_t* cr, ARGB colour)
{
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                          (colour >> 24) / 255.0);
}

bool antialiased(SmoothingMode mode)
{
    return mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
}

bool textAntialiased(TextRenderingHint hint)
{
    return hint != TextRenderingHintSingleBitPerPixel && hint != TextRenderingHintSingleBitPerPixelGridFit;
}

// The pixels a graphics object draws into, with the clip of its device context.
bool graphicsTarget(const CGpGraphics& graphics, CPixelTarget& target, CClip& clip, cairo_format_t& format)
{
    if (graphics.pImage != nullptr)
    {
        target = graphics.pImage->target();
        clip = {};
        format = graphics.pImage->eFormat == PixelFormat32bppRGB ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
        return true;
    }
    format = CAIRO_FORMAT_RGB24;
    return graphics.hContext != nullptr && contextTarget(graphics.hContext, target, clip);
}

// Runs draw(cr, offset) on a canvas over the graphics' pixels inside every
// clip, with the antialiasing of its smoothing mode; offset centres one-pixel
// pens on pixels.
template <class Draw>
GpStatus drawOn(GpGraphics* handle, Draw&& draw)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr)
        return InvalidParameter;
    if (graphics->hLent != nullptr)
        return ObjectBusy;
    CPixelTarget target;
    CClip clip;
    cairo_format_t format;
    if (!graphicsTarget(*graphics, target, clip, format))
        return InvalidParameter;
    CCairoCanvas canvas(target, clip, format);
    cairo_t* cr = canvas.cr();
    if (cr == nullptr)
        return Ok;
    if (graphics->bClipped)
    {
        const RECT& r = graphics->clip;
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
    }
    cairo_set_antialias(cr, antialiased(graphics->eSmoothing) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    const bool half =
        graphics->ePixelOffset == PixelOffsetModeHalf || graphics->ePixelOffset == PixelOffsetModeHighQuality;
    draw(cr, half ? 0.0 : 0.5, *graphics);
    return Ok;
}

// The pen's width (at least a pixel), caps, joins and dashes on the canvas.
bool setPen(cairo_t* cr, GpPen* handle)
{
    const CGpPen* pen = liveOf<CGpPen>(handle);
    if (pen == nullptr)
        return false;
    const double width = std::max<double>(pen->fWidth, 1.0);
    setArgb(cr, pen->nColour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    static const double kDash[] = {3, 1};
    static const double kDot[] = {1, 1};
    static const double kDashDot[] = {3, 1, 1, 1};
    static const double kDashDotDot[] = {3, 1, 1, 1, 1, 1};
    const double* pattern = nullptr;
    int count = 0;
    switch (pen->eDash)
    {
    case DashStyleDash:
        pattern = kDash, count = 2;
        break;
    case DashStyleDot:
        pattern = kDot, count = 2;
        break;
    case DashStyleDashDot:
        pattern = kDashDot, count = 4;
        break;
    case DashStyleDashDotDot:
        pattern = kDashDotDot, count = 6;
        break;
    default:
        break;
    }
    if (count > 0)
    {
        double scaled[6];
        for (int i = 0; i < count; ++i)
            scaled[i] = pattern[i] * width;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr, scaled, count, 0);
    }
    return true;
}

bool setBrush(cairo_t* cr, const GpBrush* handle)
{
    const CGpSolidFill* fill = liveOf<CGpSolidFill>(handle);
    if (fill == nullptr)
        return false;
    setArgb(cr, fill->nColour);
    return true;
}

void ellipsePath(cairo_t* cr, double x, double y, double width, double height, double start, double sweep)
{
    if (width <= 0 || height <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, x + width / 2, y + height / 2);
    cairo_scale(cr, width / 2, height / 2);
    const double from = start * kPi / 180;
    const double to = (start + sweep) * kPi / 180;
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, from, to);
    else
        cairo_arc_negative(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
}

GpStatus makeGraphics(CGpGraphics* graphics, GpGraphics** out)
{
    if (graphics == nullptr)
        return OutOfMemory;
    *out = addGp(graphics);
    return Ok;
}

// The text's placement in the layout box by the format; cairo must hold the
// font.
struct CTextPlacement
{
    double fX;
    double fBaseline;
    double fWidth;
    double fHeight;
};

CTextPlacement placeText(cairo_t* cr, const std::string& text, const RectF& layout, const CGpStringFormat* format,
                         double em)
{
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    const double padding = em * kStringPadding;
    const double lineHeight = font.ascent + font.descent;
    const StringAlignment align = format != nullptr ? format->eAlign : StringAlignmentNear;
    const StringAlignment lineAlign = format != nullptr ? format->eLineAlign : StringAlignmentNear;
    double x = layout.X + padding;
    if (align == StringAlignmentCenter)
        x = layout.X + (layout.Width - extents.x_advance) / 2;
    else if (align == StringAlignmentFar)
        x = layout.X + layout.Width - extents.x_advance - padding;
    double top = layout.Y;
    if (lineAlign == StringAlignmentCenter)
        top = layout.Y + (layout.Height - lineHeight) / 2;
    else if (lineAlign == StringAlignmentFar)
        top = layout.Y + layout.Height - lineHeight;
    return {x, top + font.ascent, extents.x_advance + 2 * padding, lineHeight};
}

int textLength(const WCHAR* text, INT length)
{
    if (length >= 0)
        return length;
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

void selectFont(cairo_t* cr, const CGpFont& font, TextRenderingHint hint)
{
    selectFace(cr, {font.family, font.fEmPixels, (font.nStyle & FontStyleBold) != 0,
                    (font.nStyle & FontStyleItalic) != 0, textAntialiased(hint)});
}

}  // namespace
}  // namespace platform::standin

using namespace platform::standin;

GpStatus GdipCreateFromHDC(HDC context, GpGraphics** graphics)
{
    CStandInLock lock(standinLock());
    CPixelTarget target;
    CClip clip;
    if (graphics == nullptr || !contextTarget(context, target, clip))
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    auto* made = new (std::nothrow) CGpGraphics;
    if (made != nullptr)
        made->hContext = context;
    return makeGraphics(made, graphics);
}

GpStatus GdipCreateFromHWND(HWND window, GpGraphics** graphics)
{
    CStandInLock lock(standinLock());
    if (graphics == nullptr || !IsWindow(window))
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    auto* made = new (std::nothrow) CGpGraphics;
    if (made != nullptr)
    {
        made->hWindow = window;
        made->hContext = GetDC(window);
    }
    return makeGraphics(made, graphics);
}

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics)
{
    CStandInLock lock(standinLock());
    CGpBitmap* bitmap = liveOf<CGpBitmap>(image);
    if (bitmap == nullptr || graphics == nullptr)
        return InvalidParameter;
    auto* made = new (std::nothrow) CGpGraphics;
    if (made != nullptr)
        made->pImage = bitmap;
    return makeGraphics(made, graphics);
}

GpStatus GdipDeleteGraphics(GpGraphics* handle)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr)
        return InvalidParameter;
    if (graphics->hLent != nullptr && graphics->pImage != nullptr)
        DeleteDC(graphics->hLent);
    if (graphics->hWindow != nullptr)
        ReleaseDC(graphics->hWindow, graphics->hContext);
    liveGp<CGpGraphics>().erase(graphics);
    delete graphics;
    return Ok;
}

GpStatus GdipGetDC(GpGraphics* handle, HDC* context)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr || context == nullptr)
        return InvalidParameter;
    if (graphics->hLent != nullptr)
        return ObjectBusy;
    if (graphics->pImage != nullptr)
        graphics->hLent = createPixelContext(graphics->pImage->target());
    else
        graphics->hLent = graphics->hContext;
    if (graphics->hLent == nullptr)
        return GenericError;
    *context = graphics->hLent;
    return Ok;
}

GpStatus GdipReleaseDC(GpGraphics* handle, HDC context)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr || context == nullptr || context != graphics->hLent)
        return InvalidParameter;
    if (graphics->pImage != nullptr)
        DeleteDC(context);
    graphics->hLent = nullptr;
    return Ok;
}

GpStatus GdipSetClipRectI(GpGraphics* handle, INT x, INT y, INT width, INT height, CombineMode mode)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr)
        return InvalidParameter;
    if (mode != CombineModeReplace && mode != CombineModeIntersect)
        return NotImplemented;
    RECT r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    if (mode == CombineModeIntersect && graphics->bClipped)
    {
        const RECT& c = graphics->clip;
        r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
             std::min(r.bottom, c.bottom)};
        r.right = std::max(r.right, r.left);
        r.bottom = std::max(r.bottom, r.top);
    }
    graphics->clip = r;
    graphics->bClipped = true;
    return Ok;
}

GpStatus GdipResetClip(GpGraphics* handle)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr)
        return InvalidParameter;
    graphics->bClipped = false;
    return Ok;
}

GpStatus GdipGetClipBoundsI(GpGraphics* handle, GpRect* rect)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    CPixelTarget target;
    CClip clip;
    cairo_format_t format;
    if (graphics == nullptr || rect == nullptr || !graphicsTarget(*graphics, target, clip, format))
    {
        return InvalidParameter;
    }
    if (graphics->bClipped)
    {
        const RECT& c = graphics->clip;
        *rect = GpRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
    }
    else
    {
        // Unclipped: an infinite region, as GDI+ reports it.
        *rect = GpRect(-4194304, -4194304, 8388608, 8388608);
    }
    return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* handle, SmoothingMode mode)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8)
        return InvalidParameter;
    graphics->eSmoothing = mode;
    return Ok;
}

GpStatus GdipGetSmoothingMode(GpGraphics* handle, SmoothingMode* mode)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr || mode == nullptr)
        return InvalidParameter;
    *mode = graphics->eSmoothing;
    return Ok;
}

GpStatus GdipSetPixelOffsetMode(GpGraphics* handle, PixelOffsetMode mode)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr || mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf)
        return InvalidParameter;
    graphics->ePixelOffset = mode;
    return Ok;
}

GpStatus GdipSetTextRenderingHint(GpGraphics* handle, TextRenderingHint hint)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr || hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
    {
        return InvalidParameter;
    }
    graphics->eTextHint = hint;
    return Ok;
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double, CGpGraphics&) {
        if (!setBrush(cr, brush))
        {
            status = InvalidParameter;
            return;
        }
        cairo_rectangle(cr, x, y, width, height);
        cairo_fill(cr);
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height)
{
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double offset, CGpGraphics&) {
        if (!setPen(cr, pen))
        {
            status = InvalidParameter;
            return;
        }
        cairo_rectangle(cr, x + offset, y + offset, width, height);
        cairo_stroke(cr);
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count)
{
    if (points == nullptr || count < 2)
        return InvalidParameter;
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double offset, CGpGraphics&) {
        if (!setPen(cr, pen))
        {
            status = InvalidParameter;
            return;
        }
        cairo_move_to(cr, points[0].X + offset, points[0].Y + offset);
        for (INT i = 1; i < count; ++i)
            cairo_line_to(cr, points[i].X + offset, points[i].Y + offset);
        cairo_stroke(cr);
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2)
{
    const GpPoint points[] = {{x1, y1}, {x2, y2}};
    return GdipDrawLinesI(graphics, pen, points, 2);
}

GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double, CGpGraphics&) {
        if (!setBrush(cr, brush))
        {
            status = InvalidParameter;
            return;
        }
        ellipsePath(cr, x, y, width, height, 0, 360);
        cairo_fill(cr);
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                      REAL sweepAngle)
{
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double offset, CGpGraphics&) {
        if (!setPen(cr, pen))
        {
            status = InvalidParameter;
            return;
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        ellipsePath(cr, x + offset, y + offset, width, height, startAngle, sweepAngle);
        cairo_stroke(cr);
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height)
{
    return GdipDrawArcI(graphics, pen, x, y, width, height, 0, 360);
}

GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count, GpFillMode mode)
{
    if (points == nullptr || count < 3)
        return InvalidParameter;
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double, CGpGraphics&) {
        if (!setBrush(cr, brush))
        {
            status = InvalidParameter;
            return;
        }
        cairo_move_to(cr, points[0].X, points[0].Y);
        for (INT i = 1; i < count; ++i)
            cairo_line_to(cr, points[i].X, points[i].Y);
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height, INT sourceX,
                                INT sourceY, INT sourceWidth, INT sourceHeight, GpUnit unit,
                                const GpImageAttributes* attributes, DrawImageAbort /*abort*/, void* /*abortData*/)
{
    if (unit != UnitPixel || attributes != nullptr || sourceWidth <= 0 || sourceHeight <= 0)
        return unit != UnitPixel || attributes != nullptr ? NotImplemented : InvalidParameter;
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double, CGpGraphics& target) {
        CGpBitmap* bitmap = liveOf<CGpBitmap>(image);
        if (bitmap == nullptr || bitmap == target.pImage)
        {
            status = InvalidParameter;
            return;
        }
        cairo_surface_t* source = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(bitmap->pixels.data()),
            bitmap->eFormat == PixelFormat32bppRGB ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, bitmap->nWidth,
            bitmap->nHeight, bitmap->nWidth * 4);
        cairo_rectangle(cr, x, y, width, height);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, double(width) / sourceWidth, double(height) / sourceHeight);
        cairo_set_source_surface(cr, source, -sourceX, -sourceY);
        cairo_pattern_t* pattern = cairo_get_source(cr);
        const bool unscaled = width == sourceWidth && height == sourceHeight;
        cairo_pattern_set_filter(pattern, unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_surface_destroy(source);
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y)
{
    UINT width = 0;
    UINT height = 0;
    if (GdipGetImageWidth(image, &width) != Ok || GdipGetImageHeight(image, &height) != Ok)
        return InvalidParameter;
    return GdipDrawImageRectRectI(graphics, image, x, y, INT(width), INT(height), 0, 0, INT(width), INT(height),
                                  UnitPixel, nullptr, nullptr, nullptr);
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                        const GpStringFormat* format, const GpBrush* brush)
{
    if (text == nullptr || layout == nullptr)
        return InvalidParameter;
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double, CGpGraphics& target) {
        const CGpFont* liveFont = liveOf<CGpFont>(font);
        const CGpStringFormat* liveFormat = liveOf<CGpStringFormat>(format);
        if (liveFont == nullptr || (format != nullptr && liveFormat == nullptr) || !setBrush(cr, brush))
        {
            status = InvalidParameter;
            return;
        }
        selectFont(cr, *liveFont, target.eTextHint);
        const std::string line = utf8Of(text, textLength(text, length));
        const bool box = layout->Width > 0 && layout->Height > 0;
        if (box && (liveFormat == nullptr || (liveFormat->nFlags & StringFormatFlagsNoClip) == 0))
        {
            cairo_rectangle(cr, layout->X, layout->Y, layout->Width, layout->Height);
            cairo_clip(cr);
        }
        const CTextPlacement place = placeText(cr, line, *layout, liveFormat, liveFont->fEmPixels);
        cairo_move_to(cr, place.fX, std::round(place.fBaseline));
        cairo_show_text(cr, line.c_str());
    });
    return drawn != Ok ? drawn : status;
}

GpStatus GdipMeasureString(GpGraphics* handle, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                           const GpStringFormat* format, RectF* bounds, INT* codepointsFitted, INT* linesFilled)
{
    CStandInLock lock(standinLock());
    const CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    const CGpFont* liveFont = liveOf<CGpFont>(font);
    if (graphics == nullptr || liveFont == nullptr || text == nullptr || layout == nullptr || bounds == nullptr)
    {
        return InvalidParameter;
    }
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectFont(cr, *liveFont, graphics->eTextHint);
    const int units = textLength(text, length);
    const std::string line = utf8Of(text, units);
    const CTextPlacement place = placeText(cr, line, *layout, liveOf<CGpStringFormat>(format), liveFont->fEmPixels);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    *bounds = RectF(layout->X, layout->Y, static_cast<REAL>(place.fWidth), static_cast<REAL>(place.fHeight));
    if (codepointsFitted != nullptr)
        *codepointsFitted = units;
    if (linesFilled != nullptr)
        *linesFilled = units > 0 ? 1 : 0;
    return Ok;
}
