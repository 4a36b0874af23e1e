/*
 * Decodes a PNG resource once and paints it through GDI+. Both draw methods end in blit, which
 * picks one of two pixel copies: premultiplied for blending, opaque for ignoring alpha. Each copy
 * is built on first use and kept, so later draws skip the conversion.
 */
#include "platform/vstgui/CBitmap.h"

#include "platform/vstgui/CDrawContext.h"
#include "platform/win32/gdiplus_api.h"
#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <cstdint>

CBitmap::CBitmap(const CResourceDescription& description) : m_nResourceId(description.id)
{
    const HMODULE module = platform::moduleInstance();
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(ULONG_PTR(m_nResourceId)), WIDE_TEXT("PNG"));
    if (found == nullptr)
        return;
    const HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr)
        return;
    const DWORD size = SizeofResource(module, found);
    const void* bytes = LockResource(loaded);
    if (bytes != nullptr)
        m_image.decode(static_cast<const uint8_t*>(bytes), size);
    FreeResource(loaded);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    blit(context, rect, offset, !m_bNoAlpha);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    blit(context, rect, offset, true);
}

// The PNG's alpha is straight; GDI+ blends premultiplied pixels without converting them.
const uint32_t* CBitmap::premultiplied()
{
    if (m_vPremultiplied.empty())
    {
        const size_t count = size_t(getWidth()) * size_t(getHeight());
        m_vPremultiplied.resize(count);
        const uint8_t* rgba = m_image.pixels();
        for (size_t i = 0; i < count; ++i, rgba += 4)
        {
            const uint32_t alpha = rgba[3];
            // Adding 127 rounds to nearest: channel 200 at alpha 127 gives 25527 / 255 = 100,
            // where plain division would give 99. The result never exceeds alpha, as premultiplied
            // pixels require.
            const auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
            // The source bytes run red, green, blue, alpha; the packed value has alpha on top and
            // blue lowest.
            m_vPremultiplied[i] = (alpha << 24) | (scale(rgba[0]) << 16) | (scale(rgba[1]) << 8) | scale(rgba[2]);
        }
    }
    return m_vPremultiplied.data();
}

const uint32_t* CBitmap::opaque()
{
    // With alpha forced to 255, straight and premultiplied colours are equal, so blit can use the
    // same pixel format for both copies.
    if (m_vOpaque.empty())
    {
        const size_t count = size_t(getWidth()) * size_t(getHeight());
        m_vOpaque.resize(count);
        const uint8_t* rgba = m_image.pixels();
        for (size_t i = 0; i < count; ++i, rgba += 4)
            m_vOpaque[i] = 0xFF000000u | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
    }
    return m_vOpaque.data();
}

void CBitmap::blit(CDrawContext* context, const CRect& rect, const CPoint& offset, bool blend)
{
    if (context == nullptr || context->getGraphics() == nullptr || !isLoaded())
        return;
    if (offset.h < 0 || offset.v < 0)
        return;
    CRect target = rect;
    target.normalize();
    // Clips without scaling: a bitmap 100 wide with offset 30 and a target 80 wide draws 70
    // columns.
    const CCoord width = std::min(target.getWidth(), getWidth() - offset.h);
    const CCoord height = std::min(target.getHeight(), getHeight() - offset.v);
    if (width <= 0 || height <= 0)
        return;
    const uint32_t* pixels = blend ? premultiplied() : opaque();
    GpBitmap* bitmap = nullptr;
    // GDI+ keeps using the caller's pixel memory instead of copying it, so the cached vector must
    // stay unchanged until the bitmap is disposed of.
    if (GdipCreateBitmapFromScan0(getWidth(), getHeight(), getWidth() * 4, PixelFormat32bppPARGB,
                                  reinterpret_cast<BYTE*>(const_cast<uint32_t*>(pixels)), &bitmap) != Ok)
        return;
    // The context's offset moves only the destination; the source position stays in bitmap
    // coordinates.
    const CPoint& shift = context->getOffset();
    GdipDrawImageRectRectI(context->getGraphics(), bitmap, target.left + shift.h, target.top + shift.v, width, height,
                           offset.h, offset.v, width, height, UnitPixel, nullptr, nullptr, nullptr);
    GdipDisposeImage(bitmap);
}
