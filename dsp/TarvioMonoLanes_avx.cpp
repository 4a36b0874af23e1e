// Built with AVX enabled (and no FMA): reached only where the processor has AVX.
#include "dsp/TarvioMonoLaneKernels.h"
#include "dsp/TarvioMonoSkew.h"
#include "dsp/TarvioMonoStep.h"

#include <immintrin.h>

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

inline __m256 select(__m256 mask, __m256 yes, __m256 no)
{
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

// The allpass section of tarvioMonoStep on eight lanes: advances the states, returns y.
template <bool Wide>
inline __m256 allpass(const TarvioMonoLaneBand& k, Running& s, __m256 x)
{
    if constexpr (Wide)
    {
        const __m256d xs[2] = {_mm256_cvtps_pd(_mm256_castps256_ps128(x)),
                               _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1))};
        __m128 ys[2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h)
        {
            const __m256d t = _mm256_mul_pd(_mm256_sub_pd(xs[h], s.wideOuter[h]), _mm256_loadu_pd(k.wideBand + 4 * h));
            ys[h] = _mm256_cvtpd_ps(_mm256_add_pd(s.wideOuter[h], t));
            const __m256d w = _mm256_sub_pd(_mm256_add_pd(xs[h], t), s.wideInner[h]);
            s.wideInner[h] =
                _mm256_add_pd(s.wideInner[h], _mm256_mul_pd(w, _mm256_loadu_pd(k.wideCentreDistance + 4 * h)));
            s.wideOuter[h] = _mm256_sub_pd(s.wideInner[h], w);
        }
        return _mm256_insertf128_ps(_mm256_castps128_ps256(ys[0]), ys[1], 1);
    }
    else
    {
        const __m256 t = _mm256_mul_ps(_mm256_sub_ps(x, s.outer), _mm256_loadu_ps(k.band));
        const __m256 y = _mm256_add_ps(s.outer, t);
        const __m256 v = _mm256_add_ps(x, t);
        const __m256 w = _mm256_sub_ps(v, s.inner);
        s.inner = _mm256_add_ps(s.inner, _mm256_mul_ps(w, _mm256_loadu_ps(k.centreDistance)));
        s.outer = _mm256_sub_ps(s.inner, w);
        return y;
    }
}

// tarvioMonoStep on eight lanes, operation for operation (comparisons as the SSE ones).
template <bool Wide>
inline __m256 step(const TarvioMonoLaneBand& k, Running& s, __m256 x)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256d lineOffset = _mm256_set1_pd(kTarvioMonoLineOffset);
    const __m256 floorGain = _mm256_loadu_ps(k.floorGain);

    const __m256 y = allpass<Wide>(k, s, x);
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

template <bool Wide>
Running load(const TarvioMonoLaneBand& k)
{
    Running s{};
    if constexpr (Wide)
    {
        s.wideInner[0] = _mm256_loadu_pd(k.wideInner);
        s.wideInner[1] = _mm256_loadu_pd(k.wideInner + 4);
        s.wideOuter[0] = _mm256_loadu_pd(k.wideOuter);
        s.wideOuter[1] = _mm256_loadu_pd(k.wideOuter + 4);
    }
    else
    {
        s.inner = _mm256_loadu_ps(k.inner);
        s.outer = _mm256_loadu_ps(k.outer);
    }
    s.envelope = _mm256_loadu_ps(k.envelope);
    s.gain = _mm256_loadu_ps(k.gain);
    return s;
}

template <bool Wide>
void store(TarvioMonoLaneBand& k, const Running& s)
{
    if constexpr (Wide)
    {
        _mm256_storeu_pd(k.wideInner, s.wideInner[0]);
        _mm256_storeu_pd(k.wideInner + 4, s.wideInner[1]);
        _mm256_storeu_pd(k.wideOuter, s.wideOuter[0]);
        _mm256_storeu_pd(k.wideOuter + 4, s.wideOuter[1]);
    }
    else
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
        s[b] = isWide(b) ? load<true>(bands[b]) : load<false>(bands[b]);
    }
    runSkewed<Bands, __m256>(
        n, [&](int i) { return _mm256_loadu_ps(data + kTarvioMonoMaxLanes * i); },
        [&](int i, __m256 y) { _mm256_storeu_ps(data + kTarvioMonoMaxLanes * i, y); },
        [&](int b, __m256 x) { return isWide(b) ? step<true>(bands[b], s[b], x) : step<false>(bands[b], s[b], x); });
#pragma GCC unroll 3
    for (int b = 0; b < Bands; ++b)
    {
        if (isWide(b))
        {
            store<true>(bands[b], s[b]);
        }
        else
        {
            store<false>(bands[b], s[b]);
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

}  // namespace

void tarvioMonoLanesAvx(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, float* data, int n) noexcept
{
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
    _mm256_zeroupper();
}
