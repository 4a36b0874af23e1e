// The editor background: a dark header, the dark analysis area with the axes of the
// spectrogram, the spectrum and the colour legend, and three band panels with the scales of
// their knobs and faders. Every position follows from the controls of the description.
// Native buttons sit on the system button face, so the panels use that grey.

#include "resources/ProductConstants.h"
#include "tools/build/BitmapGeometry.h"
#include "tools/build/PaintHelpers.h"
#include "tools/build/Painters.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
using paint::Align;
using paint::Rgb;

constexpr Rgb kButtonFace{240, 240, 240};
constexpr Rgb kHeaderTop{54, 56, 63};
constexpr Rgb kHeaderBottom{30, 31, 36};
constexpr Rgb kHeaderText{166, 170, 180};
constexpr Rgb kAccent{236, 128, 36};
constexpr Rgb kDisplayPanel{20, 21, 26};
constexpr Rgb kDisplayFrame{72, 75, 86};
constexpr Rgb kDisplayText{150, 155, 166};
constexpr Rgb kPanelBorder{196, 198, 205};
constexpr Rgb kPanelTitle{44, 46, 54};
constexpr Rgb kPanelCaption{100, 103, 113};
constexpr Rgb kScale{112, 115, 126};

constexpr double kCaptionSize = 8.5;
constexpr double kScaleTextSize = 8.0;
// The legend shows display levels from 0 dB at its top to about -100.7 dB at its bottom.
constexpr double kLegendBottomShownDb = double(kLegendBottomDb) / double(kLegendTopShare);

// The right and bottom edges lie just past the last pixel: x 10 with w 49 covers columns 10 to 58,
// and right() is 59.
struct Box
{
    double x, y, w, h;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double centreX() const { return x + w / 2.0; }
    double centreY() const { return y + h / 2.0; }
};

Box boxOf(const ControlDesc& c)
{
    return {double(c.x), double(c.y), double(c.width), double(c.height)};
}

// Takes the path the caller has just built and clears it by filling. Shapes that also need an
// outline call cairo_fill_preserve instead.
void fillRgb(cairo_t* cr, Rgb colour, double alpha = 1.0)
{
    paint::setColour(cr, colour, alpha);
    cairo_fill(cr);
}

// The stroke is centred on the coordinates, so a crisp one-pixel line needs them at half a pixel:
// y 100.5 covers row 100 alone, while y 100 would blur over rows 99 and 100.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb colour, double width = 1.0, double alpha = 1.0)
{
    cairo_set_line_width(cr, width);
    paint::setColour(cr, colour, alpha);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// A one-pixel frame just outside the box.
void frameAround(cairo_t* cr, const Box& b, Rgb colour)
{
    cairo_set_line_width(cr, 1.0);
    paint::setColour(cr, colour);
    // For x 10 and w 49 the stroke centres fall at 9.5 and 59.5, so the frame takes columns 9 and
    // 59 and leaves the box itself untouched.
    cairo_rectangle(cr, b.x - 0.5, b.y - 0.5, b.w + 1.0, b.h + 1.0);
    cairo_stroke(cr);
}

// Text with extra space between its letters; returns the right end.
double spacedText(cairo_t* cr, const char* s, double x, double y, double size, double spacing, Rgb colour)
{
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    paint::setColour(cr, colour);
    // Each byte is shown as a string of its own, so the text must be plain ASCII; a multi-byte
    // character would be split into invalid pieces.
    for (const char* p = s; *p != '\0'; ++p)
    {
        const char letter[2] = {*p, '\0'};
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letter, &extents);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, letter);
        // The pen moves by the advance, not the inked width. No spacing follows the last letter,
        // so seven letters get six gaps and the returned end carries no surplus; an empty string
        // returns x unchanged.
        x += extents.x_advance + (p[1] != '\0' ? spacing : 0.0);
    }
    return x;
}

void paintHeader(cairo_t* cr)
{
    const double height = 38.0;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0.0, 0.0, 0.0, height);
    // Cairo takes components from 0 to 1 while Rgb holds 0 to 255. The members are doubles, so 54
    // / 255 gives 0.21 rather than an integer zero.
    cairo_pattern_add_color_stop_rgb(fill, 0.0, kHeaderTop.r / 255, kHeaderTop.g / 255, kHeaderTop.b / 255);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, kHeaderBottom.r / 255, kHeaderBottom.g / 255, kHeaderBottom.b / 255);
    cairo_rectangle(cr, 0.0, 0.0, kBackgroundWidth, height);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the one obtained
    // at creation.
    cairo_pattern_destroy(fill);

    cairo_rectangle(cr, 0.0, height, kBackgroundWidth, 2.0);
    fillRgb(cr, kAccent);

    // The subtitle starts 12 pixels after the measured end of the brand, so it moves along when
    // the brand's size or spacing changes.
    const double brandEnd = spacedText(cr, "SORVANE", 16.0, 27.0, 19.0, 2.2, {246, 246, 248});
    paint::text(cr, "ADAPTIVE NOTCH FILTER", brandEnd + 12.0, 26.5, 8.5, false, Align::kLeft, kHeaderText);
    paint::text(cr, "Veldmark International", kBackgroundWidth - 16.0, 26.5, 9.5, false, Align::kRight, kHeaderText);
}

// The dark area around the three displays, with their axes.
void paintAnalysisArea(cairo_t* cr, const CDescriptionLayout& layout)
{
    const Box spectrogram = boxOf(layout.control("Spectrogram"));
    const Box spectrum = boxOf(layout.control("Spectrum"));
    const Box legend = boxOf(layout.control("Legende"));
    const Box pointer = boxOf(layout.control("SliderColorTop"));

    // The 38 extra pixels of height split into 18 above the spectrogram for the captions and 20
    // below it for the axis labels. The sides keep a margin of 8, giving columns 8 to 441.
    const Box area{8.0, spectrogram.y - 18.0, kBackgroundWidth - 16.0, spectrogram.h + 38.0};
    paint::roundedRect(cr, area.x + 0.5, area.y + 0.5, area.w - 1.0, area.h - 1.0, 6.0);
    paint::setColour(cr, kDisplayPanel);
    // The path is kept so that the stroke below outlines the same rounded shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    paint::setColour(cr, {8, 8, 10});
    cairo_stroke(cr);
    line(cr, area.x + 6.0, area.y + 1.5, area.right() - 6.0, area.y + 1.5, {255, 255, 255}, 1.0, 0.07);

    for (const Box* b : {&spectrogram, &spectrum, &legend})
        frameAround(cr, *b, kDisplayFrame);

    const double captionY = spectrogram.y - 5.0;
    paint::text(cr, "SPECTROGRAM", spectrogram.x, captionY, kCaptionSize, true, Align::kLeft, kDisplayText);
    paint::text(cr, "SPECTRUM", spectrum.x, captionY, kCaptionSize, true, Align::kLeft, kDisplayText);
    paint::text(cr, "Hz", spectrogram.x - 6.0, captionY, kCaptionSize, true, Align::kRight, kDisplayText);
    paint::text(cr, "dB", pointer.right() + 3.0, captionY, kCaptionSize, true, Align::kLeft, kDisplayText);

    // Frequency: 0 Hz on the bottom edge to 20 kHz on the top edge, shared by both views.
    for (int k = 0; k <= 4; ++k)
    {
        // Floor plus a half puts the tick on one pixel row. With the picture at y 60 and height
        // 200, k = 1 gives 260 - 50 = 210, drawn at 210.5; k = 0 gives 260.5, the row just below
        // the picture.
        const double y = std::floor(spectrogram.bottom() - spectrogram.h * k / 4.0) + 0.5;
        char label[8];
        // For k = 0 the format has no conversion and the surplus argument is ignored, which printf
        // allows. Otherwise k = 3 prints 15k.
        std::snprintf(label, sizeof label, k == 0 ? "0" : "%dk", 5 * k);
        line(cr, spectrogram.x - 4.0, y, spectrogram.x - 1.0, y, kScale);
        // This tick bridges the gap between the two views, so one row of labels serves both.
        line(cr, spectrogram.right() + 1.0, y, spectrum.x - 1.0, y, kScale);
        paint::text(cr, label, spectrogram.x - 6.0, y + 3.0, kScaleTextSize, false, Align::kRight, kDisplayText);
    }

    // Time: newest on the right edge.
    const double textY = spectrogram.bottom() + 12.0;
    const char* const ages[] = {"-3 s", "-2 s", "-1 s", "0 s"};
    for (int k = 0; k <= 3; ++k)
    {
        const double x = std::floor(spectrogram.x + spectrogram.w * k / 3.0) + 0.5;
        // The outer labels are aligned inwards, so they stay within the picture's width instead of
        // being centred on its edges.
        const Align align = k == 0 ? Align::kLeft : (k == 3 ? Align::kRight : Align::kCentre);
        line(cr, x, spectrogram.bottom() + 1.0, x, spectrogram.bottom() + 4.0, kScale);
        paint::text(cr, ages[k], k == 3 ? spectrogram.right() : x - 0.5, textY, kScaleTextSize, false, align,
                    kDisplayText);
    }

    // Level of the spectrum: -100 dB on the left edge, 0 dB on the right.
    const char* const levels[] = {"-100", "-50", "0"};
    for (int k = 0; k <= 2; ++k)
    {
        // The width less one puts the last tick on the last column: x 300 and w 101 give 300.5,
        // 350.5 and 400.5, while right() is 401.
        const double x = std::floor(spectrum.x + (spectrum.w - 1.0) * k / 2.0) + 0.5;
        const Align align = k == 0 ? Align::kLeft : (k == 2 ? Align::kRight : Align::kCentre);
        line(cr, x, spectrum.bottom() + 1.0, x, spectrum.bottom() + 4.0, kScale);
        paint::text(cr, levels[k], k == 2 ? spectrum.right() : x - 0.5, textY, kScaleTextSize, false, align,
                    kDisplayText);
    }

    // Legend levels, and the pointer's track over the range of its parameter.
    for (int db = 0; db >= -100; db -= 20)
    {
        // Both levels are negative, so their ratio is a positive share of the height. At height
        // 200, -20 dB is 20 / 100.7 of it, or 39.7, floored to 39; -100 dB lands at 198, just
        // above the bottom edge.
        const double y = std::floor(legend.y + legend.h * db / kLegendBottomShownDb) + 0.5;
        char label[8];
        std::snprintf(label, sizeof label, "%d", db);
        line(cr, legend.x - 4.0, y, legend.x - 1.0, y, kScale);
        paint::text(cr, label, pointer.right() + 3.0, y + 3.0, kScaleTextSize, false, Align::kLeft, kDisplayText);
    }
    // The track covers only where the pointer's centre can go: half its height, 15 pixels, is left
    // out at either end.
    const double half = kPointerHeight / 2.0;
    const double trackX = pointer.x + 9.5;
    line(cr, trackX, pointer.y + half, trackX, pointer.bottom() - half, kDisplayFrame);
}

// Ticks around a logarithmic frequency knob at the positions of round frequencies.
void paintKnobScale(cairo_t* cr, const ControlDesc& knob)
{
    // The centre comes from the size of the strip's image, not from the control's recorded width
    // and height.
    const double cx = knob.x + kKnobSize / 2.0;
    const double cy = knob.y + kKnobSize / 2.0;
    // A base of 1 would divide by log(1) = 0 below, and a base of zero or less has no logarithm,
    // so such records fall back to 2.
    const double base = knob.logBase > 1.0f ? knob.logBase : 2.0;
    const double frequencies[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    for (double f : frequencies)
    {
        // Inverts f = scale * (base^p - 1) / (base - 1). Zero maps to 0 and the full scale to 1.
        // With base 100, a frequency of 1/11 of the scale gives log(10) / log(100) = 0.5, which is
        // straight up after the sweep is applied.
        const double position = std::log(f / kFrequencyScale * (base - 1.0) + 1.0) / std::log(base);
        const double a = paint::radians(kKnobStartDegrees + position * kKnobSweepDegrees);
        const bool major = f == 20 || f == 100 || f == 1000 || f == 10000 || f == 20000;
        const double r0 = 26.5;
        const double r1 = major ? 30.5 : 28.5;
        // Angles run clockwise from straight up and y grows downwards, hence plus sine for x and
        // minus cosine for y. At -135 degrees both terms point to the lower left.
        line(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a), cx + r1 * std::sin(a), cy - r1 * std::cos(a), kScale,
             major ? 1.3 : 1.0);
    }
    const double r = 33.0;
    // The sweep ends at 135 degrees either side of the top, so both labels sit 33 * 0.707 = 23.3
    // pixels across and down from the centre.
    const double d = r * std::sqrt(0.5);
    paint::text(cr, "20", cx - d, cy + d + 5.0, kScaleTextSize, false, Align::kCentre, kPanelCaption);
    paint::text(cr, "20k", cx + d, cy + d + 5.0, kScaleTextSize, false, Align::kCentre, kPanelCaption);
}

// The slot of a vertical fader with a tick every 10 units of its parameter.
void paintFaderScale(cairo_t* cr, const ControlDesc& fader, const OpcodeDesc& parameter)
{
    const Box b = boxOf(fader);
    const double half = kFaderHeight / 2.0;
    // The scale follows the centre of the handle, which is 12 pixels high. A control 112 high has
    // a travel of 100, from 6 to 106 below its top.
    const double top = b.y + half;
    const double travel = b.h - kFaderHeight;
    const double cx = b.centreX();

    paint::roundedRect(cr, cx - 2.0, top - 2.0, 4.0, travel + 4.0, 2.0);
    fillRgb(cr, {52, 54, 62});
    line(cr, cx + 2.5, top, cx + 2.5, top + travel, {255, 255, 255}, 1.0, 0.8);

    // The maximum must lie above the minimum, since the range divides each tick's offset.
    const double range = parameter.max - parameter.min;
    // Ticks count down from the maximum, and the small tolerance keeps the one at the minimum
    // despite rounding. A range of 0 to -60 gives seven ticks.
    for (double v = parameter.max; v >= parameter.min - 1e-3; v -= 10.0)
    {
        const double y = std::floor(top + (parameter.max - v) / range * travel) + 0.5;
        // The absolute value lets negative levels pass the same test: -60 leaves 0 and gets a
        // label, -50 leaves 20 and stays a short tick.
        const bool major = std::fmod(std::fabs(v), 30.0) < 1e-3;
        const double length = major ? 9.0 : 6.0;
        line(cr, cx - 6.0 - length, y, cx - 6.0, y, kScale);
        line(cr, cx + 6.0, y, cx + 6.0 + length, y, kScale);
        if (major)
        {
            char label[8];
            std::snprintf(label, sizeof label, "%d", int(std::lround(v)));
            paint::text(cr, label, b.right() + 2.0, y + 3.0, kScaleTextSize, false, Align::kLeft, kPanelCaption);
        }
    }
}

// Controls are found by their name with the band number appended; a name the description lacks
// throws out of the painting.
void paintBand(cairo_t* cr, const CDescriptionLayout& layout, int band)
{
    const std::string n = std::to_string(band);
    const ControlDesc& knob = layout.control("KnobFreq" + n);
    const ControlDesc& fader = layout.control("SliderRed" + n);
    const Box check = boxOf(layout.control("CheckBand" + n));
    const Box pick = boxOf(layout.control("ButtonClick" + n));
    const Box editRed = boxOf(layout.control("EditRed" + n));
    const Box editFreq = boxOf(layout.control("EditFreq" + n));

    // The panel is spanned by the controls it surrounds. With the knob at x 24 and the red field
    // ending at 140, it starts at 10 and is 138 wide, ending at 148.
    const Box panel{knob.x - 14.0, check.y - 5.0, editRed.right() + 8.0 - (knob.x - 14.0),
                    pick.bottom() + 3.0 - (check.y - 5.0)};
    // The shadow goes first and slightly offset, so the opaque panel drawn over it leaves only a
    // faint rim at the right and bottom.
    paint::roundedRect(cr, panel.x + 1.0, panel.y + 1.5, panel.w - 1.0, panel.h - 1.0, 5.0);
    fillRgb(cr, {0, 0, 0}, 0.06);
    paint::roundedRect(cr, panel.x + 0.5, panel.y + 0.5, panel.w - 1.0, panel.h - 1.0, 5.0);
    paint::setColour(cr, kButtonFace);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    paint::setColour(cr, kPanelBorder);
    cairo_stroke(cr);

    paint::roundedRect(cr, panel.x + 7.0, check.y + 2.0, 3.0, 12.0, 1.5);
    fillRgb(cr, kAccent);
    const std::string title = "BAND " + n;
    paint::text(cr, title.c_str(), panel.x + 15.0, check.y + 12.5, 11.0, true, Align::kLeft, kPanelTitle);

    const double dividerY = check.bottom() + 3.5;
    // A grey line with a white one directly below it reads as an engraved groove.
    line(cr, panel.x + 6.0, dividerY, panel.right() - 6.0, dividerY, {208, 210, 216});
    line(cr, panel.x + 6.0, dividerY + 1.0, panel.right() - 6.0, dividerY + 1.0, {255, 255, 255});

    const double captionY = knob.y - 10.0;
    paint::text(cr, "FREQUENCY", knob.x + kKnobSize / 2.0, captionY, kCaptionSize, true, Align::kCentre, kPanelCaption);
    paint::text(cr, "DEPTH", fader.x + fader.width / 2.0, captionY, kCaptionSize, true, Align::kCentre, kPanelCaption);

    paintKnobScale(cr, knob);
    paintFaderScale(cr, fader, layout.parameterOf(fader));

    // The number fields draw one pixel less than their record; the frame takes that column.
    for (const Box* edit : {&editFreq, &editRed})
        frameAround(cr, {edit->x, edit->y, edit->w - 1.0, edit->h - 1.0}, {168, 170, 178});
}
}  // namespace

// Later layers cover earlier ones, so the full-size fill has to come first. Bands count from 1
// because the number becomes part of the control names.
void paintBackground(cairo_t* cr, const CDescriptionLayout& layout)
{
    cairo_rectangle(cr, 0.0, 0.0, kBackgroundWidth, kBackgroundHeight);
    fillRgb(cr, kButtonFace);
    paintHeader(cr);
    paintAnalysisArea(cr, layout);
    for (int band = 1; band <= kNumBands; ++band)
        paintBand(cr, layout, band);
}
