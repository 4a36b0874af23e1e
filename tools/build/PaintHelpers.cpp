/*
 * Wraps cairo for painters that create an image, draw through its context and then write it out as
 * PNG. The free functions work on the state of whatever context they are given: the colour and
 * font they set stay in force afterwards, and the rounded rectangle is only added to the path for
 * the caller to fill or stroke. The image class owns surface and context together and turns a
 * failing cairo status into an exception when creating or writing.
 */
#include "tools/build/PaintHelpers.h"

#include <numbers>
#include <stdexcept>
#include <string>

namespace paint
{
void setColour(cairo_t* cr, Rgb colour, double alpha)
{
    cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, alpha);
}

// Goes clockwise from the top right corner, cairo_arc adding the straight sides between corners.
// The new sub-path prevents a line from an earlier current point. The radius must not exceed half
// of w or h, or the corners overlap.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    const double half = std::numbers::pi / 2.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -half, 0.0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0.0, half);
    cairo_arc(cr, x + radius, y + h - radius, radius, half, 2.0 * half);
    cairo_arc(cr, x + radius, y + radius, radius, 2.0 * half, 3.0 * half);
    cairo_close_path(cr);
}

void text(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Align align, Rgb colour)
{
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    // Measured after face and size are set, since the result depends on both. Alignment uses the
    // advance, not the inked width: with x = 100 and an advance of 40, centred text starts at 80
    // and right-aligned text at 60.
    cairo_text_extents(cr, s, &extents);
    double left = x;
    if (align == Align::kCentre)
        left = x - extents.x_advance / 2.0;
    else if (align == Align::kRight)
        left = x - extents.x_advance;
    setColour(cr, colour);
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, s);
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace paint

CCairoImage::CCairoImage(int width, int height)
    : m_pSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), m_pContext(cairo_create(m_pSurface))
{
    // A failed surface passes its error on to the context created from it, so one check covers
    // both. The destructor does not run when a constructor throws, so both are released here.
    if (cairo_status(m_pContext) != CAIRO_STATUS_SUCCESS)
    {
        cairo_destroy(m_pContext);
        cairo_surface_destroy(m_pSurface);
        throw std::runtime_error("cannot create a cairo image");
    }
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(m_pContext, options);
    cairo_font_options_destroy(options);
}

CCairoImage::~CCairoImage()
{
    cairo_destroy(m_pContext);
    cairo_surface_destroy(m_pSurface);
}

void CCairoImage::writePng(const char* path) const
{
    // Finishes any pending drawing before the pixels are read.
    cairo_surface_flush(m_pSurface);
    if (cairo_surface_write_to_png(m_pSurface, path) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot write ") + path);
}
