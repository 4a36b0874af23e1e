// Stand-in of the GDI text calls: one line in the context's selected font,
// colour and background mode, drawn with cairo into the context's pixels and
// clipped to its clip.
#include <cmath>

#include "platform/win32/cairo_canvas_posix.h"

namespace platform::standin
{
namespace
{

constexpr double kDefaultCellPixels = 16.0;

double channel(BYTE value)
{
    return value / 255.0;
}

void setColour(cairo_t* cr, COLORREF colour)
{
    cairo_set_source_rgb(cr, channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

// A negative height is the em size, a positive one the cell (ascent + descent).
void selectLogicalFont(cairo_t* cr, const LOGFONTW& font)
{
    CFaceRequest face{font.lfFaceName, 1.0, font.lfWeight >= FW_BOLD, font.lfItalic != 0,
                      font.lfQuality != NONANTIALIASED_QUALITY};
    if (font.lfHeight < 0)
    {
        face.fEmPixels = -font.lfHeight;
        selectFace(cr, face);
        return;
    }
    // Selected at one pixel per em first, to learn how tall the face's cell is at that size. With
    // ascent + descent of 1.25 and lfHeight 20 the em size becomes 20 / 1.25 = 16. The lower bound
    // of 0.1 keeps a face without metrics from dividing by zero.
    selectFace(cr, face);
    cairo_font_extents_t unit;
    cairo_font_extents(cr, &unit);
    const double cell = font.lfHeight > 0 ? font.lfHeight : kDefaultCellPixels;
    cairo_set_font_size(cr, cell / std::max(unit.ascent + unit.descent, 0.1));
}

int lengthOf(LPCWSTR text, int length)
{
    if (length >= 0)
        return length;
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

}  // namespace
}  // namespace platform::standin

using namespace platform::standin;

int DrawTextW(HDC context, LPCWSTR text, int length, RECT* rect, UINT format)
{
    CStandInLock lock(standinLock());
    CPixelTarget target;
    CClip clip;
    CTextState state;
    if (text == nullptr || rect == nullptr || !contextTarget(context, target, clip) || !contextText(context, state))
    {
        return 0;
    }
    CCairoCanvas canvas(target, clip, CAIRO_FORMAT_RGB24);
    cairo_t* cr = canvas.cr();
    if (cr == nullptr)
        return 0;
    selectLogicalFont(cr, state.logFont);
    const std::string line = utf8Of(text, lengthOf(text, length));
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    const double width = rect->right - rect->left;
    const double height = rect->bottom - rect->top;
    double x = rect->left;
    // DT_CENTER wins over DT_RIGHT. Rounding down keeps the start on a whole pixel: a width of 100
    // and an advance of 33 shift the text by 33, not 33.5.
    if ((format & DT_CENTER) != 0)
        x += std::floor((width - extents.x_advance) / 2);
    else if ((format & DT_RIGHT) != 0)
        x += width - extents.x_advance;
    double top = rect->top;
    if ((format & DT_VCENTER) != 0)
        top += std::floor((height - (font.ascent + font.descent)) / 2);
    // Stays in force for the background and the text, so a long line is cut at the rectangle.
    cairo_rectangle(cr, rect->left, rect->top, width, height);
    cairo_clip(cr);
    if (state.nBackMode == OPAQUE)
    {
        setColour(cr, state.backColour);
        // Only the text's own box is filled, not the whole rectangle.
        cairo_rectangle(cr, x, top, extents.x_advance, font.ascent + font.descent);
        cairo_fill(cr);
    }
    setColour(cr, state.textColour);
    // cairo places text by its baseline, which lies the ascent below the top.
    cairo_move_to(cr, x, std::round(top + font.ascent));
    cairo_show_text(cr, line.c_str());
    return static_cast<int>(std::ceil(font.ascent + font.descent));
}

BOOL GetTextExtentPoint32W(HDC context, LPCWSTR text, int length, SIZE* size)
{
    CStandInLock lock(standinLock());
    CTextState state;
    // A negative length fails here, whereas DrawTextW takes it as zero-terminated text.
    if (text == nullptr || size == nullptr || length < 0 || !contextText(context, state))
        return FALSE;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectLogicalFont(cr, state.logFont);
    const std::string line = utf8Of(text, length);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    size->cx = static_cast<LONG>(std::ceil(extents.x_advance));
    size->cy = static_cast<LONG>(std::ceil(font.ascent + font.descent));
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return TRUE;
}
