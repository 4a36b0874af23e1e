// Stand-in of the GDI+ flat API's text: one line in the layout box, placed by the string
// format's alignments with GDI+'s padding of a sixth of the em, drawn with cairo through
// fontconfig and clipped to the box unless the format says not to.
#include <cmath>
#include <string>

#include "platform/win32/gdiplus_drawing_posix.h"

namespace platform::standin
{
namespace
{

// GDI+ pads a string by a sixth of the em on each side of its layout box.
constexpr double kStringPadding = 1.0 / 6.0;

// Only the two single-bit hints turn antialiasing off; any other value, the system default
// included, leaves it on.
bool textAntialiased(TextRenderingHint hint)
{
    return hint != TextRenderingHintSingleBitPerPixel && hint != TextRenderingHintSingleBitPerPixelGridFit;
}

// The text's placement in the layout box by the format; cairo must hold the
// font.
struct CTextPlacement
{
    double fX;
    double fBaseline;
    // Holds the advance plus the padding on both sides, so it is wider than the drawn text;
    // measuring reads it, drawing does not.
    double fWidth;
    double fHeight;
};

// With an em of 12 the padding is 2. For a box at X 10 of width 100 and a text advance of 40, near
// alignment starts at 12, centre at 40 and far at 68, and the width comes to 44.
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
    // The centred case leaves the padding out because equal amounts on both sides cancel.
    if (align == StringAlignmentCenter)
        x = layout.X + (layout.Width - extents.x_advance) / 2;
    else if (align == StringAlignmentFar)
        x = layout.X + layout.Width - extents.x_advance - padding;
    // There is no vertical padding. A line taller than the box sticks out on both sides when
    // centred and above the box when far aligned.
    double top = layout.Y;
    if (lineAlign == StringAlignmentCenter)
        top = layout.Y + (layout.Height - lineHeight) / 2;
    else if (lineAlign == StringAlignmentFar)
        top = layout.Y + layout.Height - lineHeight;
    // Cairo places text by its baseline, so the ascent is added to the line's top edge.
    return {x, top + font.ascent, extents.x_advance + 2 * padding, lineHeight};
}

// A length of zero or more is used as given; a negative one makes the text count up to its
// terminating zero, which it must then have.
int textLength(const WCHAR* text, INT length)
{
    if (length >= 0)
        return length;
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// Has to run before placeText, which measures with whatever font the context holds.
void selectFont(cairo_t* cr, const CGpFont& font, TextRenderingHint hint)
{
    selectFace(cr, {font.family, font.fEmPixels, (font.nStyle & FontStyleBold) != 0,
                    (font.nStyle & FontStyleItalic) != 0, textAntialiased(hint)});
}

}  // namespace
}  // namespace platform::standin

using namespace platform::standin;

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                        const GpStringFormat* format, const GpBrush* brush)
{
    if (text == nullptr || layout == nullptr)
        return InvalidParameter;
    // The drawing callback returns nothing, so it reports bad handles through this variable; a
    // failure of drawOn itself takes precedence at the end.
    GpStatus status = Ok;
    const GpStatus drawn = drawOn(graphics, [&](cairo_t* cr, double, CGpGraphics& target) {
        const CGpFont* liveFont = liveOf<CGpFont>(font);
        const CGpStringFormat* liveFormat = liveOf<CGpStringFormat>(format);
        // A null format is valid and means near alignment with clipping, while a format that is
        // given but not live is refused.
        if (liveFont == nullptr || (format != nullptr && liveFormat == nullptr) || !setBrush(cr, brush))
        {
            status = InvalidParameter;
            return;
        }
        selectFont(cr, *liveFont, target.eTextHint);
        const std::string line = utf8Of(text, textLength(text, length));
        // A layout without a positive width and height acts as an anchor point and does not clip.
        // With width 0, centred text lies evenly around layout X.
        const bool box = layout->Width > 0 && layout->Height > 0;
        if (box && (liveFormat == nullptr || (liveFormat->nFlags & StringFormatFlagsNoClip) == 0))
        {
            cairo_rectangle(cr, layout->X, layout->Y, layout->Width, layout->Height);
            cairo_clip(cr);
        }
        const CTextPlacement place = placeText(cr, line, *layout, liveFormat, liveFont->fEmPixels);
        // Only the baseline is rounded to a whole unit; the horizontal start keeps its fraction.
        cairo_move_to(cr, place.fX, std::round(place.fBaseline));
        cairo_show_text(cr, line.c_str());
    });
    return drawn != Ok ? drawn : status;
}

// The bounds start at the layout's corner whatever the alignment, and their size comes from the
// text alone, so they may exceed the layout.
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
    // Cairo measures text only through a context, so a one-pixel surface serves; nothing is drawn
    // into it.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectFont(cr, *liveFont, graphics->eTextHint);
    const int units = textLength(text, length);
    const std::string line = utf8Of(text, units);
    const CTextPlacement place = placeText(cr, line, *layout, liveOf<CGpStringFormat>(format), liveFont->fEmPixels);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    *bounds = RectF(layout->X, layout->Y, static_cast<REAL>(place.fWidth), static_cast<REAL>(place.fHeight));
    // The whole text counts as fitted, in UTF-16 units, so a surrogate pair adds two.
    if (codepointsFitted != nullptr)
        *codepointsFitted = units;
    if (linesFilled != nullptr)
        *linesFilled = units > 0 ? 1 : 0;
    return Ok;
}
