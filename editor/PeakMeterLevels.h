#pragma once
// The arithmetic of the peak-hold LED meter, apart from its pixels: the value map, the fall of
// the shown level and of the held peak between two draws, and where the lit, dark and peak parts
// are cut. Plain values and functions; the meter calls them on the GUI thread.

#include "platform/vstgui/CGeometry.h"

#include <cstdint>

// Milliseconds of a monotonic clock; differences are taken modulo 2^32.
using MeterClock = uint32_t (*)();
// Milliseconds since the module was loaded, from the steady clock (not CPU time).
uint32_t moduleMilliseconds();

// One pair of the value map: the level shown for an incoming value.
struct MeterMapPair
{
    float output;
    float input;
};

// Interpolates v in pairs whose inputs fall from the first to the last; count >= 1.
float mapMeterValue(const MeterMapPair* pairs, int count, float v) noexcept;

// Orientation flags of the meter's style.
enum : int32_t
{
    kMeterFromLeft = 1,    // horizontal, filling from the left
    kMeterFromRight = 16,  // horizontal, filling from the right (without kMeterFromLeft)
};

// The held peak and the fall of the shown level.
struct CPeakMeterBallistics
{
    static constexpr float kDefaultRelease = 0.5f;
    static constexpr float kDefaultPeakRelease = 0.707f;
    static constexpr float kDefaultHoldTime = 1.0f;

    // Non-positive settings store their defaults.
    void setDecay(float release, float peakRelease, float holdTime) noexcept;

    // One draw: level is the incoming level (clamped), shown the level shown at the previous
    // draw, seconds the time since it. Moves the peak and answers the level to show now.
    float advance(float level, float shown, float seconds) noexcept;

    float fPeak = 0.0f;
    float fPeakTime = 0.0f;
    bool bPeakHold = true;
    float fHoldTime = kDefaultHoldTime;
    float fRelease = kDefaultRelease;          // part of the shown level left after 1 s of falling
    float fPeakRelease = kDefaultPeakRelease;  // part of the peak left per second past the hold
};

// Where one draw puts the three parts: each rectangle in view coordinates of the frame, each
// offset into the bitmap drawn there. Every part lies inside the view.
struct MeterCuts
{
    CRect on;
    CRect off;
    CRect peak;
    CPoint onOffset;
    CPoint offOffset;
    CPoint peakOffset;
    bool hasPeak = false;  // a peak above 0 whose marker is inside the view
};

// The level taken to the nearest whole LED of ledCount, then to whole pixels of extent.
int32_t quantiseMeterLevel(float level, int32_t ledCount, int32_t extent) noexcept;

// Cuts for a shown level and a peak on the range up to max, with a lit bitmap of litWidth by
// litHeight pixels; ledCount >= 1.
MeterCuts cutMeter(const CRect& view, int32_t style, int32_t ledCount, float level, float peak, float max,
                   int32_t litWidth, int32_t litHeight) noexcept;
