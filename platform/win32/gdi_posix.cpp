// Stand-in of the Win32 GDI objects: memory contexts holding bitmap sections in
// plain memory, window contexts drawing into a window's pixel surface, fonts,
// solid brushes, and the pixel calls BitBlt and FillRect, copied and filled
// word by word. Handles are pointers to the objects below, checked against the
// live sets on every call.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/win32/record_pool_posix.h"
#include "platform/win32/standin_core_posix.h"
#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

// Pixels are 32-bit words in rows of exactly nWidth words, without padding. The structure has no
// destructor, so whoever deletes it must free pBits first.
struct CGdiBitmap
{
    int nWidth = 0;
    int nHeight = 0;
    bool bTopDown = true;
    std::uint32_t* pBits = nullptr;
    // The one memory context holding the bitmap, or null. SelectObject uses it to keep a bitmap
    // out of two contexts at once, DeleteObject to refuse one still in use.
    HDC hSelectedInto = nullptr;
};

struct CGdiFont
{
    LOGFONTW logFont;
};

struct CGdiBrush
{
    COLORREF colour;
    // Set for the null brush, with which FillRect succeeds without painting.
    bool bNull;
};

// One structure serves three kinds of context, told apart by their fields: external.pBits set
// means a pixel context, otherwise pBitmap set means a memory context, and otherwise the context
// draws into hWindow. contextTarget tests them in that order.
struct CGdiContext
{
    CGdiBitmap* pBitmap;  // memory contexts: the stock bitmap until another is selected
    HWND hWindow;         // window contexts
    CClip clip;           // window contexts: the paint region when limited
    CGdiFont* pFont;
    CGdiBrush* pBrush;
    CTextState text;
    CPixelTarget external;  // pixel contexts: memory owned by another object
};

// The 1 x 1 bitmap every new memory context holds; never deleted.
std::uint32_t g_stockPixel = 0;
// Many contexts may hold this bitmap at the same time, so its hSelectedInto stays null.
CGdiBitmap g_stockBitmap{1, 1, true, &g_stockPixel, nullptr};

// Stock objects: never deleted, never counted.
CGdiBrush g_stockBrushes[] = {{RGB(255, 255, 255), false}, {RGB(192, 192, 192), false}, {RGB(128, 128, 128), false},
                              {RGB(64, 64, 64), false},    {RGB(0, 0, 0), false},       {0, true}};
CGdiFont g_guiFont{{-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma"}};

std::unordered_set<const CGdiContext*> g_contexts;
// Built on g_contexts, so it has to be declared after that set.
CRecordPool<CGdiContext> g_contextPool(g_contexts);
std::unordered_set<const CGdiBitmap*> g_bitmaps;
std::unordered_set<const CGdiFont*> g_fonts;
std::unordered_set<const CGdiBrush*> g_brushes;

// Only the address is looked up and nothing is read through it, so a stale or foreign handle gives
// null. It takes no lock: the caller must hold it, here and in the lookups below.
CGdiContext* contextOf(HDC handle)
{
    auto* context = reinterpret_cast<CGdiContext*>(handle);
    return g_contexts.count(context) != 0 ? context : nullptr;
}

CGdiBitmap* bitmapOf(HGDIOBJ handle)
{
    // The stock bitmap is not in g_bitmaps and needs its own test, as stock brushes and the stock
    // font do below.
    if (handle == &g_stockBitmap)
        return &g_stockBitmap;
    auto* bitmap = static_cast<CGdiBitmap*>(handle);
    return g_bitmaps.count(bitmap) != 0 ? bitmap : nullptr;
}

bool isStockBrush(const void* object)
{
    return object >= static_cast<const void*>(&g_stockBrushes[0]) &&
           object < static_cast<const void*>(&g_stockBrushes[std::size(g_stockBrushes)]);
}

CGdiBrush* brushOf(HGDIOBJ handle)
{
    auto* brush = static_cast<CGdiBrush*>(handle);
    return isStockBrush(handle) || g_brushes.count(brush) != 0 ? brush : nullptr;
}

CGdiFont* fontOf(HGDIOBJ handle)
{
    auto* font = static_cast<CGdiFont*>(handle);
    return handle == &g_guiFont || g_fonts.count(font) != 0 ? font : nullptr;
}

// Enters a new object into its table; false when the table cannot grow (the object is then
// deleted). A call of the API fails by answering null, never by throwing.
template <typename Object>
bool enterObject(std::unordered_set<const Object*>& table, Object* object) noexcept
{
    try
    {
        table.insert(object);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        delete object;
        return false;
    }
}

HDC addContext(CGdiContext&& context)
{
    return reinterpret_cast<HDC>(g_contextPool.make(std::move(context)));
}

// A bitmap's pixels as a top-down target (a bottom-up bitmap runs backwards in
// memory).
CPixelTarget bitmapTarget(const CGdiBitmap& bitmap)
{
    if (bitmap.bTopDown)
        return {bitmap.pBits, bitmap.nWidth, bitmap.nHeight, bitmap.nWidth};
    // Starts at the last row in memory and steps backwards. A bottom-up bitmap of 4 x 3 starts at
    // word 8 with stride -4, so rows 0, 1 and 2 lie at words 8, 4 and 0.
    return {bitmap.pBits + static_cast<std::size_t>(bitmap.nHeight - 1) * bitmap.nWidth, bitmap.nWidth, bitmap.nHeight,
            -bitmap.nWidth};
}

// A COLORREF holds red in its lowest byte, the pixels hold blue there, so the two swap, and alpha
// becomes 255. RGB(1, 2, 3) is 0x00030201 and gives 0xFF010203.
std::uint32_t pixelOf(COLORREF colour)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

}  // namespace

HDC createWindowContext(HWND window, const CClip* clip)
{
    CStandInLock lock(standinLock());
    // The null bitmap marks this as a window context. A null clip becomes a default one; a given
    // clip is copied, so the caller's need not outlive the call.
    return addContext({nullptr, window, clip != nullptr ? *clip : CClip{}, &g_guiFont, &g_stockBrushes[0], {}, {}});
}

// The context records where the pixels are but does not own them: they must stay valid as long as
// it is drawn with, and DeleteDC leaves them alone.
HDC createPixelContext(const CPixelTarget& pixels)
{
    CStandInLock lock(standinLock());
    return addContext({nullptr, nullptr, {}, &g_guiFont, &g_stockBrushes[0], {}, pixels});
}

// Tells a window which area is about to change. Pixel and memory contexts belong to no window and
// are passed over. The caller holds the lock.
void noteDrawing(HDC handle, const CClip& clip, const RECT& area)
{
    const CGdiContext* context = contextOf(handle);
    if (context == nullptr || context->external.pBits != nullptr || context->pBitmap != nullptr)
        return;
    if (CStandInWindow* window = windowOf(context->hWindow))
        noteWindowDrawing(*window, clip, area);
}

// Resolves a context to its pixels and clip; only window contexts carry a clip. Callers hold the
// lock and must still test target.pBits, as BitBlt and FillRect do before touching pixels.
bool contextTarget(HDC handle, CPixelTarget& target, CClip& clip)
{
    const CGdiContext* context = contextOf(handle);
    if (context == nullptr)
        return false;
    if (context->external.pBits != nullptr)
    {
        target = context->external;
        clip = {};
        return true;
    }
    if (context->pBitmap != nullptr)
    {
        target = bitmapTarget(*context->pBitmap);
        clip = {};
        return true;
    }
    clip = context->clip;
    return windowSurface(context->hWindow, target);
}

// Null both for an unknown handle and for a context that is not a window's.
HWND contextWindow(HDC handle)
{
    const CGdiContext* context = contextOf(handle);
    return context != nullptr ? context->hWindow : nullptr;
}

bool contextText(HDC handle, CTextState& state)
{
    CStandInLock lock(standinLock());
    const CGdiContext* context = contextOf(handle);
    if (context == nullptr)
        return false;
    state = context->text;
    // The font is kept as a pointer in the context, not in its text state, so its description is
    // filled in here on each request.
    state.logFont = context->pFont->logFont;
    return true;
}

int liveContextCount()
{
    CStandInLock lock(standinLock());
    return static_cast<int>(g_contexts.size());
}

int liveGdiObjectCount()
{
    CStandInLock lock(standinLock());
    return static_cast<int>(g_bitmaps.size() + g_fonts.size() + g_brushes.size());
}

}  // namespace platform::standin

using namespace platform::standin;

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    // malloc(0) may answer null, which callers would take for a failure, so at least one byte is
    // requested.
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
    CStandInLock lock(standinLock());
    // The reference context is not needed, as every bitmap here has the same 32-bit layout.
    return addContext({&g_stockBitmap, nullptr, {}, &g_guiFont, &g_stockBrushes[0], {}, {}});
}

BOOL DeleteDC(HDC handle)
{
    CStandInLock lock(standinLock());
    CGdiContext* context = contextOf(handle);
    if (context == nullptr)
        return FALSE;
    // Lets go of the bitmap; otherwise DeleteObject would go on refusing it for a context that is
    // gone.
    if (context->pBitmap != nullptr)
        context->pBitmap->hSelectedInto = nullptr;
    g_contextPool.release(context);
    return TRUE;
}

HBITMAP CreateDIBSection(HDC /*context*/, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD /*offset*/)
{
    // Cleared before any test, so that every failure leaves the caller with a null pointer.
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The sign of biHeight gives the row order: -16 means 16 rows stored top-down, 16 means the
    // same number bottom-up.
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || height <= 0 || header.biPlanes != 1 ||
        header.biBitCount != 32 || header.biCompression != BI_RGB)
    {
        return nullptr;
    }
    // Widened before multiplying: 50000 x 50000 pixels would overflow a 32-bit int. calloc checks
    // the further multiplication by the pixel size and returns zeroed pixels.
    const std::size_t count = static_cast<std::size_t>(header.biWidth) * height;
    auto* pixels = static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
    auto* bitmap =
        new (std::nothrow) CGdiBitmap{header.biWidth, static_cast<int>(height), header.biHeight < 0, pixels, nullptr};
    // Either allocation may have failed alone. Both free and delete accept null, so one branch
    // cleans up both cases.
    if (pixels == nullptr || bitmap == nullptr)
    {
        std::free(pixels);
        delete bitmap;
        return nullptr;
    }
    CStandInLock lock(standinLock());
    if (!enterObject(g_bitmaps, bitmap))
    {
        // enterObject has already deleted the bitmap object, but not its pixels.
        std::free(pixels);
        return nullptr;
    }
    if (bits != nullptr)
        *bits = pixels;
    return reinterpret_cast<HBITMAP>(bitmap);
}

// Puts an object into a context and answers the one it replaces, which callers can select again
// later. The kind of object is found by looking the handle up among fonts, brushes and then
// bitmaps. Null means failure.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    CStandInLock lock(standinLock());
    CGdiContext* context = contextOf(handle);
    if (context == nullptr)
        return nullptr;
    if (CGdiFont* font = fontOf(object))
        return std::exchange(context->pFont, font);
    if (CGdiBrush* brush = brushOf(object))
        return std::exchange(context->pBrush, brush);
    CGdiBitmap* bitmap = bitmapOf(object);
    if (bitmap == nullptr || context->pBitmap == nullptr)
        return nullptr;  // a window context holds no bitmap
    // A bitmap already in another context is refused; selecting it again into the same one is
    // allowed.
    if (bitmap != &g_stockBitmap && bitmap->hSelectedInto != nullptr && bitmap->hSelectedInto != handle)
    {
        return nullptr;
    }
    CGdiBitmap* previous = context->pBitmap;
    // Cleared before the new mark is set: when the same bitmap is selected again, previous and
    // bitmap are one object, and the other order would leave it unmarked.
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
    CStandInLock lock(standinLock());
    if (!enterObject(g_fonts, font))
        return nullptr;
    return reinterpret_cast<HFONT>(font);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW logFont{height,
                     width,
                     escapement,
                     orientation,
                     weight,
                     static_cast<BYTE>(italic),
                     static_cast<BYTE>(underline),
                     static_cast<BYTE>(strikeOut),
                     static_cast<BYTE>(charSet),
                     static_cast<BYTE>(outPrecision),
                     static_cast<BYTE>(clipPrecision),
                     static_cast<BYTE>(quality),
                     static_cast<BYTE>(pitchAndFamily),
                     {}};
    // Copies at most LF_FACESIZE - 1 characters, so the zero-initialised array keeps its
    // terminator; longer names are cut. A null face leaves the name empty.
    for (int i = 0; face != nullptr && face[i] != 0 && i < LF_FACESIZE - 1; ++i)
        logFont.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&logFont);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    // The mask drops the top byte, keeping just the three colour components.
    auto* brush = new (std::nothrow) CGdiBrush{colour & 0xFFFFFFu, false};
    if (brush == nullptr)
        return nullptr;
    CStandInLock lock(standinLock());
    if (!enterObject(g_brushes, brush))
        return nullptr;
    return reinterpret_cast<HBRUSH>(brush);
}

HGDIOBJ GetStockObject(int index)
{
    // The stock index is used directly as the array index, so g_stockBrushes must stay in the
    // order of the constants from WHITE_BRUSH to NULL_BRUSH.
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        return &g_stockBrushes[index];
    if (index == DEFAULT_GUI_FONT)
        return &g_guiFont;
    return nullptr;
}

// Deletes a font, brush or bitmap. Stock objects are left as they are and reported as deleted; an
// unknown handle, or one deleted before, answers FALSE.
BOOL DeleteObject(HGDIOBJ object)
{
    CStandInLock lock(standinLock());
    if (object == &g_guiFont || isStockBrush(object))
        return TRUE;
    if (auto* font = static_cast<CGdiFont*>(object); g_fonts.count(font) != 0)
    {
        // Contexts hold plain pointers to their font. Those still using this one are switched to
        // the stock font first, since contextText would otherwise read freed memory.
        for (const CGdiContext* context : g_contexts)
        {
            if (context->pFont == font)
                const_cast<CGdiContext*>(context)->pFont = &g_guiFont;
        }
        g_fonts.erase(font);
        delete font;
        return TRUE;
    }
    if (auto* brush = static_cast<CGdiBrush*>(object); g_brushes.count(brush) != 0)
    {
        // The same for brushes: contexts left with this one go back to the white stock brush.
        for (const CGdiContext* context : g_contexts)
        {
            if (context->pBrush == brush)
                const_cast<CGdiContext*>(context)->pBrush = &g_stockBrushes[0];
        }
        g_brushes.erase(brush);
        delete brush;
        return TRUE;
    }
    CGdiBitmap* bitmap = bitmapOf(object);
    if (bitmap == &g_stockBitmap)
        return TRUE;
    // Unlike a font or brush, a bitmap in use is not replaced but refused. The caller must first
    // select another into the context or delete the context.
    if (bitmap == nullptr || bitmap->hSelectedInto != nullptr)
        return FALSE;
    g_bitmaps.erase(bitmap);
    std::free(bitmap->pBits);
    delete bitmap;
    return TRUE;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    CStandInLock lock(standinLock());
    CPixelTarget to;
    CPixelTarget from;
    CClip clip;
    CClip sourceClip;
    // Plain copying is the only operation supported; another code fails before anything is drawn.
    if (rop != SRCCOPY || !contextTarget(target, to, clip) || !contextTarget(source, from, sourceClip))
        return FALSE;
    // Contexts that are valid but have no pixels count as success with nothing to copy.
    if (to.pBits == nullptr || from.pBits == nullptr)
        return TRUE;
    // The destination rectangle shrunk so that its source lies inside the source
    // pixels.
    const int left = std::max({0, -sourceX});
    const int top = std::max({0, -sourceY});
    // left, top, right and bottom are offsets within the requested rectangle. With sourceX = -5,
    // width 20 and a source 10 wide, left is 5 and right is min(20, 15) = 15, so the 10 real
    // pixels land at x + 5 to x + 15.
    const int right = std::min(width, from.nWidth - sourceX);
    const int bottom = std::min(height, from.nHeight - sourceY);
    if (right <= left || bottom <= top)
        return TRUE;
    const RECT area{x + left, y + top, x + right, y + bottom};
    noteDrawing(target, clip, area);
    std::vector<std::uint32_t> copy;  // a copy within one target reads the old pixels
    const bool same = to.pBits == from.pBits;
    // The source block is saved in full before any row is written, because with overlapping areas
    // earlier spans would overwrite pixels that later ones still have to read.
    if (same)
    {
        copy.resize(static_cast<std::size_t>(right - left) * (bottom - top));
        for (int row = top; row < bottom; ++row)
        {
            std::memcpy(copy.data() + static_cast<std::size_t>(row - top) * (right - left),
                        from.row(sourceY + row) + sourceX + left,
                        static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
        }
    }
    forEachSpan(to, clip, area, [&](int x0, int x1, int row) {
        // A span arrives in target coordinates. Subtracting x and y gives the offset in the
        // request; the saved copy starts at (left, top), so those are subtracted too, while the
        // direct source adds sourceX and sourceY.
        const std::uint32_t* origin =
            same ? copy.data() + static_cast<std::size_t>(row - y - top) * (right - left) + (x0 - x - left)
                 : from.row(sourceY + row - y) + sourceX + (x0 - x);
        std::memcpy(to.row(row) + x0, origin, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
    });
    return TRUE;
}

// Fills the part of the rectangle that the clip admits. Zero means a bad handle or a null
// rectangle; a null brush or a context without pixels gives 1 with nothing painted.
int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    CStandInLock lock(standinLock());
    CPixelTarget target;
    CClip clip;
    const CGdiBrush* brush = brushOf(brushHandle);
    if (rect == nullptr || brush == nullptr || !contextTarget(handle, target, clip))
        return 0;
    if (brush->bNull || target.pBits == nullptr)
        return 1;
    const std::uint32_t value = pixelOf(brush->colour);
    noteDrawing(handle, clip, *rect);
    forEachSpan(target, clip, *rect,
                [&](int x0, int x1, int row) { std::fill(target.row(row) + x0, target.row(row) + x1, value); });
    return 1;
}

COLORREF SetTextColor(HDC handle, COLORREF colour)
{
    CStandInLock lock(standinLock());
    CGdiContext* context = contextOf(handle);
    // Answers the previous colour. The failure value cannot be mistaken for a colour made by RGB,
    // which leaves the top byte zero.
    return context != nullptr ? std::exchange(context->text.textColour, colour) : 0xFFFFFFFFu;
}

COLORREF SetBkColor(HDC handle, COLORREF colour)
{
    CStandInLock lock(standinLock());
    CGdiContext* context = contextOf(handle);
    return context != nullptr ? std::exchange(context->text.backColour, colour) : 0xFFFFFFFFu;
}

int SetBkMode(HDC handle, int mode)
{
    CStandInLock lock(standinLock());
    CGdiContext* context = contextOf(handle);
    // An unknown mode is refused and the old one kept, so nBackMode is only ever set here to
    // OPAQUE or TRANSPARENT. Neither of these is 0, which leaves 0 free to mean failure.
    if (context == nullptr || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    return std::exchange(context->text.nBackMode, mode);
}
