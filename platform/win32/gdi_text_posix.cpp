// Stand-in of the GDI text calls: one line in the context's selected font,
// colour and background mode, drawn with cairo into the context's pixels and
// clipped to its clip.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H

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

// A line's vertical metrics as GDI reports them: ascent and descent in whole pixels.
struct CLineMetrics
{
    double fAscent;
    double fHeight;
};

// The selected face's ascent and descent per pixel of em as GDI takes them: from the OS/2
// table's Windows metrics, else from the face's unhinted ones at its size em (hinted ones are
// whole pixels).
void emMetrics(cairo_t* cr, double em, double& ascent, double& descent)
{
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (FT_Face face = cairo_ft_scaled_font_lock_face(font))
    {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const bool known = os2 != nullptr && face->units_per_EM > 0 && os2->usWinAscent + os2->usWinDescent > 0;
        if (known)
        {
            ascent = double(os2->usWinAscent) / face->units_per_EM;
            descent = double(os2->usWinDescent) / face->units_per_EM;
        }
        cairo_ft_scaled_font_unlock_face(font);
        if (known)
            return;
    }
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_font_options_t* unhinted = cairo_font_options_copy(options);
    cairo_font_options_set_hint_metrics(unhinted, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, unhinted);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(unhinted);
    cairo_font_options_destroy(options);
    ascent = extents.ascent / em;
    descent = extents.descent / em;
}

// Selects the font and answers its line metrics. A negative height is the em size, a positive
// one the cell (ascent + descent), which gives the em in whole pixels, as GDI rasterises.
CLineMetrics selectLogicalFont(cairo_t* cr, const LOGFONTW& font)
{
    CFaceRequest face{font.lfFaceName, 1.0, font.lfWeight >= FW_BOLD, font.lfItalic != 0,
                      font.lfQuality != NONANTIALIASED_QUALITY};
    if (font.lfHeight < 0)
        face.fEmPixels = -font.lfHeight;
    selectFace(cr, face);
    double ascent = 1.0;
    double descent = 0.0;
    emMetrics(cr, face.fEmPixels, ascent, descent);
    double em = face.fEmPixels;
    if (font.lfHeight >= 0)
    {
        const double cell = font.lfHeight > 0 ? font.lfHeight : kDefaultCellPixels;
        em = std::max(std::round(cell / std::max(ascent + descent, 0.1)), 1.0);
        cairo_set_font_size(cr, em);
    }
    const double wholeAscent = std::round(ascent * em);
    return {wholeAscent, wholeAscent + std::round(descent * em)};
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
    noteDrawing(context, clip, *rect);  // the text is clipped to the rectangle below
    const CLineMetrics font = selectLogicalFont(cr, state.logFont);
    const std::string line = utf8Of(text, lengthOf(text, length));
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    const double width = rect->right - rect->left;
    const double height = rect->bottom - rect->top;
    double x = rect->left;
    if ((format & DT_CENTER) != 0)
        x += std::floor((width - extents.x_advance) / 2);
    else if ((format & DT_RIGHT) != 0)
        x += width - extents.x_advance;
    double top = rect->top;
    if ((format & DT_VCENTER) != 0)
        top += std::floor((height - font.fHeight) / 2);
    cairo_rectangle(cr, rect->left, rect->top, width, height);
    cairo_clip(cr);
    if (state.nBackMode == OPAQUE)
    {
        setColour(cr, state.backColour);
        cairo_rectangle(cr, x, top, extents.x_advance, font.fHeight);
        cairo_fill(cr);
    }
    setColour(cr, state.textColour);
    cairo_move_to(cr, x, top + font.fAscent);
    cairo_show_text(cr, line.c_str());
    return static_cast<int>(font.fHeight);
}

BOOL GetTextExtentPoint32W(HDC context, LPCWSTR text, int length, SIZE* size)
{
    CStandInLock lock(standinLock());
    CTextState state;
    if (text == nullptr || size == nullptr || length < 0 || !contextText(context, state))
        return FALSE;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    const CLineMetrics font = selectLogicalFont(cr, state.logFont);
    const std::string line = utf8Of(text, length);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    size->cx = static_cast<LONG>(std::ceil(extents.x_advance));
    size->cy = static_cast<LONG>(font.fHeight);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return TRUE;
}
