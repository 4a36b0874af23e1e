/*
 * Works out what a peak-hold meter shows at one draw. mapMeterValue bends a value along a table,
 * CPeakMeterBallistics::advance lets level and peak fall with the elapsed time, and cutMeter turns
 * the two into rectangles with matching bitmap offsets. The held peak and its age live in the
 * struct, while the previously shown level comes from the caller.
 */
#include "editor/PeakMeterLevels.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
constexpr int32_t kPeakMarkerSize = 2;
// Decay only multiplies, so a peak shrinks towards 0 gradually; from this size down it counts as
// gone.
constexpr double kNoPeak = 1e-9;

const std::chrono::steady_clock::time_point kModuleStart = std::chrono::steady_clock::now();

CRect normalised(const CRect& r) noexcept
{
    return CRect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
}

// Clips part to the view and moves its bitmap offset by what was cut off at the top left.
bool clipToView(const CRect& view, CRect& part, CPoint& offset) noexcept
{
    const CRect clipped{std::max(part.left, view.left), std::max(part.top, view.top), std::min(part.right, view.right),
                        std::min(part.bottom, view.bottom)};
    // A part starting 2 pixels left of the view begins 2 pixels further into its bitmap, so the
    // visible pixels stay in place.
    offset.h += clipped.left - part.left;
    offset.v += clipped.top - part.top;
    part = clipped;
    if (part.right < part.left)
        part.right = part.left;
    if (part.bottom < part.top)
        part.bottom = part.top;
    return part.right > part.left && part.bottom > part.top;
}
}  // namespace

uint32_t moduleMilliseconds()
{
    const auto elapsed = std::chrono::steady_clock::now() - kModuleStart;
    // The cast wraps after about 49.7 days; unsigned subtraction still gives the right interval
    // across one wrap.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

float mapMeterValue(const MeterMapPair* pairs, int count, float v) noexcept
{
    if (v >= pairs[0].input)
        return pairs[0].output;
    if (pairs[count - 1].input >= v)
        return pairs[count - 1].output;
    for (int i = 0; i + 1 < count; ++i)
    {
        const MeterMapPair& upper = pairs[i];
        const MeterMapPair& lower = pairs[i + 1];
        // The first lower input below v picks the segment, so the divisor is above 0. Between
        // inputs 1 and 0.1 with outputs 1 and 0.5, v = 0.55 gives 0.75.
        if (v > lower.input)
            return lower.output + (v - lower.input) / (upper.input - lower.input) * (upper.output - lower.output);
    }
    return 0.0f;
}

void CPeakMeterBallistics::setDecay(float release, float peakRelease, float holdTime) noexcept
{
    fRelease = release > 0.0f ? release : kDefaultRelease;
    fPeakRelease = peakRelease > 0.0f ? peakRelease : kDefaultPeakRelease;
    fHoldTime = holdTime > 0.0f ? holdTime : kDefaultHoldTime;
}

float CPeakMeterBallistics::advance(float level, float shown, float seconds) noexcept
{
    if (bPeakHold)
    {
        // Past the hold time the peak decays before the comparison, so a level between the old and
        // the decayed peak becomes the new peak and restarts the hold.
        if (fPeakTime > fHoldTime)
            fPeak = std::pow(fPeakRelease, seconds) * fPeak;
        if (level > fPeak)
        {
            fPeak = level;
            fPeakTime = 0.0f;
        }
        else
        {
            fPeakTime += seconds;
        }
    }
    // A power of the elapsed time makes the fall independent of the draw rate: with release 0.5,
    // two steps of 0.5 s halve the level just as one of 1 s does.
    const float released = std::pow(fRelease, seconds) * shown;
    // A rising level shows at once; a falling one never drops below the incoming level.
    if (shown > level && released > level)
        return released;
    return level;
}

int32_t quantiseMeterLevel(float level, int32_t ledCount, int32_t extent) noexcept
{
    const float n = static_cast<float>(ledCount);
    // With 8 LEDs, level 0.4 and extent 64: 3.7 is cut to 3 LEDs, which is 24 pixels.
    const float leds = std::trunc(n * level + 0.5f);
    const float pixels = std::trunc(leds / n * static_cast<float>(extent));
    // Also catches NaN and infinity, whose conversion to an integer would be undefined.
    if (!(pixels > -1e9f && pixels < 1e9f))
        return 0;
    return static_cast<int32_t>(pixels);
}

MeterCuts cutMeter(const CRect& viewRect, int32_t style, int32_t ledCount, float level, float peak, float max,
                   int32_t litWidth, int32_t litHeight) noexcept
{
    const CRect view = normalised(viewRect);
    // All parts start as the whole view, so each branch moves only the edges along its own
    // direction.
    MeterCuts cuts{view, view, view, {}, {}, {}, false};
    if (style & kMeterFromLeft)
    {
        const int32_t a = quantiseMeterLevel(level, ledCount, litWidth);
        cuts.on.right = cuts.off.left = view.left + a;
        cuts.offOffset = CPoint{a, 0};
        const int32_t p = quantiseMeterLevel(peak, ledCount, litWidth);
        // The marker ends at the peak's edge; for p = 0 it lies wholly outside the view and
        // clipToView drops it.
        cuts.peak.left = view.left + p - kPeakMarkerSize;
        cuts.peak.right = view.left + p;
        cuts.peakOffset = CPoint{p - kPeakMarkerSize, 0};
    }
    else if (style & kMeterFromRight)
    {
        const int32_t a = quantiseMeterLevel(max - level, ledCount, litWidth);
        cuts.off.right = cuts.on.left = view.left + a;
        cuts.onOffset = CPoint{a, 0};
        const int32_t p = quantiseMeterLevel(max - peak, ledCount, litWidth);
        cuts.peak.left = view.left + p;
        cuts.peak.right = view.left + p + kPeakMarkerSize;
        cuts.peakOffset = CPoint{p, 0};
    }
    else
    {
        // The lit part sits at the bottom, so the dark length is measured from the top. With max
        // 1, level 0.25, 8 LEDs and 64 pixels, dark covers 0 to 48 and lit the rest.
        const int32_t a = quantiseMeterLevel(max - level, ledCount, litHeight);
        cuts.off.bottom = cuts.on.top = view.top + a;
        cuts.onOffset = CPoint{0, a};
        const int32_t p = quantiseMeterLevel(max - peak, ledCount, litHeight);
        cuts.peak.top = view.top + p;
        cuts.peak.bottom = view.top + p + kPeakMarkerSize;
        cuts.peakOffset = CPoint{0, p};
    }
    clipToView(view, cuts.on, cuts.onOffset);
    clipToView(view, cuts.off, cuts.offOffset);
    const bool peakInside = clipToView(view, cuts.peak, cuts.peakOffset);
    cuts.hasPeak = static_cast<double>(peak) > kNoPeak && peakInside;
    return cuts;
}
