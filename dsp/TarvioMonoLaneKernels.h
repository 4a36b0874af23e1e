#pragma once

// The notch recipe with channels in SIMD lanes, one kernel per instruction set. Internal to
// TarvioMonoLanes, which chooses the kernel, interleaves the channels and moves the values in
// and out of the notches.

inline constexpr int kTarvioMonoMaxLanes = 8;
inline constexpr int kTarvioMonoMaxLaneBands = 3;

// One band's values across the lanes (a lane per channel); lanes without a channel hold a copy
// of lane 0's coefficients on zero states and zero input. A narrow band's allpass section runs
// on the float fields, a wide band's on the double ones (wideBands in the kernels' calls).
struct TarvioMonoLaneBand
{
    float band[kTarvioMonoMaxLanes];
    float centreDistance[kTarvioMonoMaxLanes];
    float floorGain[kTarvioMonoMaxLanes];
    float upperThreshold[kTarvioMonoMaxLanes];
    float lowerThreshold[kTarvioMonoMaxLanes];
    float slope[kTarvioMonoMaxLanes];
    float envDecay[kTarvioMonoMaxLanes];
    float envWeight[kTarvioMonoMaxLanes];
    float detectGain[kTarvioMonoMaxLanes];
    float inner[kTarvioMonoMaxLanes];
    float outer[kTarvioMonoMaxLanes];
    float envelope[kTarvioMonoMaxLanes];
    float gain[kTarvioMonoMaxLanes];
    double wideBand[kTarvioMonoMaxLanes];
    double wideCentreDistance[kTarvioMonoMaxLanes];
    double wideInner[kTarvioMonoMaxLanes];
    double wideOuter[kTarvioMonoMaxLanes];
};

// Filters n frames of frame-major interleaved data in place through bandCount bands (1 to 3) in
// series; bit k of wideBands set where band k is wide. SSE2: groups of 4 lanes (1 or 2, the
// data's stride is 4·groups); AVX: 8 lanes.
void tarvioMonoLanesSse2(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, float* data, int n,
                         int groups) noexcept;
void tarvioMonoLanesAvx(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, float* data, int n) noexcept;
