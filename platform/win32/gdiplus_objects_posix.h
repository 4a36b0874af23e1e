#pragma once
// The Linux GDI+ stand-in's objects behind the flat API's handles, and their
// live sets; shared by its object and its drawing calls. With the stand-in's
// lock held.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/win32/gdiplus_api.h"
#include "platform/win32/standin_core_posix.h"

namespace platform::standin
{

struct CGpBitmap : GpBitmap
{
    int nWidth = 0;
    int nHeight = 0;
    PixelFormat eFormat = PixelFormat32bppARGB;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB (opaque for 32bppRGB)
    bool bLocked = false;
    GpRect lockRect;
    UINT nLockFlags = 0;
    std::vector<std::uint32_t> lockBuffer;

    CPixelTarget target() { return {pixels.data(), nWidth, nHeight, nWidth}; }
};

struct CGpGraphics : GpGraphics
{
    HDC hContext = nullptr;       // context graphics: the caller's; window graphics: our own
    HWND hWindow = nullptr;       // window graphics
    CGpBitmap* pImage = nullptr;  // image graphics
    HDC hLent = nullptr;          // the context GdipGetDC handed out, until released
    bool bClipped = false;
    RECT clip{0, 0, 0, 0};
    SmoothingMode eSmoothing = SmoothingModeDefault;
    PixelOffsetMode ePixelOffset = PixelOffsetModeDefault;
    TextRenderingHint eTextHint = TextRenderingHintSystemDefault;
};

struct CGpSolidFill : GpSolidFill
{
    ARGB nColour = 0;
};

struct CGpPen : GpPen
{
    ARGB nColour = 0;
    REAL fWidth = 1;
    DashStyle eDash = DashStyleSolid;
};

struct CGpFontFamily : GpFontFamily
{
    std::u16string name;
};

struct CGpFont : GpFont
{
    std::u16string family;
    REAL fEmPixels = 12;
    INT nStyle = FontStyleRegular;
};

struct CGpStringFormat : GpStringFormat
{
    INT nFlags = 0;
    StringAlignment eAlign = StringAlignmentNear;
    StringAlignment eLineAlign = StringAlignmentNear;
};

template <class T>
std::unordered_set<const T*>& liveGp()
{
    static std::unordered_set<const T*> objects;
    return objects;
}

// The live object behind a handle, or null.
template <class T, class H>
T* liveOf(H* handle)
{
    auto* object = static_cast<T*>(const_cast<std::remove_const_t<H>*>(handle));
    return handle != nullptr && liveGp<T>().count(object) != 0 ? object : nullptr;
}

template <class T>
T* addGp(T* object)
{
    if (object != nullptr)
        liveGp<T>().insert(object);
    return object;
}

bool gdiplusStarted();

}  // namespace platform::standin
