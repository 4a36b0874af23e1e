// Stand-in of the GDI+ flat API's objects: start and shutdown, solid brushes,
// pens, bitmaps with their locks and pixel formats, font families, fonts and
// string formats.
#include <algorithm>
#include <new>

#include "platform/win32/cairo_canvas_posix.h"
#include "platform/win32/gdiplus_objects_posix.h"

namespace platform::standin
{
namespace
{

bool g_bStarted = false;

// Scales the colour channels by alpha, rounding to nearest through the added 127. For 0x80FF0000
// red becomes (255 * 128 + 127) / 255 = 128, giving 0x80800000. Alpha 0 clears the colour
// altogether.
std::uint32_t premultiplied(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255)
        return argb;
    auto scale = [&](int shift) { return ((((argb >> shift) & 0xFF) * alpha + 127) / 255) << shift; };
    return (alpha << 24) | scale(16) | scale(8) | scale(0);
}

// Divides the alpha out again, rounding to nearest: 0x80800000 gives red (128 * 255 + 64) / 128 =
// 255, so 0x80FF0000 comes back.
std::uint32_t straight(std::uint32_t pargb)
{
    const std::uint32_t alpha = pargb >> 24;
    if (alpha == 255)
        return pargb;
    // Avoids dividing by zero; a fully transparent pixel has no colour left to recover.
    if (alpha == 0)
        return 0;
    auto scale = [&](int shift) {
        // The cap is for pixels given as premultiplied with a channel above their alpha. Channel
        // 200 at alpha 100 would give 510, which would spill into the next channel.
        return std::min<std::uint32_t>(255, (((pargb >> shift) & 0xFF) * 255 + alpha / 2) / alpha) << shift;
    };
    return (alpha << 24) | scale(16) | scale(8) | scale(0);
}

bool supportedFormat(PixelFormat format)
{
    return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB || format == PixelFormat32bppRGB;
}

// A pixel of the bitmap's store as the format shows it, and back.
std::uint32_t toFormat(std::uint32_t stored, PixelFormat format)
{
    if (format == PixelFormat32bppARGB)
        return straight(stored);
    // Only the alpha is replaced, so a translucent pixel shows as if laid over black: 0x80800000
    // reads as 0xFF800000.
    if (format == PixelFormat32bppRGB)
        return stored | 0xFF000000u;
    return stored;
}

std::uint32_t fromFormat(std::uint32_t given, PixelFormat format, PixelFormat bitmapFormat)
{
    // If either side has no alpha the pixel becomes opaque and its colour is kept unscaled:
    // 0x80FF0000 written to a 32bppRGB bitmap is stored as 0xFFFF0000.
    if (bitmapFormat == PixelFormat32bppRGB || format == PixelFormat32bppRGB)
        return given | 0xFF000000u;
    return format == PixelFormat32bppARGB ? premultiplied(given) : given;
}

// Common end of the delete calls, which pass the result of liveOf. A dead or foreign handle
// arrives as null and is refused, so deleting twice returns InvalidParameter. Expects the lock to
// be held.
template <class T>
GpStatus removeGp(T* object)
{
    if (object == nullptr)
        return InvalidParameter;
    liveGp<T>().erase(object);
    delete object;
    return Ok;
}

}  // namespace

// Takes no lock itself; the create calls ask while holding it.
bool gdiplusStarted()
{
    return g_bStarted;
}

// Objects count until their own delete call, also after GdiplusShutdown, which makes the sum
// usable for finding leaks.
int liveGdiplusObjectCount()
{
    CStandInLock lock(standinLock());
    return static_cast<int>(liveGp<CGpGraphics>().size() + liveGp<CGpSolidFill>().size() + liveGp<CGpPen>().size() +
                            liveGp<CGpBitmap>().size() + liveGp<CGpFontFamily>().size() + liveGp<CGpFont>().size() +
                            liveGp<CGpStringFormat>().size());
}

}  // namespace platform::standin

using namespace platform::standin;

GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    // Accepts version 1 only and no output structure, so there are no notification hooks to hand
    // back.
    if (token == nullptr || input == nullptr || input->GdiplusVersion != 1 || output != nullptr)
        return InvalidParameter;
    CStandInLock lock(standinLock());
    g_bStarted = true;
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token)
{
    CStandInLock lock(standinLock());
    // Tokens other than the one given by GdiplusStartup are ignored. Live objects are not freed;
    // the delete calls work without a started GDI+, so they can still follow.
    if (token == 1)
        g_bStarted = false;
}

GpStatus GdipCreateSolidFill(ARGB colour, GpSolidFill** brush)
{
    CStandInLock lock(standinLock());
    if (brush == nullptr)
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    auto* fill = addGp(new (std::nothrow) CGpSolidFill);
    if (fill == nullptr)
        return OutOfMemory;
    fill->nColour = colour;
    *brush = fill;
    return Ok;
}

GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB colour)
{
    CStandInLock lock(standinLock());
    CGpSolidFill* fill = liveOf<CGpSolidFill>(brush);
    if (fill == nullptr)
        return InvalidParameter;
    fill->nColour = colour;
    return Ok;
}

GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* colour)
{
    CStandInLock lock(standinLock());
    CGpSolidFill* fill = liveOf<CGpSolidFill>(brush);
    if (fill == nullptr || colour == nullptr)
        return InvalidParameter;
    *colour = fill->nColour;
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush)
{
    CStandInLock lock(standinLock());
    // Solid fills are the one kind of brush looked up here, so another handle is refused as not
    // live.
    return removeGp(liveOf<CGpSolidFill>(brush));
}

GpStatus GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen)
{
    CStandInLock lock(standinLock());
    // The unit is checked but not stored: setPen takes the width in pixels for both.
    if (pen == nullptr || (unit != UnitPixel && unit != UnitWorld))
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    auto* made = addGp(new (std::nothrow) CGpPen);
    if (made == nullptr)
        return OutOfMemory;
    made->nColour = colour;
    // Stored as given, also zero or less; setPen widens anything below one pixel when drawing.
    made->fWidth = width;
    *pen = made;
    return Ok;
}

GpStatus GdipSetPenColor(GpPen* pen, ARGB colour)
{
    CStandInLock lock(standinLock());
    CGpPen* live = liveOf<CGpPen>(pen);
    if (live == nullptr)
        return InvalidParameter;
    live->nColour = colour;
    return Ok;
}

GpStatus GdipSetPenWidth(GpPen* pen, REAL width)
{
    CStandInLock lock(standinLock());
    CGpPen* live = liveOf<CGpPen>(pen);
    if (live == nullptr)
        return InvalidParameter;
    live->fWidth = width;
    return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style)
{
    CStandInLock lock(standinLock());
    CGpPen* live = liveOf<CGpPen>(pen);
    if (live == nullptr || style < DashStyleSolid || style > DashStyleDashDotDot)
        return InvalidParameter;
    live->eDash = style;
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen)
{
    CStandInLock lock(standinLock());
    return removeGp(liveOf<CGpPen>(pen));
}

GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap)
{
    CStandInLock lock(standinLock());
    // The stride only matters with caller pixels. It must be a multiple of 4, since rows are read
    // as 32-bit values, and at least width * 4 either way: 40 or -40 for a width of 10.
    if (bitmap == nullptr || width <= 0 || height <= 0 || !supportedFormat(format) ||
        (scan0 != nullptr && (stride == 0 || stride % 4 != 0 || (stride > 0 ? stride : -stride) < width * 4)))
    {
        return InvalidParameter;
    }
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    auto* made = new (std::nothrow) CGpBitmap;
    if (made == nullptr)
        return OutOfMemory;
    made->nWidth = width;
    made->nHeight = height;
    made->eFormat = format;
    // A new bitmap is opaque black without an alpha channel and fully transparent with one.
    made->pixels.assign(static_cast<std::size_t>(width) * height, format == PixelFormat32bppRGB ? 0xFF000000u : 0u);
    if (scan0 != nullptr)
    {
        for (int y = 0; y < height; ++y)
        {
            // A negative stride steps backwards through memory, so scan0 is the address of the top
            // row in either direction.
            const auto* row = reinterpret_cast<const std::uint32_t*>(scan0 + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < width; ++x)
                made->pixels[std::size_t(y) * width + x] = fromFormat(row[x], format, format);
        }
    }
    *bitmap = addGp(made);
    return Ok;
}

GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    CStandInLock lock(standinLock());
    CGpBitmap* live = liveOf<CGpBitmap>(bitmap);
    if (live == nullptr || data == nullptr || !supportedFormat(format))
        return InvalidParameter;
    // One lock at a time, because the bitmap has room for a single rectangle, set of flags and
    // buffer.
    if (live->bLocked)
        return WrongState;
    const GpRect area = rect != nullptr ? *rect : GpRect(0, 0, live->nWidth, live->nHeight);
    // An area that is empty or reaches past the bitmap is refused, not cut to fit.
    if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 || area.X + area.Width > live->nWidth ||
        area.Y + area.Height > live->nHeight)
    {
        return InvalidParameter;
    }
    const bool userBuffer = (flags & ImageLockModeUserInputBuf) != 0;
    // The caller's buffer must hold full rows; the comparison also refuses negative strides.
    if (userBuffer && (data->Scan0 == nullptr || data->Stride < area.Width * 4))
        return InvalidParameter;
    if (!userBuffer)
    {
        // Starts as zeros. With a write lock that doesn't also read, pixels the caller leaves
        // alone go back as zeros, so the whole area has to be written.
        live->lockBuffer.assign(static_cast<std::size_t>(area.Width) * area.Height, 0);
        data->Scan0 = live->lockBuffer.data();
        data->Stride = area.Width * 4;
    }
    data->Width = static_cast<UINT>(area.Width);
    data->Height = static_cast<UINT>(area.Height);
    data->PixelFormat = format;
    data->Reserved = 0;
    // Without the read flag a caller's buffer keeps its contents.
    if ((flags & ImageLockModeRead) != 0)
    {
        for (int y = 0; y < area.Height; ++y)
        {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(data->Scan0) + std::ptrdiff_t(y) * data->Stride);
            // The store is indexed over the full bitmap width: with 100 columns and an area at
            // (10, 5) the first pixel is 5 * 100 + 10 = 510.
            for (int x = 0; x < area.Width; ++x)
                row[x] = toFormat(live->pixels[std::size_t(area.Y + y) * live->nWidth + area.X + x], format);
        }
    }
    // Kept for GdipBitmapUnlockBits, which takes the area and flags from here and not from the
    // caller's data.
    live->bLocked = true;
    live->lockRect = area;
    live->nLockFlags = flags;
    return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data)
{
    CStandInLock lock(standinLock());
    CGpBitmap* live = liveOf<CGpBitmap>(bitmap);
    if (live == nullptr || data == nullptr)
        return InvalidParameter;
    if (!live->bLocked)
        return WrongState;
    const GpRect area = live->lockRect;
    // Changes made under a read-only lock are dropped.
    if ((live->nLockFlags & ImageLockModeWrite) != 0)
    {
        for (int y = 0; y < area.Height; ++y)
        {
            // Address, stride and format do come from data, so the caller must pass what
            // GdipBitmapLockBits filled in.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const BYTE*>(data->Scan0) +
                                                                     std::ptrdiff_t(y) * data->Stride);
            for (int x = 0; x < area.Width; ++x)
                live->pixels[std::size_t(area.Y + y) * live->nWidth + area.X + x] =
                    fromFormat(row[x], data->PixelFormat, live->eFormat);
        }
    }
    live->bLocked = false;
    // Ends the life of the buffer that Scan0 pointed to, unless the caller supplied its own.
    live->lockBuffer.clear();
    live->lockBuffer.shrink_to_fit();
    return Ok;
}

// Returns straight alpha whatever the bitmap's format. Faint pixels lose precision in the store:
// 0x01C80000 is kept as 0x01010000 and reads back as 0x01FF0000.
GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* colour)
{
    CStandInLock lock(standinLock());
    CGpBitmap* live = liveOf<CGpBitmap>(bitmap);
    if (live == nullptr || colour == nullptr || x < 0 || y < 0 || x >= live->nWidth || y >= live->nHeight)
    {
        return InvalidParameter;
    }
    *colour = straight(live->pixels[std::size_t(y) * live->nWidth + x]);
    return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width)
{
    CStandInLock lock(standinLock());
    CGpBitmap* live = liveOf<CGpBitmap>(image);
    if (live == nullptr || width == nullptr)
        return InvalidParameter;
    *width = static_cast<UINT>(live->nWidth);
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height)
{
    CStandInLock lock(standinLock());
    CGpBitmap* live = liveOf<CGpBitmap>(image);
    if (live == nullptr || height == nullptr)
        return InvalidParameter;
    *height = static_cast<UINT>(live->nHeight);
    return Ok;
}

GpStatus GdipDisposeImage(GpImage* image)
{
    CStandInLock lock(standinLock());
    CGpBitmap* live = liveOf<CGpBitmap>(image);
    if (live == nullptr)
        return InvalidParameter;
    // Graphics made on this bitmap hold a bare pointer to it, which must be cleared before the
    // delete below frees the pixels. They stay registered and still need GdipDeleteGraphics.
    for (const CGpGraphics* graphics : liveGp<CGpGraphics>())
    {
        if (graphics->pImage == live)
            const_cast<CGpGraphics*>(graphics)->pImage = nullptr;  // draws nothing from now on
    }
    return removeGp(live);
}

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* /*collection*/, GpFontFamily** family)
{
    CStandInLock lock(standinLock());
    if (name == nullptr || family == nullptr)
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    *family = nullptr;
    // A missing font is an ordinary result: the output is already null by now, and the status lets
    // the caller try another name.
    if (!familyInstalled(name))
        return FontFamilyNotFound;
    auto* made = addGp(new (std::nothrow) CGpFontFamily);
    if (made == nullptr)
        return OutOfMemory;
    made->name = name;
    *family = made;
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family)
{
    CStandInLock lock(standinLock());
    return removeGp(liveOf<CGpFontFamily>(family));
}

GpStatus GdipCreateFont(const GpFontFamily* family, REAL size, INT style, Unit unit, GpFont** font)
{
    CStandInLock lock(standinLock());
    const CGpFontFamily* live = liveOf<CGpFontFamily>(family);
    if (live == nullptr || font == nullptr || size <= 0 ||
        (unit != UnitPixel && unit != UnitWorld && unit != UnitPoint))
    {
        return InvalidParameter;
    }
    auto* made = addGp(new (std::nothrow) CGpFont);
    if (made == nullptr)
        return OutOfMemory;
    // The font takes the family's name and keeps no link to the family object.
    made->family = live->name;
    // Points are turned into pixels at 96 per inch, so 12 points give 16 pixels; the other units
    // are taken as pixels already.
    made->fEmPixels = unit == UnitPoint ? size * 96.0f / 72.0f : size;
    made->nStyle = style;
    *font = made;
    return Ok;
}

GpStatus GdipDeleteFont(GpFont* font)
{
    CStandInLock lock(standinLock());
    return removeGp(liveOf<CGpFont>(font));
}

GpStatus GdipCreateStringFormat(INT flags, LANGID /*language*/, GpStringFormat** format)
{
    CStandInLock lock(standinLock());
    if (format == nullptr)
        return InvalidParameter;
    if (!gdiplusStarted())
        return GdiplusNotInitialized;
    auto* made = addGp(new (std::nothrow) CGpStringFormat);
    if (made == nullptr)
        return OutOfMemory;
    made->nFlags = flags;
    *format = made;
    return Ok;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align)
{
    CStandInLock lock(standinLock());
    CGpStringFormat* live = liveOf<CGpStringFormat>(format);
    if (live == nullptr || align < StringAlignmentNear || align > StringAlignmentFar)
        return InvalidParameter;
    live->eAlign = align;
    return Ok;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align)
{
    CStandInLock lock(standinLock());
    CGpStringFormat* live = liveOf<CGpStringFormat>(format);
    if (live == nullptr || align < StringAlignmentNear || align > StringAlignmentFar)
        return InvalidParameter;
    // Separate from eAlign: this one places the text across the line direction, the other along
    // it.
    live->eLineAlign = align;
    return Ok;
}

GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags)
{
    CStandInLock lock(standinLock());
    CGpStringFormat* live = liveOf<CGpStringFormat>(format);
    if (live == nullptr)
        return InvalidParameter;
    // Replaces the whole set, so flags to be kept must be passed again.
    live->nFlags = flags;
    return Ok;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format)
{
    CStandInLock lock(standinLock());
    return removeGp(liveOf<CGpStringFormat>(format));
}
