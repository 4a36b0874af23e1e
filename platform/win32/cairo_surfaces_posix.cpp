// The cairo surfaces and contexts the stand-in keeps over the pixels it draws into: making a
// surface and a context for every drawing call cost more than most drawings do. A surface
// wraps the pixels without owning them, so one kept after its pixels went is never touched
// again unless new pixels of the same place and layout come, which it then serves.
#include <array>

#include "platform/win32/cairo_canvas_posix.h"

namespace platform::standin
{
namespace
{

constexpr std::size_t kKeptTargets = 8;

struct CKeptCairo
{
    std::uint32_t* pBits = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    int nStride = 0;
    cairo_format_t eFormat = CAIRO_FORMAT_INVALID;
    cairo_surface_t* pSurface = nullptr;
    cairo_t* pCairo = nullptr;
    bool bInUse = false;

    bool holds(const CPixelTarget& target, cairo_format_t format) const
    {
        return pSurface != nullptr && pBits == target.pBits && nWidth == target.nWidth && nHeight == target.nHeight &&
               nStride == target.nStride && eFormat == format;
    }
};

std::array<CKeptCairo, kKeptTargets> g_kept;
std::size_t g_nNextEviction = 0;

// The kept entry of the pixels, made (in the place of one not in use) when there is none;
// null when every entry is in use.
CKeptCairo* keptFor(const CPixelTarget& target, cairo_format_t format)
{
    for (CKeptCairo& kept : g_kept)
        if (kept.holds(target, format))
            return &kept;
    for (std::size_t tried = 0; tried < kKeptTargets; ++tried)
    {
        CKeptCairo& kept = g_kept[g_nNextEviction];
        g_nNextEviction = (g_nNextEviction + 1) % kKeptTargets;
        if (kept.bInUse)
            continue;
        if (kept.pCairo != nullptr)
            cairo_destroy(kept.pCairo);
        if (kept.pSurface != nullptr)
            cairo_surface_destroy(kept.pSurface);
        kept = {target.pBits, target.nWidth, target.nHeight, target.nStride, format};
        kept.pSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.pBits), format,
                                                            target.nWidth, target.nHeight, target.nStride * 4);
        kept.pCairo = cairo_create(kept.pSurface);
        return &kept;
    }
    return nullptr;
}

}  // namespace

cairo_t* acquireCairo(const CPixelTarget& target, cairo_format_t format)
{
    CKeptCairo* kept = keptFor(target, format);
    if (kept == nullptr || kept->bInUse)
        return nullptr;
    kept->bInUse = true;
    // The pixels may have been written outside cairo since.
    cairo_surface_mark_dirty(kept->pSurface);
    cairo_save(kept->pCairo);
    cairo_new_path(kept->pCairo);
    return kept->pCairo;
}

void releaseCairo(cairo_t* cr)
{
    for (CKeptCairo& kept : g_kept)
    {
        if (kept.pCairo != cr || !kept.bInUse)
            continue;
        cairo_new_path(cr);
        cairo_restore(cr);
        cairo_surface_flush(kept.pSurface);
        kept.bInUse = false;
        return;
    }
}

cairo_surface_t* surfaceOver(const CPixelTarget& target, cairo_format_t format)
{
    CKeptCairo* kept = keptFor(target, format);
    if (kept == nullptr)
        return nullptr;
    cairo_surface_mark_dirty(kept->pSurface);
    return kept->pSurface;
}

}  // namespace platform::standin
