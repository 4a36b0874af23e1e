// Built with AVX enabled (and no FMA): reached only where the processor has AVX.
#include "dsp/TarvioMonoLaneKernels.h"
#include "dsp/TarvioMonoSkew.h"
#include "dsp/TarvioMonoStep.h"

#include <cstdint>
#include <immintrin.h>
#include <type_traits>

namespace
{

// The running values of one band, kept in registers through the block: the allpass states in
// the band's precision (the other pair unused), the envelope and gain. The coefficients are
// read from the band's lanes as they are needed.
struct Running
{
    __m256 inner, outer;
    __m256d wideInner[2], wideOuter[2];
    __m256 envelope, gain;
};

// The allpass section's precision on all lanes, or per lane (both computed, each lane taking its
// own; every lane keeps both pairs of states).
enum class Precision
{
    Narrow,
    Wide,
    PerLane,
};

// Bitwise choice per lane: the mask has to be all ones or all zeros in a lane, as the comparisons
// deliver it.
inline __m256 select(__m256 mask, __m256 yes, __m256 no)
{
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

// The allpass section of tarvioMonoStep on eight lanes: advances the states, returns y.
// wideLanes: where a lane is wide (PerLane only). Bit h of WideHalves: the wide section runs on
// the four lanes from 4·h (the others' y then 0).
template <Precision P, unsigned WideHalves = 3>
[[gnu::always_inline]] inline __m256 allpass(const TarvioMonoLaneBand& k, Running& s, __m256 x, __m256 wideLanes)
{
    if constexpr (P == Precision::Wide)
    {
        const __m128 xs[2] = {_mm256_castps256_ps128(x), _mm256_extractf128_ps(x, 1)};
        __m128 ys[2] = {};
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h)
        {
            if (((WideHalves >> h) & 1u) == 0)
            {
                continue;
            }
            const __m256d xh = _mm256_cvtps_pd(xs[h]);
            const __m256d t = _mm256_mul_pd(_mm256_sub_pd(xh, s.wideOuter[h]), _mm256_loadu_pd(k.wideBand + 4 * h));
            ys[h] = _mm256_cvtpd_ps(_mm256_add_pd(s.wideOuter[h], t));
            const __m256d w = _mm256_sub_pd(_mm256_add_pd(xh, t), s.wideInner[h]);
            s.wideInner[h] =
                _mm256_add_pd(s.wideInner[h], _mm256_mul_pd(w, _mm256_loadu_pd(k.wideCentreDistance + 4 * h)));
            s.wideOuter[h] = _mm256_sub_pd(s.wideInner[h], w);
        }
        return _mm256_insertf128_ps(_mm256_castps128_ps256(ys[0]), ys[1], 1);
    }
    else if constexpr (P == Precision::Narrow)
    {
        const __m256 t = _mm256_mul_ps(_mm256_sub_ps(x, s.outer), _mm256_loadu_ps(k.band));
        const __m256 y = _mm256_add_ps(s.outer, t);
        const __m256 v = _mm256_add_ps(x, t);
        const __m256 w = _mm256_sub_ps(v, s.inner);
        s.inner = _mm256_add_ps(s.inner, _mm256_mul_ps(w, _mm256_loadu_ps(k.centreDistance)));
        s.outer = _mm256_sub_ps(s.inner, w);
        return y;
    }
    else
    {
        const __m256 narrow = allpass<Precision::Narrow>(k, s, x, wideLanes);
        if constexpr (WideHalves == 0)
        {
            return narrow;
        }
        const __m256 wide = allpass<Precision::Wide, WideHalves>(k, s, x, wideLanes);
        return select(wideLanes, wide, narrow);
    }
}

// tarvioMonoStep on eight lanes, operation for operation (comparisons as the SSE ones).
template <Precision P, unsigned WideHalves = 3>
[[gnu::always_inline]] inline __m256 step(const TarvioMonoLaneBand& k, Running& s, __m256 x,
                                          __m256 wideLanes = _mm256_setzero_ps())
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256d lineOffset = _mm256_set1_pd(kTarvioMonoLineOffset);
    const __m256 floorGain = _mm256_loadu_ps(k.floorGain);

    const __m256 y = allpass<P, WideHalves>(k, s, x, wideLanes);
    const __m256 h = _mm256_mul_ps(half, _mm256_add_ps(x, y));
    const __m256 d = _mm256_sub_ps(x, y);
    const __m256 out = _mm256_add_ps(_mm256_mul_ps(d, s.gain), h);
    const __m256 e = _mm256_sub_ps(_mm256_sub_ps(x, h), _mm256_mul_ps(d, _mm256_loadu_ps(k.detectGain)));
    s.envelope = _mm256_add_ps(_mm256_mul_ps(_mm256_andnot_ps(signBit, e), _mm256_loadu_ps(k.envWeight)),
                               _mm256_mul_ps(_mm256_loadu_ps(k.envDecay), s.envelope));

    // The line and the upper threshold matter only where some lane is above the lower one.
    const __m256 atFloor = _mm256_cmp_ps(s.envelope, _mm256_loadu_ps(k.lowerThreshold), _CMP_LE_OQ);
    if (_mm256_movemask_ps(atFloor) == 0xFF)
    {
        s.gain = floorGain;
        return out;
    }
    const __m256 line = _mm256_mul_ps(s.envelope, _mm256_loadu_ps(k.slope));
    const __m256d low = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(line)), lineOffset);
    const __m256d high = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(line, 1)), lineOffset);
    __m256 lineGain = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
    lineGain = select(_mm256_cmp_ps(lineGain, floorGain, _CMP_LT_OQ), floorGain, lineGain);
    const __m256 aboveLower =
        select(_mm256_cmp_ps(s.envelope, _mm256_loadu_ps(k.upperThreshold), _CMP_LE_OQ), lineGain, half);
    s.gain = select(atFloor, floorGain, aboveLower);
    return out;
}

template <Precision P>
Running load(const TarvioMonoLaneBand& k)
{
    Running s{};
    if constexpr (P != Precision::Narrow)
    {
        s.wideInner[0] = _mm256_loadu_pd(k.wideInner);
        s.wideInner[1] = _mm256_loadu_pd(k.wideInner + 4);
        s.wideOuter[0] = _mm256_loadu_pd(k.wideOuter);
        s.wideOuter[1] = _mm256_loadu_pd(k.wideOuter + 4);
    }
    if constexpr (P != Precision::Wide)
    {
        s.inner = _mm256_loadu_ps(k.inner);
        s.outer = _mm256_loadu_ps(k.outer);
    }
    s.envelope = _mm256_loadu_ps(k.envelope);
    s.gain = _mm256_loadu_ps(k.gain);
    return s;
}

template <Precision P>
void store(TarvioMonoLaneBand& k, const Running& s)
{
    if constexpr (P != Precision::Narrow)
    {
        _mm256_storeu_pd(k.wideInner, s.wideInner[0]);
        _mm256_storeu_pd(k.wideInner + 4, s.wideInner[1]);
        _mm256_storeu_pd(k.wideOuter, s.wideOuter[0]);
        _mm256_storeu_pd(k.wideOuter + 4, s.wideOuter[1]);
    }
    if constexpr (P != Precision::Wide)
    {
        _mm256_storeu_ps(k.inner, s.inner);
        _mm256_storeu_ps(k.outer, s.outer);
    }
    _mm256_storeu_ps(k.envelope, s.envelope);
    _mm256_storeu_ps(k.gain, s.gain);
}

// Bit b of Wide: band b is wide.
template <int Bands, unsigned Wide>
void run(TarvioMonoLaneBand* bands, float* data, int n)
{
    constexpr auto isWide = [](int b) { return ((Wide >> b) & 1u) != 0; };
    Running s[Bands];
#pragma GCC unroll 3
    for (int b = 0; b < Bands; ++b)
    {
        s[b] = isWide(b) ? load<Precision::Wide>(bands[b]) : load<Precision::Narrow>(bands[b]);
    }
    runSkewed<Bands, __m256>(
        n, [&](int i) { return _mm256_loadu_ps(data + kTarvioMonoMaxLanes * i); },
        [&](int i, __m256 y) { _mm256_storeu_ps(data + kTarvioMonoMaxLanes * i, y); },
        [&](int b, __m256 x) __attribute__((always_inline)) {
            return isWide(b) ? step<Precision::Wide>(bands[b], s[b], x) : step<Precision::Narrow>(bands[b], s[b], x);
        });
#pragma GCC unroll 3
    for (int b = 0; b < Bands; ++b)
    {
        if (isWide(b))
        {
            store<Precision::Wide>(bands[b], s[b]);
        }
        else
        {
            store<Precision::Narrow>(bands[b], s[b]);
        }
    }
}

template <int Bands, unsigned Wide = 0>
void runWith(unsigned wideBands, TarvioMonoLaneBand* bands, float* data, int n)
{
    if constexpr (Wide + 1 < (1u << Bands))
    {
        if (wideBands != Wide)
        {
            runWith<Bands, Wide + 1>(wideBands, bands, data, n);
            return;
        }
    }
    run<Bands, Wide>(bands, data, n);
}

// Rows of eight lanes: r[j] lane l becomes r[l] lane j.
inline void transpose(__m256 (&r)[8])
{
    __m256 t[8], u[8];
#pragma GCC unroll 4
    for (int j = 0; j < 8; j += 2)
    {
        t[j] = _mm256_unpacklo_ps(r[j], r[j + 1]);
        t[j + 1] = _mm256_unpackhi_ps(r[j], r[j + 1]);
    }
#pragma GCC unroll 2
    for (int j = 0; j < 8; j += 4)
    {
        u[j] = _mm256_shuffle_ps(t[j], t[j + 2], 0x44);
        u[j + 1] = _mm256_shuffle_ps(t[j], t[j + 2], 0xEE);
        u[j + 2] = _mm256_shuffle_ps(t[j + 1], t[j + 3], 0x44);
        u[j + 3] = _mm256_shuffle_ps(t[j + 1], t[j + 3], 0xEE);
    }
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
    {
        r[j] = _mm256_permute2f128_ps(u[j], u[j + 4], 0x20);
        r[j + 4] = _mm256_permute2f128_ps(u[j], u[j + 4], 0x31);
    }
}

// Frames of the channels into data, eight lanes a frame; lanes from channels on are zero.
// False where a sample is not usable (then data is incomplete).
bool interleave(const float* const* in, int channels, float* data, int n)
{
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256 limit = _mm256_set1_ps(kTarvioMonoInputLimit);
    __m256 unusable = _mm256_setzero_ps();
    int i = 0;
    for (; i + kTarvioMonoMaxLanes <= n; i += kTarvioMonoMaxLanes)
    {
        __m256 r[8];
#pragma GCC unroll 8
        for (int c = 0; c < kTarvioMonoMaxLanes; ++c)
        {
            r[c] = c < channels ? _mm256_loadu_ps(in[c] + i) : _mm256_setzero_ps();
            unusable = _mm256_or_ps(unusable, _mm256_cmp_ps(_mm256_andnot_ps(signBit, r[c]), limit, _CMP_NLE_UQ));
        }
        transpose(r);
#pragma GCC unroll 8
        for (int j = 0; j < kTarvioMonoMaxLanes; ++j)
        {
            _mm256_storeu_ps(data + kTarvioMonoMaxLanes * (i + j), r[j]);
        }
    }
    bool usable = _mm256_movemask_ps(unusable) == 0;
    for (; i < n; ++i)
    {
        for (int c = 0; c < kTarvioMonoMaxLanes; ++c)
        {
            data[kTarvioMonoMaxLanes * i + c] = c < channels ? in[c][i] : 0.0f;
            usable = usable && (c >= channels || tarvioMonoUsable(in[c][i]));
        }
    }
    return usable;
}

void deinterleave(const float* data, int channels, float* const* out, int n)
{
    int i = 0;
    for (; i + kTarvioMonoMaxLanes <= n; i += kTarvioMonoMaxLanes)
    {
        __m256 r[8];
#pragma GCC unroll 8
        for (int j = 0; j < kTarvioMonoMaxLanes; ++j)
        {
            r[j] = _mm256_loadu_ps(data + kTarvioMonoMaxLanes * (i + j));
        }
        transpose(r);
#pragma GCC unroll 8
        for (int c = 0; c < kTarvioMonoMaxLanes; ++c)
        {
            if (c < channels)
            {
                _mm256_storeu_ps(out[c] + i, r[c]);
            }
        }
    }
    for (; i < n; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            out[c][i] = data[kTarvioMonoMaxLanes * i + c];
        }
    }
}

// All bits set in lane l where bit l of mask is, else none. Built in memory: the lane bits as
// floats would be subnormals, which the audio thread's denormal guard reads as zeros.
inline __m256 laneMask(unsigned mask)
{
    std::int32_t bits[kTarvioMonoMaxLanes];
    for (int l = 0; l < kTarvioMonoMaxLanes; ++l)
    {
        bits[l] = ((mask >> l) & 1u) != 0 ? -1 : 0;
    }
    return _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits)));
}

// Lane l takes lane l − 1; lane 0 and the lanes that blend drops are overwritten by the caller.
inline __m256 shiftUp(__m256 v)
{
    const __m256 rotated = _mm256_permute_ps(v, _MM_SHUFFLE(2, 1, 0, 3));  // in each half: 3 0 1 2
    const __m256 lowToHigh = _mm256_permute2f128_ps(rotated, rotated, 0x08);
    return _mm256_blend_ps(rotated, lowToHigh, 0x11);
}

template <int Lane>
inline float laneOf(__m256 v)
{
    const __m128 half = Lane < 4 ? _mm256_castps256_ps128(v) : _mm256_extractf128_ps(v, 1);
    return _mm_cvtss_f32(_mm_permute_ps(half, Lane % 4));
}

inline __m256d select(__m256d mask, __m256d yes, __m256d no)
{
    return _mm256_or_pd(_mm256_and_pd(mask, yes), _mm256_andnot_pd(mask, no));
}

// Blends by mask, not blendv: AVX has no 256-bit integer compare, and the compiler, reading
// blendv as one, would split it into a branch a lane.
[[gnu::always_inline]] inline void keepWhereInvalid(Running& s, const Running& before, __m256 valid,
                                                    const __m256d (&validWide)[2])
{
    s.inner = select(valid, s.inner, before.inner);
    s.outer = select(valid, s.outer, before.outer);
    s.envelope = select(valid, s.envelope, before.envelope);
    s.gain = select(valid, s.gain, before.gain);
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h)
    {
        s.wideInner[h] = select(validWide[h], s.wideInner[h], before.wideInner[h]);
        s.wideOuter[h] = select(validWide[h], s.wideOuter[h], before.wideOuter[h]);
    }
}

// Lane c·Bands + b runs band b of channel c, kLag steps behind band b − 1: in step j it works on
// sample j − kLag·b, on the output band b − 1 gave kLag steps before. Two steps apart, a band's
// input is ready a step before it is needed, so the lanes run at the pace of a band's own
// recursion. The first and last steps keep the lanes that have no sample.
template <int Channels, int Bands, unsigned WideHalves>
void runBandLanes(TarvioMonoLaneBand& k, unsigned wideLanes, const float* const* in, float* const* out, int n)
{
    constexpr int kLag = 3;
    constexpr int kLanes = Channels * Bands;
    constexpr int kDelay = kLag * (Bands - 1);  // steps from a sample's input to its output
    constexpr int kFirstBands = Channels == 1 ? 1 : 1 | 1 << Bands;
    const __m256 used = laneMask((1u << kLanes) - 1);
    const __m256 wide = laneMask(wideLanes);
    float lag[kTarvioMonoMaxLanes] = {};
    double wideLag[kTarvioMonoMaxLanes] = {};
    for (int l = 0; l < kLanes; ++l)
    {
        lag[l] = static_cast<float>(kLag * (l % Bands));
        wideLag[l] = lag[l];
    }
    const __m256 lags = _mm256_loadu_ps(lag);
    const __m256d wideLags[2] = {_mm256_loadu_pd(wideLag), _mm256_loadu_pd(wideLag + 4)};

    Running s = load<Precision::PerLane>(k);
    __m256 past[kLag] = {};  // past[d]: the output of the step d + 1 steps back
    const auto stepAt = [&](int j, auto checked) __attribute__((always_inline))
    {
        __m256 inputs = _mm256_setzero_ps();
        if (!decltype(checked)::value || j < n)
        {
            inputs = _mm256_broadcast_ss(in[0] + j);
            if constexpr (Channels == 2)
            {
                constexpr int kSecondChannel = ((1 << kLanes) - 1) & ~((1 << Bands) - 1);
                inputs = _mm256_blend_ps(inputs, _mm256_broadcast_ss(in[1] + j), kSecondChannel);
            }
        }
        const __m256 x = _mm256_and_ps(_mm256_blend_ps(shiftUp(past[kLag - 1]), inputs, kFirstBands), used);
        const Running previous = s;
        const __m256 y = step<Precision::PerLane, WideHalves>(k, s, x, wide);
        const int i = j - kDelay;
        if constexpr (decltype(checked)::value)
        {
            const __m256 index = _mm256_sub_ps(_mm256_set1_ps(static_cast<float>(j)), lags);
            const __m256 valid = _mm256_and_ps(_mm256_cmp_ps(index, _mm256_setzero_ps(), _CMP_GE_OQ),
                                               _mm256_cmp_ps(index, _mm256_set1_ps(static_cast<float>(n)), _CMP_LT_OQ));
            __m256d validWide[2];
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h)
            {
                const __m256d wideIndex = _mm256_sub_pd(_mm256_set1_pd(j), wideLags[h]);
                validWide[h] = _mm256_and_pd(_mm256_cmp_pd(wideIndex, _mm256_setzero_pd(), _CMP_GE_OQ),
                                             _mm256_cmp_pd(wideIndex, _mm256_set1_pd(n), _CMP_LT_OQ));
            }
            keepWhereInvalid(s, previous, valid, validWide);
        }
        if (!decltype(checked)::value || (i >= 0 && i < n))
        {
            out[0][i] = laneOf<Bands - 1>(y);
            if constexpr (Channels == 2)
            {
                out[1][i] = laneOf<2 * Bands - 1>(y);
            }
        }
#pragma GCC unroll 4
        for (int d = kLag - 1; d > 0; --d)
        {
            past[d] = past[d - 1];
        }
        past[0] = y;
    };
    int j = 0;
    for (; j < kDelay && j < n + kDelay; ++j)
    {
        stepAt(j, std::true_type{});
    }
    for (; j < n; ++j)
    {
        stepAt(j, std::false_type{});
    }
    for (; j < n + kDelay; ++j)
    {
        stepAt(j, std::true_type{});
    }
    store<Precision::PerLane>(k, s);
}

// The double-precision section only on the halves that hold a wide lane.
template <int Channels, int Bands>
void runBandLanesWith(TarvioMonoLaneBand& k, unsigned wideLanes, const float* const* in, float* const* out, int n)
{
    constexpr bool kHighLanes = Channels * Bands > 4;
    const int low = (wideLanes & 0x0Fu) != 0 ? 1 : 0;
    const int high = kHighLanes && (wideLanes & 0xF0u) != 0 ? 2 : 0;
    switch (low | high)
    {
    case 0:
        runBandLanes<Channels, Bands, 0>(k, wideLanes, in, out, n);
        break;
    case 1:
        runBandLanes<Channels, Bands, 1>(k, wideLanes, in, out, n);
        break;
    case 2:
        runBandLanes<Channels, Bands, kHighLanes ? 2 : 0>(k, wideLanes, in, out, n);
        break;
    default:
        runBandLanes<Channels, Bands, kHighLanes ? 3 : 1>(k, wideLanes, in, out, n);
        break;
    }
}

}  // namespace

bool tarvioMonoLanesAvx(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, const float* const* in,
                        float* const* out, int channels, float* data, int n) noexcept
{
    if (!interleave(in, channels, data, n))
    {
        _mm256_zeroupper();
        return false;
    }
    switch (bandCount)
    {
    case 1:
        runWith<1>(wideBands, bands, data, n);
        break;
    case 2:
        runWith<2>(wideBands, bands, data, n);
        break;
    case 3:
        runWith<3>(wideBands, bands, data, n);
        break;
    default:
        break;
    }
    deinterleave(data, channels, out, n);
    _mm256_zeroupper();
    return true;
}

void tarvioMonoBandLanesAvx(TarvioMonoLaneBand& lanes, int channels, int bandCount, unsigned wideLanes,
                            const float* const* in, float* const* out, int n) noexcept
{
    switch (channels * 4 + bandCount)
    {
    case 4 + 1:
        runBandLanesWith<1, 1>(lanes, wideLanes, in, out, n);
        break;
    case 4 + 2:
        runBandLanesWith<1, 2>(lanes, wideLanes, in, out, n);
        break;
    case 4 + 3:
        runBandLanesWith<1, 3>(lanes, wideLanes, in, out, n);
        break;
    case 8 + 1:
        runBandLanesWith<2, 1>(lanes, wideLanes, in, out, n);
        break;
    case 8 + 2:
        runBandLanesWith<2, 2>(lanes, wideLanes, in, out, n);
        break;
    case 8 + 3:
        runBandLanesWith<2, 3>(lanes, wideLanes, in, out, n);
        break;
    default:
        break;
    }
    _mm256_zeroupper();
}
