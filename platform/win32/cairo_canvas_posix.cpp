/*
 * Opens a cairo context over a pixel target, either the kept one or one made for this canvas
 * alone, limits it to the clip and gives it back or destroys it at the end. For text, a UTF-16
 * family name is converted to UTF-8 and matched by fontconfig, which also yields a verdict on
 * whether the match is genuine; selectFace uses the matched family, familyInstalled only the
 * verdict. The extra font directory and the list of fallback families are set up once, at the
 * first match, and serve the later ones.
 */
#include "platform/win32/cairo_canvas_posix.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform::standin
{
namespace
{

// Wine's own fonts (Debian's fonts-wine) are outside fontconfig's usual
// directories.
constexpr const char* kWineFontDirectory = "/usr/share/wine/fonts";

// The static's initialiser runs once per process, so later calls cost only a check. The result of
// adding the directory is ignored: without it, matching goes on with the fonts fontconfig already
// has.
void addWineFonts()
{
    static const bool s_bAdded = [] {
        FcInit();
        FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(kWineFontDirectory));
        return true;
    }();
    (void)s_bAdded;
}

std::string lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a UTF-8 name can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The families fontconfig tries for a name after its substitutions, lower case.
std::vector<std::string> substitutedFamilies(const std::string& name)
{
    std::vector<std::string> families;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr)
        return families;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // The string belongs to the pattern, so each one is copied into the list before the pattern is
    // destroyed.
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        families.push_back(lower(reinterpret_cast<const char*>(value)));
    FcPatternDestroy(pattern);
    return families;
}

// The family fontconfig picks for the name, with whether it is the name itself
// or one of its aliases (Arial: Liberation Sans) rather than the fallback every
// unknown name gets.
std::string matchFamily(const std::string& name, bool& exact)
{
    addWineFonts();
    // The first family of the made-up name is the name itself. Dropping it leaves just the
    // families that fontconfig's configuration appends to a name it has no rule for.
    static const std::vector<std::string> s_fallbacks = [] {
        std::vector<std::string> list = substitutedFamilies("no-such-family-at-all");
        if (!list.empty())
            list.erase(list.begin());
        return list;
    }();
    exact = false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr)
        return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // FcFontMatch answers with the nearest font even for an unknown name, so a match alone does
    // not show that the family is installed; the tests below decide that.
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family;
    FcChar8* value = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = reinterpret_cast<const char*>(value);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    const std::string matched = lower(family);
    if (matched == lower(name))
    {
        exact = true;
        return family;
    }
    // An alias counts when the matched family is among the name's substitutes but not among the
    // general fallbacks. Arial matched to Liberation Sans is exact only if Liberation Sans is
    // absent from s_fallbacks.
    for (const std::string& candidate : substitutedFamilies(name))
    {
        const bool fallback = std::find(s_fallbacks.begin(), s_fallbacks.end(), candidate) != s_fallbacks.end();
        if (!fallback && candidate == matched)
            exact = true;
    }
    return family;
}

}  // namespace

CCairoCanvas::CCairoCanvas(const CPixelTarget& target, const CClip& clip, cairo_format_t format)
{
    // With such a target both pointers stay null and the destructor has nothing to do, so users of
    // cr() must allow for null.
    if (target.pBits == nullptr || target.nWidth <= 0 || target.nHeight <= 0 || target.nStride <= 0)
        return;
    m_pCairo = acquireCairo(target, format);
    m_bKept = m_pCairo != nullptr;
    if (!m_bKept)
    {
        // Reached when the kept context is busy, as with a second canvas on the same pixels while
        // the first lives. The stride counts 32-bit pixels and cairo wants bytes, hence the factor
        // 4.
        m_pSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pBits), format,
                                                         target.nWidth, target.nHeight, target.nStride * 4);
        m_pCairo = cairo_create(m_pSurface);
    }
    if (clip.bLimited)
    {
        // The rectangles form one path, and the winding rule keeps areas where they overlap inside
        // the clip. A limited clip without rectangles leaves an empty path, which clips everything
        // away.
        for (const RECT& r : clip.rects)
            cairo_rectangle(m_pCairo, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_set_fill_rule(m_pCairo, CAIRO_FILL_RULE_WINDING);
        cairo_clip(m_pCairo);
    }
}

CCairoCanvas::~CCairoCanvas()
{
    if (m_bKept)
    {
        // The kept context belongs to the cache. Releasing it also restores the state saved when
        // it was acquired, which removes this canvas's clip.
        releaseCairo(m_pCairo);
        return;
    }
    if (m_pCairo != nullptr)
        cairo_destroy(m_pCairo);
    if (m_pSurface != nullptr)
    {
        // The flush completes cairo's pending drawing, so that code reading the pixels directly
        // sees it.
        cairo_surface_flush(m_pSurface);
        cairo_surface_destroy(m_pSurface);
    }
}

std::string utf8Of(const char16_t* text, int length)
{
    std::string out;
    if (text == nullptr || length == 0)
        return out;
    // The first call only measures. A length of -1 means terminated text and counts the
    // terminator: "Ab" measures 3 bytes, and the last one is dropped below to leave 2.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return out;
    out.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back();  // the terminator
    return out;
}

bool familyInstalled(const std::u16string& family)
{
    bool exact = false;
    matchFamily(utf8Of(family.c_str(), static_cast<int>(family.size())), exact);
    return exact;
}

std::string selectFace(cairo_t* cr, const CFaceRequest& face)
{
    bool exact = false;
    const std::string family = matchFamily(utf8Of(face.family.c_str(), static_cast<int>(face.family.size())), exact);
    cairo_select_font_face(cr, family.c_str(), face.bItalic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           face.bBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The size is that of the em square in the context's units, not the height of a text line.
    cairo_set_font_size(cr, face.fEmPixels);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, face.bAntialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    // Cairo copies the options when they are set, so they can be destroyed at once.
    cairo_font_options_destroy(options);
    return family;
}

}  // namespace platform::standin
