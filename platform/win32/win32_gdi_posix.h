#pragma once
// Belongs to the Linux stand-in of win32_api.h (include that header, not this one): local memory,
// memory device contexts, device-independent bitmap sections and BitBlt between them, and font
// objects (which only keep their description: the stand-in draws no text).
// The stand-in's bitmap sections are 32 bits per pixel, BI_RGB (other formats are refused);
// rows are top-down for a negative height and bottom-up for a positive one, as in Win32.
// GUI thread: handles are not shared between threads, but pixel memory may be written anywhere.

struct HDC__;
struct HBITMAP__;
struct HFONT__;
using HDC = HDC__*;
using HBITMAP = HBITMAP__*;
using HFONT = HFONT__*;
using HGDIOBJ = void*;
using HLOCAL = void*;

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(BITMAPINFO) == 44);

inline constexpr int LF_FACESIZE = 32;

struct LOGFONTW
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};

inline constexpr LONG FW_NORMAL = 400;
inline constexpr BYTE DEFAULT_CHARSET = 1;

inline constexpr UINT LMEM_FIXED = 0x0000u;
inline constexpr UINT LMEM_ZEROINIT = 0x0040u;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD SRCCOPY = 0x00CC0020u;

// Fixed local memory; LocalFree answers null on success.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL memory);

// A memory context starts with a 1 x 1 stock bitmap selected, which SelectObject hands back
// when the first bitmap goes in. A bitmap is selected into one context at a time; a bitmap
// still selected cannot be deleted (DeleteObject answers FALSE and keeps it).
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC context);
HBITMAP CreateDIBSection(HDC context, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD offset);
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

HFONT CreateFontIndirectW(const LOGFONTW* logFont);

// SRCCOPY between the bitmaps selected into two memory contexts, clipped to both bitmaps.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
