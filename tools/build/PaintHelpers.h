#pragma once
// Small drawing vocabulary of the build-time bitmap painters on top of cairo: an owned ARGB
// image with its context, colours in 0..255, rounded rectangles and aligned text.
// Thread: the painter's single thread. Failures throw std::runtime_error.

#include <cairo.h>

namespace paint
{
struct Rgb
{
    double r, g, b;  // 0..255
};

enum class Align
{
    kLeft,
    kCentre,
    kRight
};

void setColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Text in the sans face with its baseline at y; x is the left end, centre or right end.
void text(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Align align, Rgb colour);
double radians(double degrees);
}  // namespace paint

// An ARGB image and a context drawing into it; transparent when made.
class CCairoImage
{
public:
    CCairoImage(int width, int height);
    ~CCairoImage();
    CCairoImage(const CCairoImage&) = delete;
    CCairoImage& operator=(const CCairoImage&) = delete;

    cairo_t* context() const noexcept { return m_pContext; }
    void writePng(const char* path) const;

private:
    cairo_surface_t* m_pSurface;
    cairo_t* m_pContext;
};
