#pragma once

// The notch recipe with channels in SIMD lanes, one kernel per instruction set. Internal to
// TarvioMonoLanes, which chooses the kernel and moves the values in and out of the notches.

inline constexpr int kTarvioMonoMaxLanes = 8;
inline constexpr int kTarvioMonoMaxLaneBands = 3;

// One band's values across the lanes (a lane per channel); lanes without a channel run on zero
// input from whatever finite values they last held (zeros at first), their outputs unused. A narrow band's allpass
// section runs on the float fields, a wide band's on the double ones (wideBands in the kernels' calls).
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

// Filters n frames of the channels (up to the lanes) from in[c] into out[c] through bandCount
// bands (1 to 3) in series; bit k of wideBands set where band k is wide. The channels pass
// through data, frame-major with a lane per channel: SSE2 in groups of 4 lanes (1 or 2, data's
// stride is 4·groups), AVX in 8 lanes; data holds n frames. False, with nothing filtered, where
// an input sample is not usable (tarvioMonoUsable): such a block restarts bands within it.
bool tarvioMonoLanesSse2(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, const float* const* in,
                         float* const* out, int channels, float* data, int n, int groups) noexcept;
bool tarvioMonoLanesAvx(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, const float* const* in,
                        float* const* out, int channels, float* data, int n) noexcept;

// Filters n frames of one or two channels from in[c] into out[c] (the same buffer is fine)
// through bandCount bands (1 to 3) in series with lane c·bandCount + k holding channel c's band
// k; bit l of wideLanes set where lane l is wide. AVX.
void tarvioMonoBandLanesAvx(TarvioMonoLaneBand& lanes, int channels, int bandCount, unsigned wideLanes,
                            const float* const* in, float* const* out, int n) noexcept;
