/*
 * Filters up to eight channels at once with SSE2, in one or two groups of four lanes. The entry
 * point lays the channels out as frames in data, runs one to three bands over them in place, then
 * copies the lanes to the outputs. Band count, group count and the set of double-precision bands
 * become template arguments on the way. A band's states move from its lanes to registers before
 * the block and back after it, so the next block continues from them. An unusable input sample
 * ends the call before a band or an output is touched.
 */
#include "dsp/TarvioMonoLaneKernels.h"
#include "dsp/TarvioMonoSkew.h"
#include "dsp/TarvioMonoStep.h"

#include <emmintrin.h>

namespace
{

// The running values of one band in one group of four lanes, kept in registers through the
// block: the allpass states in the band's precision (the other pair unused), the envelope and
// gain. The coefficients are read from the band's lanes as they are needed.
struct Running
{
    __m128 inner, outer;
    // Two doubles fill a register: index 0 holds lanes 0 and 1 of the group, index 1 lanes 2 and
    // 3.
    __m128d wideInner[2], wideOuter[2];
    __m128 envelope, gain;
};

// Works bit by bit, so each mask lane must be all ones or all zeros, as the comparisons produce.
inline __m128 select(__m128 mask, __m128 yes, __m128 no)
{
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// The allpass section of tarvioMonoStep on four lanes (from lane on): advances the states,
// returns y.
template <bool Wide>
[[gnu::always_inline]] inline __m128 allpass(const TarvioMonoLaneBand& k, int lane, Running& s, __m128 x)
{
    if constexpr (Wide)
    {
        // The conversion widens only the lower two floats, so movehl first brings lanes 2 and 3
        // down.
        const __m128d xs[2] = {_mm_cvtps_pd(x), _mm_cvtps_pd(_mm_movehl_ps(x, x))};
        __m128 ys[2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h)
        {
            // The offset counts single lanes: group 1 has lane = 4, so h = 1 reads elements 6 and
            // 7.
            const __m128d t = _mm_mul_pd(_mm_sub_pd(xs[h], s.wideOuter[h]), _mm_loadu_pd(k.wideBand + lane + 2 * h));
            // Only y is rounded to single precision; the states stay double from sample to sample.
            ys[h] = _mm_cvtpd_ps(_mm_add_pd(s.wideOuter[h], t));
            const __m128d w = _mm_sub_pd(_mm_add_pd(xs[h], t), s.wideInner[h]);
            s.wideInner[h] =
                _mm_add_pd(s.wideInner[h], _mm_mul_pd(w, _mm_loadu_pd(k.wideCentreDistance + lane + 2 * h)));
            s.wideOuter[h] = _mm_sub_pd(s.wideInner[h], w);
        }
        return _mm_movelh_ps(ys[0], ys[1]);
    }
    else
    {
        const __m128 t = _mm_mul_ps(_mm_sub_ps(x, s.outer), _mm_loadu_ps(k.band + lane));
        const __m128 y = _mm_add_ps(s.outer, t);
        const __m128 v = _mm_add_ps(x, t);
        const __m128 w = _mm_sub_ps(v, s.inner);
        // w was taken from the old inner state, and outer needs the new one, so this order is
        // fixed. From zero states with x = 1, band 0.5 and centreDistance 0.25: t = 0.5, y = 0.5,
        // w = 1.5, inner = 0.375, outer = -1.125.
        s.inner = _mm_add_ps(s.inner, _mm_mul_ps(w, _mm_loadu_ps(k.centreDistance + lane)));
        s.outer = _mm_sub_ps(s.inner, w);
        return y;
    }
}

// tarvioMonoStep on four lanes (from lane on), operation for operation.
template <bool Wide>
[[gnu::always_inline]] inline __m128 step(const TarvioMonoLaneBand& k, int lane, Running& s, __m128 x)
{
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128d lineOffset = _mm_set1_pd(kTarvioMonoLineOffset);
    const __m128 floorGain = _mm_loadu_ps(k.floorGain + lane);

    const __m128 y = allpass<Wide>(k, lane, s, x);
    const __m128 h = _mm_mul_ps(half, _mm_add_ps(x, y));
    const __m128 d = _mm_sub_ps(x, y);
    // Uses the gain left by the previous sample; the one worked out below acts on the next. A gain
    // of 0.5 gives 0.5(x + y) + 0.5(x - y), which is x again apart from rounding.
    const __m128 out = _mm_add_ps(_mm_mul_ps(d, s.gain), h);
    const __m128 e = _mm_sub_ps(_mm_sub_ps(x, h), _mm_mul_ps(d, _mm_loadu_ps(k.detectGain + lane)));
    // Clearing the sign bit gives |e|, which is weighted and added to the decayed old envelope.
    s.envelope = _mm_add_ps(_mm_mul_ps(_mm_andnot_ps(signBit, e), _mm_loadu_ps(k.envWeight + lane)),
                            _mm_mul_ps(_mm_loadu_ps(k.envDecay + lane), s.envelope));

    // The line and the upper threshold matter only where some lane is above the lower one.
    const __m128 atFloor = _mm_cmple_ps(s.envelope, _mm_loadu_ps(k.lowerThreshold + lane));
    // With all four lanes at the floor the full path would select floorGain everywhere too, so
    // leaving early changes no result.
    if (_mm_movemask_ps(atFloor) == 0xF)
    {
        s.gain = floorGain;
        return out;
    }
    const __m128 line = _mm_mul_ps(s.envelope, _mm_loadu_ps(k.slope + lane));
    // The offset is subtracted in double and only the difference is rounded to float; subtracting
    // in float could give other low bits.
    const __m128d low = _mm_sub_pd(_mm_cvtps_pd(line), lineOffset);
    const __m128d high = _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(line, line)), lineOffset);
    __m128 lineGain = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
    lineGain = select(_mm_cmplt_ps(lineGain, floorGain), floorGain, lineGain);
    const __m128 aboveLower = select(_mm_cmple_ps(s.envelope, _mm_loadu_ps(k.upperThreshold + lane)), lineGain, half);
    // Up to the lower threshold the gain is the floor, up to the upper one the line (at least the
    // floor), and above it 0.5. The floor is selected last, so it wins wherever both comparisons
    // hold.
    s.gain = select(atFloor, floorGain, aboveLower);
    return out;
}

// One frame of every group's lanes.
template <int Groups>
struct Frame
{
    // With two groups, group[1] holds lanes 4 to 7 of the same sample.
    __m128 group[Groups];
};

template <bool Wide>
Running load(const TarvioMonoLaneBand& k, int lane)
{
    // Zeroes the pair of states that is not loaded.
    Running s{};
    if constexpr (Wide)
    {
        for (int h = 0; h < 2; ++h)
        {
            s.wideInner[h] = _mm_loadu_pd(k.wideInner + lane + 2 * h);
            s.wideOuter[h] = _mm_loadu_pd(k.wideOuter + lane + 2 * h);
        }
    }
    else
    {
        s.inner = _mm_loadu_ps(k.inner + lane);
        s.outer = _mm_loadu_ps(k.outer + lane);
    }
    s.envelope = _mm_loadu_ps(k.envelope + lane);
    s.gain = _mm_loadu_ps(k.gain + lane);
    return s;
}

// Wide must match the load that filled s: the other pair is zero there and would overwrite the
// band's states. The pair not in use keeps its values in the band.
template <bool Wide>
void store(TarvioMonoLaneBand& k, int lane, const Running& s)
{
    if constexpr (Wide)
    {
        for (int h = 0; h < 2; ++h)
        {
            _mm_storeu_pd(k.wideInner + lane + 2 * h, s.wideInner[h]);
            _mm_storeu_pd(k.wideOuter + lane + 2 * h, s.wideOuter[h]);
        }
    }
    else
    {
        _mm_storeu_ps(k.inner + lane, s.inner);
        _mm_storeu_ps(k.outer + lane, s.outer);
    }
    _mm_storeu_ps(k.envelope + lane, s.envelope);
    _mm_storeu_ps(k.gain + lane, s.gain);
}

// Bit b of Wide: band b is wide.
template <int Bands, int Groups, unsigned Wide>
void run(TarvioMonoLaneBand* bands, float* data, int n)
{
    // For example, Wide = 5 makes bands 0 and 2 wide and band 1 narrow.
    constexpr auto isWide = [](int b) { return ((Wide >> b) & 1u) != 0; };
    Running s[Groups][Bands];
#pragma GCC unroll 2
    for (int g = 0; g < Groups; ++g)
    {
#pragma GCC unroll 3
        for (int b = 0; b < Bands; ++b)
        {
            s[g][b] = isWide(b) ? load<true>(bands[b], 4 * g) : load<false>(bands[b], 4 * g);
        }
    }
    runSkewed<Bands, Frame<Groups>>(
        n,
        [&](int i) {
            Frame<Groups> x;
#pragma GCC unroll 2
            for (int g = 0; g < Groups; ++g)
            {
                // With two groups, sample 3 of group 1 starts at 4 * (2 * 3 + 1) = 28.
                x.group[g] = _mm_loadu_ps(data + 4 * (Groups * i + g));
            }
            return x;
        },
        [&](int i, const Frame<Groups>& y) {
#pragma GCC unroll 2
            for (int g = 0; g < Groups; ++g)
            {
                _mm_storeu_ps(data + 4 * (Groups * i + g), y.group[g]);
            }
        },
        [&](int b, Frame<Groups> x) __attribute__((always_inline)) {
#pragma GCC unroll 2
            for (int g = 0; g < Groups; ++g)
            {
                // The groups share only the sample index; each has its own states and its own part
                // of the coefficients.
                x.group[g] = isWide(b) ? step<true>(bands[b], 4 * g, s[g][b], x.group[g])
                                       : step<false>(bands[b], 4 * g, s[g][b], x.group[g]);
            }
            return x;
        });
#pragma GCC unroll 2
    for (int g = 0; g < Groups; ++g)
    {
#pragma GCC unroll 3
        for (int b = 0; b < Bands; ++b)
        {
            if (isWide(b))
            {
                store<true>(bands[b], 4 * g, s[g][b]);
            }
            else
            {
                store<false>(bands[b], 4 * g, s[g][b]);
            }
        }
    }
}

// Counts Wide up from 0 until it equals wideBands. The last value, all bands wide, is taken
// without a comparison: with two bands, 0, 1 and 2 are tested and 3 is what remains. So wideBands
// must have no bit set at Bands or above.
template <int Bands, int Groups, unsigned Wide = 0>
void runWith(unsigned wideBands, TarvioMonoLaneBand* bands, float* data, int n)
{
    if constexpr (Wide + 1 < (1u << Bands))
    {
        if (wideBands != Wide)
        {
            runWith<Bands, Groups, Wide + 1>(wideBands, bands, data, n);
            return;
        }
    }
    run<Bands, Groups, Wide>(bands, data, n);
}

// Frames of the channels into data, groups of four lanes a frame; lanes from channels on are
// zero. False where a sample is not usable (then data is incomplete).
bool interleave(const float* const* in, int channels, float* data, int n, int groups)
{
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 limit = _mm_set1_ps(kTarvioMonoInputLimit);
    __m128 unusable = _mm_setzero_ps();
    const int stride = 4 * groups;
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        for (int g = 0; g < groups; ++g)
        {
            __m128 r[4];
            for (int l = 0; l < 4; ++l)
            {
                // Lanes without a channel must not index in, which need only hold channels
                // pointers.
                r[l] = 4 * g + l < channels ? _mm_loadu_ps(in[4 * g + l] + i) : _mm_setzero_ps();
                // "Not less or equal" is also true for NaN, which a plain "greater than" would let
                // through. The marks are gathered and tested once after the loop.
                unusable = _mm_or_ps(unusable, _mm_cmpnle_ps(_mm_andnot_ps(signBit, r[l]), limit));
            }
            // Turns four samples of one channel per register into four channels of one sample per
            // register.
            _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
            for (int j = 0; j < 4; ++j)
            {
                _mm_storeu_ps(data + stride * (i + j) + 4 * g, r[j]);
            }
        }
    }
    bool usable = _mm_movemask_ps(unusable) == 0;
    // The last zero to three frames, one sample at a time.
    for (; i < n; ++i)
    {
        for (int c = 0; c < stride; ++c)
        {
            data[stride * i + c] = c < channels ? in[c][i] : 0.0f;
            usable = usable && (c >= channels || tarvioMonoUsable(in[c][i]));
        }
    }
    return usable;
}

void deinterleave(const float* data, int channels, float* const* out, int n, int groups)
{
    const int stride = 4 * groups;
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        for (int g = 0; g < groups; ++g)
        {
            __m128 r[4];
            for (int j = 0; j < 4; ++j)
            {
                r[j] = _mm_loadu_ps(data + stride * (i + j) + 4 * g);
            }
            _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
            // Stops at the last channel: with six channels, group 1 writes lanes 0 and 1 only.
            for (int l = 0; l < 4 && 4 * g + l < channels; ++l)
            {
                _mm_storeu_ps(out[4 * g + l] + i, r[l]);
            }
        }
    }
    for (; i < n; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            out[c][i] = data[stride * i + c];
        }
    }
}

template <int Groups>
void runBands(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, float* data, int n)
{
    switch (bandCount)
    {
    case 1:
        runWith<1, Groups>(wideBands, bands, data, n);
        break;
    case 2:
        runWith<2, Groups>(wideBands, bands, data, n);
        break;
    case 3:
        runWith<3, Groups>(wideBands, bands, data, n);
        break;
    // Any other count leaves data as it was interleaved, so the outputs receive the input.
    default:
        break;
    }
}

}  // namespace

// data needs room for 4 * groups * n floats, and channels may be at most 4 * groups. All input is
// read into data before the first output is written, so in and out may be the same buffers.
bool tarvioMonoLanesSse2(TarvioMonoLaneBand* bands, int bandCount, unsigned wideBands, const float* const* in,
                         float* const* out, int channels, float* data, int n, int groups) noexcept
{
    if (!interleave(in, channels, data, n, groups))
    {
        return false;
    }
    // Every value but 2 runs as one group, while data is laid out by groups itself, so groups must
    // be 1 or 2.
    if (groups == 2)
    {
        runBands<2>(bands, bandCount, wideBands, data, n);
    }
    else
    {
        runBands<1>(bands, bandCount, wideBands, data, n);
    }
    deinterleave(data, channels, out, n, groups);
    return true;
}
