// The knob strip and the two slider handles: drawn on transparent images, so that the editor
// blends them over the background.

#include "tools/build/BitmapGeometry.h"
#include "tools/build/PaintHelpers.h"
#include "tools/build/Painters.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr paint::Rgb kAccent{236, 128, 36};
constexpr paint::Rgb kAccentDark{150, 70, 10};
constexpr paint::Rgb kRingOff{198, 200, 206};

// A point at radius r and angle a (degrees clockwise from up) around the centre c.
void pointAt(double c, double r, double degrees, double& x, double& y)
{
    // Cairo's y axis points down, so the cosine is subtracted: 0 degrees gives (c, c - r),
    // straight up, and 90 gives (c + r, c), to the right.
    x = c + r * std::sin(paint::radians(degrees));
    y = c - r * std::cos(paint::radians(degrees));
}

// Draws one knob state with its top-left corner at the origin; the caller moves and clips the
// context. A position of 0 to 1 maps linearly onto the sweep, and the resulting angle drives both
// the value ring and the indicator, so the two agree.
void paintKnobImage(cairo_t* cr, double position)
{
    const double c = kKnobSize / 2.0;
    const double angle = kKnobStartDegrees + position * kKnobSweepDegrees;
    const double endAngle = kKnobStartDegrees + kKnobSweepDegrees;

    // Value ring: unlit track, then the lit part from the start to the value.
    cairo_set_line_width(cr, 2.6);
    // Butt caps end each arc exactly at its angle, so the lit and unlit parts meet at the value
    // without overlapping.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    paint::setColour(cr, kRingOff);
    cairo_new_path(cr);
    // Cairo measures angles from the positive x axis, clockwise on screen, while the knob's angles
    // start from up, hence the 90 degrees taken off: up, 0, becomes -90. At position 1 this arc
    // has no length.
    cairo_arc(cr, c, c, 22.3, paint::radians(angle - 90.0), paint::radians(endAngle - 90.0));
    cairo_stroke(cr);
    if (position > 0.0)
    {
        paint::setColour(cr, kAccent);
        cairo_new_path(cr);
        cairo_arc(cr, c, c, 22.3, paint::radians(kKnobStartDegrees - 90.0), paint::radians(angle - 90.0));
        cairo_stroke(cr);
    }

    // Shadow, body with its rim, and the domed cap.
    paint::setColour(cr, {0, 0, 0}, 0.28);
    // Each stroke or fill before an arc has emptied the path; otherwise cairo_arc would draw a
    // joining line from the old current point. The offset and the slightly larger radius let the
    // shadow show mostly below the body.
    cairo_arc(cr, c + 0.6, c + 1.4, 18.8, 0.0, 2.0 * kPi);
    cairo_fill(cr);

    cairo_pattern_t* body = cairo_pattern_create_linear(0.0, c - 18.0, 0.0, c + 18.0);
    cairo_pattern_add_color_stop_rgb(body, 0.0, 104 / 255.0, 107 / 255.0, 116 / 255.0);
    cairo_pattern_add_color_stop_rgb(body, 1.0, 34 / 255.0, 36 / 255.0, 41 / 255.0);
    cairo_arc(cr, c, c, 18.0, 0.0, 2.0 * kPi);
    cairo_set_source(cr, body);
    // Preserving the path lets the stroke below reuse the same circle for the rim. The context
    // holds its own reference to the gradient, so ours can be dropped right after the fill.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 1.0);
    paint::setColour(cr, {22, 23, 26});
    cairo_stroke(cr);

    // The gradient's small inner circle sits up and left of the centre, which moves the lightest
    // spot there and makes the cap look domed.
    cairo_pattern_t* cap = cairo_pattern_create_radial(c - 3.0, c - 4.0, 1.0, c, c, 13.5);
    cairo_pattern_add_color_stop_rgb(cap, 0.0, 88 / 255.0, 91 / 255.0, 100 / 255.0);
    cairo_pattern_add_color_stop_rgb(cap, 1.0, 50 / 255.0, 52 / 255.0, 58 / 255.0);
    cairo_arc(cr, c, c, 13.5, 0.0, 2.0 * kPi);
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    paint::setColour(cr, {255, 255, 255}, 0.10);
    // In cairo's angles 270 is up, so 200 to 340 is a highlight centred on the top of the cap. It
    // still uses the rim's line width of 1.
    cairo_arc(cr, c, c, 13.0, paint::radians(200.0), paint::radians(340.0));
    cairo_stroke(cr);

    // Indicator.
    double x0, y0, x1, y1;
    // pointAt already counts from up, so the angle goes in without the 90 degree shift used for
    // the arcs. With round caps of 1.2 the line reaches from radius 4.3 to 17.2, inside the body's
    // 18.
    pointAt(c, 5.5, angle, x0, y0);
    pointAt(c, 16.0, angle, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.4);
    paint::setColour(cr, {248, 248, 250});
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}
}  // namespace

void paintKnobStrip(cairo_t* cr)
{
    // Images are stacked downwards, image i starting at y = i * kKnobSize. Dividing by kKnobImages
    // - 1 puts the first at position 0 and the last at 1; three images would show 0, 0.5 and 1.
    // The count must therefore be at least 2.
    for (int i = 0; i < kKnobImages; ++i)
    {
        // Save and restore undo the translation, clip and line settings of each image. Without
        // them the offsets would add up and the clips would intersect to nothing.
        cairo_save(cr);
        cairo_translate(cr, 0.0, double(i * kKnobSize));
        cairo_rectangle(cr, 0.0, 0.0, kKnobSize, kKnobSize);
        cairo_clip(cr);
        paintKnobImage(cr, double(i) / double(kKnobImages - 1));
        cairo_restore(cr);
    }
}

void paintPointer(cairo_t* cr)
{
    // An arrow pointing left; its middle row marks the level.
    const double mid = kPointerHeight / 2.0;
    cairo_new_path(cr);
    cairo_move_to(cr, 1.0, mid);
    cairo_line_to(cr, 7.5, mid - 8.5);
    cairo_line_to(cr, 15.0, mid - 8.5);
    // The arc runs from (15, mid - 8.5), where the line above ended, to (17, mid - 6.5), so the
    // corner joins smoothly. The lower corner mirrors it.
    cairo_arc(cr, 15.0, mid - 6.5, 2.0, -kPi / 2.0, 0.0);
    cairo_line_to(cr, 17.0, mid + 6.5);
    cairo_arc(cr, 15.0, mid + 6.5, 2.0, 0.0, kPi / 2.0);
    cairo_line_to(cr, 7.5, mid + 8.5);
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0.0, mid - 8.5, 0.0, mid + 8.5);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 252 / 255.0, 168 / 255.0, 84 / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 214 / 255.0, 104 / 255.0, 20 / 255.0);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    paint::setColour(cr, kAccentDark);
    cairo_stroke(cr);

    cairo_set_line_width(cr, 1.0);
    paint::setColour(cr, {255, 255, 255}, 0.85);
    // A line of width 1 centred on mid + 0.5 covers mid to mid + 1, which is one full pixel row
    // when kPointerHeight is even.
    cairo_move_to(cr, 5.0, mid + 0.5);
    cairo_line_to(cr, 14.5, mid + 0.5);
    cairo_stroke(cr);
}

void paintFader(cairo_t* cr)
{
    // The half-pixel inset keeps the whole outline of width 1 inside the image; on the edge
    // itself, half of it would be cut off.
    paint::roundedRect(cr, 0.5, 0.5, kFaderWidth - 1.0, kFaderHeight - 1.0, 2.5);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0.0, 0.0, 0.0, kFaderHeight);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 252 / 255.0, 252 / 255.0, 253 / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 0.45, 222 / 255.0, 223 / 255.0, 227 / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 176 / 255.0, 178 / 255.0, 185 / 255.0);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 1.0);
    paint::setColour(cr, {78, 80, 88});
    cairo_stroke(cr);

    // Grooves and the orange index line across the middle row.
    cairo_set_line_width(cr, 1.0);
    // Half coordinates centre each line of width 1 on a pixel row, 3 to 4 and 8 to 9, so the
    // grooves stay sharp.
    for (double y : {3.5, 8.5})
    {
        paint::setColour(cr, {150, 152, 160});
        cairo_move_to(cr, 4.0, y);
        cairo_line_to(cr, kFaderWidth - 4.0, y);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 2.0);
    paint::setColour(cr, kAccent);
    cairo_move_to(cr, 3.0, kFaderHeight / 2.0);
    cairo_line_to(cr, kFaderWidth - 3.0, kFaderHeight / 2.0);
    cairo_stroke(cr);
}
