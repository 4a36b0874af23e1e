#pragma once
// Cairo drawing into the stand-in's pixels: a canvas over a pixel target
// limited to its clip, and the text faces both the GDI and the GDI+ text calls
// use (fontconfig finds the family; Wine's fonts, Tahoma among them, are added
// to its search when present). Callers hold the stand-in's lock.

#include <cairo.h>

#include <string>

#include "platform/win32/standin_core_posix.h"

namespace platform::standin
{

// A context over the target's pixels kept for the next canvas on them (cairo_surfaces_posix.cpp),
// its state saved: null when the pixels' kept context is in use. releaseCairo restores the
// state and gives it back.
cairo_t* acquireCairo(const CPixelTarget& target, cairo_format_t format);
void releaseCairo(cairo_t* cr);
// A kept surface over the pixels, to read them as a source during one drawing call.
cairo_surface_t* surfaceOver(const CPixelTarget& target, cairo_format_t format);

// Drawing onto the target's pixels inside its clip through the pixels' kept context (a context
// of its own while that one is in use).
class CCairoCanvas
{
public:
    // format: CAIRO_FORMAT_RGB24 for device contexts, CAIRO_FORMAT_ARGB32 for
    // premultiplied bitmaps.
    CCairoCanvas(const CPixelTarget& target, const CClip& clip, cairo_format_t format);
    ~CCairoCanvas();
    CCairoCanvas(const CCairoCanvas&) = delete;
    CCairoCanvas& operator=(const CCairoCanvas&) = delete;

    // Null when the target has no pixels.
    cairo_t* cr() const { return m_pCairo; }

private:
    cairo_surface_t* m_pSurface = nullptr;  // only when not kept
    cairo_t* m_pCairo = nullptr;
    bool m_bKept = false;
};

struct CFaceRequest
{
    std::u16string family;
    double fEmPixels = 12.0;
    bool bBold = false;
    bool bItalic = false;
    bool bAntialias = true;
};

// Selects the face on the canvas; answers the family fontconfig matched.
std::string selectFace(cairo_t* cr, const CFaceRequest& face);
// Whether fontconfig knows the family itself or an alias of it (Arial:
// Liberation Sans).
bool familyInstalled(const std::u16string& family);
std::string utf8Of(const char16_t* text, int length);

}  // namespace platform::standin
