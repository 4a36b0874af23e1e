// Stand-in of the Win32 memory-context calls: bitmap sections in plain memory, copied word by
// word, and fonts that only keep their description. Handles are pointers to the objects below,
// checked against the live set on every call.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/win32/win32_api.h"

namespace
{

struct CGdiBitmap
{
    int nWidth = 0;
    int nHeight = 0;
    bool bTopDown = true;
    std::uint32_t* pBits = nullptr;
    HDC hSelectedInto = nullptr;
};

struct CGdiContext
{
    CGdiBitmap* pBitmap; // the stock bitmap until another is selected
};

// The 1 x 1 bitmap every new memory context holds; never deleted.
std::uint32_t g_stockPixel = 0;
CGdiBitmap g_stockBitmap{1, 1, true, &g_stockPixel, nullptr};

struct CGdiFont
{
    LOGFONTW logFont;
};

std::mutex g_mutex;
std::unordered_set<const CGdiContext*> g_contexts;
std::unordered_set<const CGdiBitmap*> g_bitmaps;
std::unordered_set<const CGdiFont*> g_fonts;

CGdiContext* contextOf(HDC handle)
{
    auto* context = reinterpret_cast<CGdiContext*>(handle);
    return g_contexts.count(context) != 0 ? context : nullptr;
}

CGdiBitmap* bitmapOf(HGDIOBJ handle)
{
    if (handle == &g_stockBitmap)
        return &g_stockBitmap;
    auto* bitmap = static_cast<CGdiBitmap*>(handle);
    return g_bitmaps.count(bitmap) != 0 ? bitmap : nullptr;
}

// Pixel row y counted from the top of the picture.
std::uint32_t* rowOf(const CGdiBitmap& bitmap, int y)
{
    const int memoryRow = bitmap.bTopDown ? y : bitmap.nHeight - 1 - y;
    return bitmap.pBits + static_cast<std::size_t>(memoryRow) * bitmap.nWidth;
}

} // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    void* memory = std::malloc(bytes != 0 ? bytes : 1);
    if (memory != nullptr && (flags & LMEM_ZEROINIT) != 0)
        std::memset(memory, 0, bytes);
    return memory;
}

HLOCAL LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}

HDC CreateCompatibleDC(HDC /*reference*/)
{
    auto* context = new (std::nothrow) CGdiContext{&g_stockBitmap};
    if (context == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_contexts.insert(context);
    return reinterpret_cast<HDC>(context);
}

BOOL DeleteDC(HDC handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    CGdiContext* context = contextOf(handle);
    if (context == nullptr)
        return FALSE;
    context->pBitmap->hSelectedInto = nullptr;
    g_contexts.erase(context);
    delete context;
    return TRUE;
}

HBITMAP CreateDIBSection(HDC /*context*/, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD /*offset*/)
{
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || height <= 0 ||
        header.biPlanes != 1 || header.biBitCount != 32 || header.biCompression != BI_RGB)
    {
        return nullptr;
    }
    const std::size_t count = static_cast<std::size_t>(header.biWidth) * height;
    auto* pixels = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
    auto* bitmap = new (std::nothrow)
        CGdiBitmap{header.biWidth, static_cast<int>(height), header.biHeight < 0, pixels, nullptr};
    if (pixels == nullptr || bitmap == nullptr)
    {
        std::free(pixels);
        delete bitmap;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_bitmaps.insert(bitmap);
    if (bits != nullptr)
        *bits = pixels;
    return reinterpret_cast<HBITMAP>(bitmap);
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    CGdiContext* context = contextOf(handle);
    CGdiBitmap* bitmap = bitmapOf(object);
    if (context == nullptr || bitmap == nullptr)
        return nullptr;
    if (bitmap != &g_stockBitmap && bitmap->hSelectedInto != nullptr &&
        bitmap->hSelectedInto != handle)
    {
        return nullptr;
    }
    CGdiBitmap* previous = context->pBitmap;
    previous->hSelectedInto = nullptr;
    context->pBitmap = bitmap;
    if (bitmap != &g_stockBitmap)
        bitmap->hSelectedInto = handle;
    return previous;
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont)
{
    if (logFont == nullptr)
        return nullptr;
    auto* font = new (std::nothrow) CGdiFont{*logFont};
    if (font == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fonts.insert(font);
    return reinterpret_cast<HFONT>(font);
}

BOOL DeleteObject(HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (auto* font = static_cast<CGdiFont*>(object); g_fonts.count(font) != 0)
    {
        g_fonts.erase(font);
        delete font;
        return TRUE;
    }
    CGdiBitmap* bitmap = bitmapOf(object);
    if (bitmap == &g_stockBitmap)
        return TRUE;
    if (bitmap == nullptr || bitmap->hSelectedInto != nullptr)
        return FALSE;
    g_bitmaps.erase(bitmap);
    std::free(bitmap->pBits);
    delete bitmap;
    return TRUE;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    CGdiContext* to = contextOf(target);
    CGdiContext* from = contextOf(source);
    if (to == nullptr || from == nullptr || rop != SRCCOPY)
        return FALSE;
    const CGdiBitmap& destination = *to->pBitmap;
    const CGdiBitmap& origin = *from->pBitmap;
    // Clip the rectangle against both bitmaps, moving both corners together.
    const int left = std::max({0, -x, -sourceX});
    const int top = std::max({0, -y, -sourceY});
    const int right = std::min({width, destination.nWidth - x, origin.nWidth - sourceX});
    const int bottom = std::min({height, destination.nHeight - y, origin.nHeight - sourceY});
    if (right <= left || bottom <= top)
        return TRUE;
    // Within one bitmap, a copy downwards runs from the bottom row up.
    const bool upwards = &destination == &origin && y > sourceY;
    for (int i = 0; i < bottom - top; ++i)
    {
        const int row = upwards ? bottom - 1 - i : top + i;
        std::memmove(rowOf(destination, y + row) + x + left,
                     rowOf(origin, sourceY + row) + sourceX + left,
                     static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
    }
    return TRUE;
}
