#pragma once
// What the Linux GDI+ stand-in's drawing calls share: the graphics' target pixels, the canvas
// that runs a drawing inside every clip with the smoothing mode's antialiasing, and colours.
// With the stand-in's lock held (drawOn takes it).

#include <cairo.h>

#include "platform/win32/cairo_canvas_posix.h"
#include "platform/win32/gdiplus_objects_posix.h"

namespace platform::standin
{

inline void setArgb(cairo_t* cr, ARGB colour)
{
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                          (colour >> 24) / 255.0);
}

inline bool antialiased(SmoothingMode mode)
{
    return mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
}

// The pixels a graphics object draws into, with the clip of its device context.
inline bool graphicsTarget(const CGpGraphics& graphics, CPixelTarget& target, CClip& clip, cairo_format_t& format)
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
    if (graphics->pImage == nullptr)
        noteDrawing(graphics->hContext, clip, graphics->bClipped ? graphics->clip : kEverywhere);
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

inline bool setBrush(cairo_t* cr, const GpBrush* handle)
{
    const CGpSolidFill* fill = liveOf<CGpSolidFill>(handle);
    if (fill == nullptr)
        return false;
    setArgb(cr, fill->nColour);
    return true;
}

}  // namespace platform::standin
