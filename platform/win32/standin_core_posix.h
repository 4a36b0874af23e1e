#pragma once
// What the Linux stand-in's parts share: one lock over every window, device
// context and GDI or GDI+ object (recursive, so a part may call another's
// public function while holding it), the pixel memory a context draws into, and
// its clip. Window procedures are called without it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/win32/win32_api.h"

namespace platform::standin
{

std::recursive_mutex& standinLock();
using CStandInLock = std::lock_guard<std::recursive_mutex>;

// 32-bit pixels (BGRA in memory), rows top-down, nStride pixels apart.
struct CPixelTarget
{
    std::uint32_t* pBits = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    int nStride = 0;

    std::uint32_t* row(int y) const { return pBits + static_cast<std::ptrdiff_t>(y) * nStride; }
};

// The part of a target drawing may touch: the whole target, or the union of the
// rectangles.
struct CClip
{
    bool bLimited = false;
    std::vector<RECT> rects;
};

// Calls fn(x0, x1, y) for each row span of the rectangle inside the target and
// the clip (spans of overlapping clip rectangles may repeat; every caller
// writes the same value twice).
template <class Fn>
void forEachSpan(const CPixelTarget& target, const CClip& clip, RECT area, Fn&& fn)
{
    auto spans = [&](RECT r) {
        const LONG left = std::max<LONG>({r.left, area.left, 0});
        const LONG right = std::min<LONG>({r.right, area.right, target.nWidth});
        const LONG top = std::max<LONG>({r.top, area.top, 0});
        const LONG bottom = std::min<LONG>({r.bottom, area.bottom, target.nHeight});
        for (LONG y = top; y < bottom && left < right; ++y)
            fn(static_cast<int>(left), static_cast<int>(right), static_cast<int>(y));
    };
    if (!clip.bLimited)
        spans(area);
    for (const RECT& r : clip.rects)
        spans(r);
}

// The window's pixel surface; with the lock held. False for a dead window.
bool windowSurface(HWND window, CPixelTarget& target);

// Window device contexts (GetDC, BeginPaint): drawing into the window's
// surface, limited to clip when given.
HDC createWindowContext(HWND window, const CClip* clip);
// A context drawing into pixels another object owns (a GDI+ bitmap), which
// outlive it.
HDC createPixelContext(const CPixelTarget& pixels);
// The pixels and clip a context draws into (memory contexts: the selected
// bitmap); with the lock held. False for a dead context or a dead window.
bool contextTarget(HDC context, CPixelTarget& target, CClip& clip);
// The window of a window context, else null.
HWND contextWindow(HDC context);
// Notes that a drawing inside area (the context's coordinates) and the context's clip may have
// changed its pixels: a window context's window keeps the part as drawn. With the lock held.
void noteDrawing(HDC context, const CClip& clip, const RECT& area);
// An area larger than every target: a drawing not limited beyond its clip.
constexpr RECT kEverywhere{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};

// What a context's text calls use.
struct CTextState
{
    LOGFONTW logFont{};
    COLORREF textColour = 0;
    COLORREF backColour = 0xFFFFFF;
    int nBackMode = OPAQUE;
};
bool contextText(HDC context, CTextState& state);

// Live object counts for the test interface.
int liveContextCount();
int liveGdiObjectCount();
int liveGdiplusObjectCount();

}  // namespace platform::standin
