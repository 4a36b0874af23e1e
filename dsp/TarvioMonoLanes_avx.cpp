// Built with AVX enabled (and no FMA): reached only where the processor has AVX.
#include "dsp/TarvioMonoLaneKernels.h"
#include "dsp/TarvioMonoSkew.h"
#include "dsp/TarvioMonoStep.h"

#include <immintrin.h>

namespace
{

// The running values of one band, kept in registers through the block; the coefficients are
// read from the band's lanes as they are needed.
struct Running
{
    __m256 inner, outer, envelope, gain;
};

// Bitwise choice per lane: the mask has to be all ones or all zeros in a lane, as the comparisons
// deliver it.
inline __m256 select(__m256 mask, __m256 yes, __m256 no)
{
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

// tarvioMonoStep on eight lanes, operation for operation (comparisons as the SSE ones).
inline __m256 step(const TarvioMonoLaneBand& k, Running& s, __m256 x)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256d lineOffset = _mm256_set1_pd(kTarvioMonoLineOffset);
    const __m256 floorGain = _mm256_loadu_ps(k.floorGain);

    // The old outer state feeds both t and y, so it may only be replaced after them.
    const __m256 t = _mm256_mul_ps(_mm256_sub_ps(x, s.outer), _mm256_loadu_ps(k.band));
    const __m256 y = _mm256_add_ps(s.outer, t);
    const __m256 v = _mm256_add_ps(x, t);
    const __m256 w = _mm256_sub_ps(v, s.inner);
    s.inner = _mm256_add_ps(s.inner, _mm256_mul_ps(w, _mm256_loadu_ps(k.centreDistance)));
    // Uses the inner state just updated: the result is old inner + w·(centreDistance − 1). With
    // inner 0.2, w 1 and distance 0.1, inner becomes 0.3 and outer −0.7.
    s.outer = _mm256_sub_ps(s.inner, w);
    const __m256 h = _mm256_mul_ps(half, _mm256_add_ps(x, y));
    const __m256 d = _mm256_sub_ps(x, y);
    // The gain is the one left by the previous sample; at 0.5 the sum gives back x, up to
    // rounding.
    const __m256 out = _mm256_add_ps(_mm256_mul_ps(d, s.gain), h);
    // x − h is d/2, so e amounts to d·(0.5 − detectGain), or 0.49·d for a detectGain of 0.01.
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
    // The offset is subtracted in double precision and the result rounded once. A register holds
    // four doubles, hence the two halves.
    const __m256d low = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(line)), lineOffset);
    const __m256d high = _mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(line, 1)), lineOffset);
    __m256 lineGain = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
    lineGain = select(_mm256_cmp_ps(lineGain, floorGain, _CMP_LT_OQ), floorGain, lineGain);
    const __m256 aboveLower =
        select(_mm256_cmp_ps(s.envelope, _mm256_loadu_ps(k.upperThreshold), _CMP_LE_OQ), lineGain, half);
    // Applied last, so lanes at or below the lower threshold get the floor gain whatever the line
    // gave them.
    s.gain = select(atFloor, floorGain, aboveLower);
    return out;
}

template <int Bands>
void run(TarvioMonoLaneBand* bands, float* data, int n)
{
    Running s[Bands];
#pragma GCC unroll 3
    for (int b = 0; b < Bands; ++b)
    {
        s[b] = {_mm256_loadu_ps(bands[b].inner), _mm256_loadu_ps(bands[b].outer), _mm256_loadu_ps(bands[b].envelope),
                _mm256_loadu_ps(bands[b].gain)};
    }
    // Frame i starts at float 8·i and is written back to where it was read.
    runSkewed<Bands, __m256>(
        n, [&](int i) { return _mm256_loadu_ps(data + kTarvioMonoMaxLanes * i); },
        [&](int i, __m256 y) { _mm256_storeu_ps(data + kTarvioMonoMaxLanes * i, y); },
        [&](int b, __m256 x) { return step(bands[b], s[b], x); });
#pragma GCC unroll 3
    for (int b = 0; b < Bands; ++b)
    {
        _mm256_storeu_ps(bands[b].inner, s[b].inner);
        _mm256_storeu_ps(bands[b].outer, s[b].outer);
        _mm256_storeu_ps(bands[b].envelope, s[b].envelope);
        _mm256_storeu_ps(bands[b].gain, s[b].gain);
    }
}

}  // namespace

void tarvioMonoLanesAvx(TarvioMonoLaneBand* bands, int bandCount, float* data, int n) noexcept
{
    switch (bandCount)
    {
    case 1:
        run<1>(bands, data, n);
        break;
    case 2:
        run<2>(bands, data, n);
        break;
    case 3:
        run<3>(bands, data, n);
        break;
    default:
        break;
    }
    // Clears the upper register halves, so SSE code that runs afterwards pays no transition
    // penalty.
    _mm256_zeroupper();
}
