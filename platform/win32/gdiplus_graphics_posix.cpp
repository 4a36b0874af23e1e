// Stand-in of the GDI+ flat API's graphics: graphics on device contexts,
// windows and bitmaps, their clip and modes, and the shape and image calls,
// drawn with cairo (text: gdiplus_text_posix.cpp). Aliased drawing (the default smoothing) is
// pixel-exact: fills cover x .. x + width - 1, and pens centre on the pixel (x,
// y) unless the pixel offset mode is half.
#include <cmath>

#include "platform/win32/cairo_canvas_posix.h"
#include "platform/win32/gdiplus_drawing_posix.h"
#include "platform/win32/record_pool_posix.h"

namespace platform::standin
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
// The pen's width (at least a pixel), caps, joins and dashes on the canvas.
bool setPen(cairo_t* cr, GpPen* handle)
{
    const CGpPen* pen = liveOf<CGpPen>(handle);
    if (pen == nullptr)
        return false;
    // Widths below one pixel, zero included, are drawn one pixel wide, and the dash lengths below
    // scale with this raised width.
    const double width = std::max<double>(pen->fWidth, 1.0);
    setArgb(cr, pen->nColour);
    cairo_set_line_width(cr, width);
    // Square caps add half a width at each end, so a one-pixel line covers both end pixels: from 2
    // to 5 with offset 0.5 the stroke runs 2.5 to 5.5, and the caps stretch it to 2 to 6, which is
    // pixels 2, 3, 4 and 5.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Dash patterns alternate drawn and skipped lengths, counted in pen widths.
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
        // Holds the longest pattern, so a pattern of more than six entries needs a larger array.
        double scaled[6];
        for (int i = 0; i < count; ++i)
            scaled[i] = pattern[i] * width;
        // Square caps would lengthen every dash by half a width at both ends and close the gaps.
        // With a dotted pen of width 2 the gaps are 2 long, and two caps of 1 would fill each of
        // them.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr, scaled, count, 0);
    }
    return true;
}

// Adds an arc of the ellipse inscribed in the rectangle to the current path, without painting it.
// Angles are in degrees, and as y grows downwards, a positive sweep runs clockwise on screen.
void ellipsePath(cairo_t* cr, double x, double y, double width, double height, double start, double sweep)
{
    // A zero scale cannot be inverted and would put the cairo context into an error state, so an
    // empty ellipse adds no path and the caller's fill or stroke paints nothing.
    if (width <= 0 || height <= 0)
        return;
    // The scaling may cover only the path construction. Restoring before the caller strokes keeps
    // the pen equally wide all round instead of stretched with the ellipse.
    cairo_save(cr);
    cairo_translate(cr, x + width / 2, y + height / 2);
    cairo_scale(cr, width / 2, height / 2);
    const double from = start * kPi / 180;
    const double to = (start + sweep) * kPi / 180;
    // cairo_arc raises the end angle by full turns until it is not below the start, so a negative
    // sweep needs the other call. From 90 with sweep -90 the end is 0; cairo_arc would draw the
    // 270 degrees up to 360 instead.
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, from, to);
    else
        cairo_arc_negative(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
}

// The pool is built on first use. Records made by makeGraphics must be released to this same pool.
CRecordPool<CGpGraphics>& graphicsPool()
{
    static CRecordPool<CGpGraphics> s_pool(liveGp<CGpGraphics>());
    return s_pool;
}

// Writes the handle only on success, so after a failure the caller's variable is unchanged.
// Callers have already checked that out is not null.
GpStatus makeGraphics(CGpGraphics&& value, GpGraphics** out)
{
    CGpGraphics* graphics = graphicsPool().make(std::move(value));
    if (graphics == nullptr)
        return OutOfMemory;
    *out = graphics;
    return Ok;
}

}  // namespace
}  // namespace platform::standin

using namespace platform::standin;

// The target and clip found here only prove that the context can be drawn into; drawOn looks them
// up again for each drawing. The context stays the caller's: hWindow is not set, so
// GdipDeleteGraphics does not release it.
GpStatus GdipCreateFromHDC(HDC context, GpGraphics** graphics)
{
    CStandInLock lock(standinLock());
    CPixelTarget target;
    CClip clip;
    if (graphics == nullptr || !contextTarget(context, target, clip))
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    CGpGraphics made;
    made.hContext = context;
    return makeGraphics(std::move(made), graphics);
}

GpStatus GdipCreateFromHWND(HWND window, GpGraphics** graphics)
{
    CStandInLock lock(standinLock());
    if (graphics == nullptr || !IsWindow(window))
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    HDC context = GetDC(window);
    CGpGraphics made;
    made.hWindow = window;
    made.hContext = context;
    const GpStatus status = makeGraphics(std::move(made), graphics);
    // Without a record nothing else would give the window's context back. On success
    // GdipDeleteGraphics does it, through hWindow.
    if (status != Ok)
        ReleaseDC(window, context);
    return status;
}

// Sets pImage in place of a context. That field makes graphicsTarget choose the bitmap's pixels
// and GdipGetDC create a temporary context.
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics)
{
    CStandInLock lock(standinLock());
    CGpBitmap* bitmap = liveOf<CGpBitmap>(image);
    if (bitmap == nullptr || graphics == nullptr)
        return InvalidParameter;
    CGpGraphics made;
    made.pImage = bitmap;
    return makeGraphics(std::move(made), graphics);
}

GpStatus GdipDeleteGraphics(GpGraphics* handle)
{
    CStandInLock lock(standinLock());
    CGpGraphics* graphics = liveOf<CGpGraphics>(handle);
    if (graphics == nullptr)
        return InvalidParameter;
    // Only a bitmap's lent context was created by GdipGetDC and needs deleting; otherwise hLent is
    // the same handle as hContext. Both clean-ups read the record, so they come before its
    // release.
    if (graphics->hLent != nullptr && graphics->pImage != nullptr)
        DeleteDC(graphics->hLent);
    if (graphics->hWindow != nullptr)
        ReleaseDC(graphics->hWindow, graphics->hContext);
    graphicsPool().release(graphics);
    return Ok;
}

// Lends one context at a time. While hLent is set, a second call and any drawing through drawOn
// answer ObjectBusy.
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
    // Null is refused separately because hLent is null when nothing is lent, and the comparison
    // alone would accept it.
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
    // Orders the edges so that negative sizes work: x 10 with width -4 gives left 6 and right 10.
    RECT r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    if (mode == CombineModeIntersect && graphics->bClipped)
    {
        const RECT& c = graphics->clip;
        r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
             std::min(r.bottom, c.bottom)};
        // Rectangles that do not meet would leave right below left. Clip 0 to 10 intersected with
        // 20 to 30 gives left 20 and right 10; raising right to 20 makes the clip empty, and it
        // stays in force, so nothing is drawn.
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
    // Clearing the flag is enough, since the stored rectangle is read only while it is set. A
    // following intersect therefore acts like a replace.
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
    // graphicsTarget serves here only as a check that the graphics still has pixels to draw into;
    // its results are not used.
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
    // The range check relies on the enumeration's order. Of the accepted modes, only those named
    // in antialiased() smooth edges.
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
    // Half and high quality make drawOn pass offset 0 instead of 0.5, which moves pen outlines but
    // not fills.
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
    // drawOn cannot see a failure inside the callback, so the callback reports a bad brush through
    // this variable. An error from drawOn itself takes precedence. The other drawing calls work
    // the same way.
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
        // The outline reaches one pixel further than a fill of the same size: x 2 with width 3
        // puts the edges at 2.5 and 5.5, so a one-pixel pen covers pixels 2 to 5.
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
        // Cannot be null, as setPen has just accepted the same handle under the same lock.
        const CGpPen* line = liveOf<CGpPen>(pen);
        const bool hairline = line->fWidth <= 1 && line->eDash == DashStyleSolid;
        cairo_move_to(cr, points[0].X + offset, points[0].Y + offset);
        for (INT i = 1; i < count; ++i)
        {
            // A one-pixel line has no joins: each segment is stroked with its own caps.
            if (hairline && i > 1)
                cairo_move_to(cr, points[i - 1].X + offset, points[i - 1].Y + offset);
            cairo_line_to(cr, points[i].X + offset, points[i].Y + offset);
        }
        // One stroke paints all segments together, so a translucent pen does not darken the pixels
        // where they meet.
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
        // Must follow setPen, whose square caps would carry a solid arc past its start and end
        // angles.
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
        // Matters where the outline crosses itself: the middle of a five-pointed star drawn in one
        // line is filled by the winding rule and left empty by even-odd. Modes other than winding
        // get even-odd.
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
        // A bitmap cannot be drawn onto itself, as its pixels would be read while they are being
        // overwritten.
        if (bitmap == nullptr || bitmap == target.pImage)
        {
            status = InvalidParameter;
            return;
        }
        cairo_surface_t* source = surfaceOver(
            bitmap->target(), bitmap->eFormat == PixelFormat32bppRGB ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32);
        if (source == nullptr)
        {
            status = OutOfMemory;
            return;
        }
        // Set before the translation and scaling, because it is in target pixels. The paint below
        // has no bounds of its own and, with padding, would otherwise fill the whole clip.
        cairo_rectangle(cr, x, y, width, height);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, double(width) / sourceWidth, double(height) / sourceHeight);
        // Units are now source pixels, so this shift puts the source corner on (x, y). With x 10,
        // width 40, sourceX 5 and sourceWidth 20 the scale is 2: source column 5 lands at 10 and
        // column 25 at 50.
        cairo_set_source_surface(cr, source, -sourceX, -sourceY);
        cairo_pattern_t* pattern = cairo_get_source(cr);
        const bool unscaled = width == sourceWidth && height == sourceHeight;
        // At equal size each source pixel maps to one target pixel, and nearest copies it
        // unchanged; bilinear blends neighbours when scaling.
        cairo_pattern_set_filter(pattern, unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
        // Repeats the image's edge pixels outwards, so bilinear sampling at the border does not
        // blend with transparency.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_paint(cr);
    });
    return drawn != Ok ? drawn : status;
}

// Draws the whole image at its size in pixels, which selects the unscaled copy.
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y)
{
    UINT width = 0;
    UINT height = 0;
    if (GdipGetImageWidth(image, &width) != Ok || GdipGetImageHeight(image, &height) != Ok)
        return InvalidParameter;
    return GdipDrawImageRectRectI(graphics, image, x, y, INT(width), INT(height), 0, 0, INT(width), INT(height),
                                  UnitPixel, nullptr, nullptr, nullptr);
}
