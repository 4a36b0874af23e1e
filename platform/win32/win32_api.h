#pragma once
// The Win32 names the product calls. On Windows this is <windows.h> (with the common controls);
// on Linux a stand-in with the same names and Win32 semantics: resources come from tables linked
// into the image (see resource_table.h), the ANSI code page is Windows-1252, WCHAR is a 16-bit
// UTF-16 unit, bitmaps live in memory (win32_gdi_posix.h) and windows keep their state and their
// own pixel surface in memory (win32_user_posix.h), shown on a display only through a presenter
// in a host's window (host_window.h). Call the A or W form of a function by name: the stand-in
// has no TCHAR macros. What the stand-in covers: README.md.
//
// WIDE_TEXT("x") spells a WCHAR literal on both platforms (L"x" on Windows, u"x" on Linux).

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

#define WIDE_TEXT(text) L##text

#else

#include <cstddef>
#include <cstdint>

#define WIDE_TEXT(text) u##text

using BYTE = unsigned char;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = std::int32_t;
using ULONG_PTR = std::uintptr_t;
using WCHAR = char16_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPCCH = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPCWCH = const WCHAR*;
using LPBOOL = BOOL*;
using LPVOID = void*;
using HANDLE = void*;
using SIZE_T = std::size_t;

struct HINSTANCE__;
struct HWND__;
struct HRSRC__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HWND = HWND__*;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline constexpr UINT MB_OK = 0x00000000u;
inline constexpr UINT MB_ICONERROR = 0x00000010u;
inline constexpr UINT MB_TOPMOST = 0x00040000u;
inline constexpr int IDOK = 1;

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008u;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080u;

// Integer resource names: the id in the low 16 bits of a pointer whose upper bits are zero.
inline LPWSTR MAKEINTRESOURCEW(ULONG_PTR id)
{
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(const void* name)
{
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}

// Text conversion between a code page (CP_ACP = Windows-1252, CP_UTF8) and UTF-16. A negative
// length (-1) converts through the terminating zero and counts it; a destination size of 0 asks
// for the size needed. Failure answers 0: bad arguments, a destination too small, invalid input
// with the *_ERR_INVALID_CHARS flag, and, as documented for Win32, other flags or a default
// character given for UTF-8. Without the flag, invalid input becomes U+FFFD (to UTF-16 and to
// UTF-8) or the default character (to Windows-1252, '?' unless given).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH source, int sourceBytes, LPWSTR target, int targetChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH source, int sourceChars, LPSTR target, int targetBytes,
                        LPCCH defaultChar, LPBOOL usedDefaultChar);

// Resources of the image's linked tables. A null module or the module instance both mean this
// image. Types and names are integer resources or zero-terminated names, compared ignoring ASCII
// case as Win32 does.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
BOOL FreeResource(HGLOBAL data);

// Memory device contexts and 32-bit bitmap sections; child windows and common controls.
#include "platform/win32/win32_gdi_posix.h"
#include "platform/win32/win32_user_posix.h"

#endif
