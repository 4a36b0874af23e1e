// Built with AVX enabled (and no FMA: a product is rounded before it is added, never fused):
// four channels' single-precision products widened into the four lanes of a 256-bit register,
// the arithmetic of the baseline kernel lane by lane. Reached only where the processor has AVX.
#include "signal_utils/ResamplerKernels.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

namespace mirrow
{
namespace
{

// Lanes of a frame whose sums run side by side: two quads, or a quad and a pair.
constexpr int kMaxLanesAtOnce = 8;
using Results = float[kResamplerFramesAtOnce][kMaxLanesAtOnce];

// The widened products of four lanes and of two lanes.
inline __m256d quadProducts(const float* x, __m128 c)
{
    return _mm256_cvtps_pd(_mm_mul_ps(_mm_loadu_ps(x), c));
}

inline __m128d pairProducts(const float* x, __m128 c)
{
    double pair;
    std::memcpy(&pair, x, sizeof pair);
    return _mm_cvtps_pd(_mm_mul_ps(_mm_castpd_ps(_mm_set_sd(pair)), c));
}

// kFrames output frames of kQuads channel quads and kPairs (0 or 1) channel pairs after them,
// from lane on: frame i centred on x[i], with its phase's coefficients taps[i]. Every sum is a
// chain of dependent additions, and the chains run side by side. Frame i's values go to
// result[i].
template <int kFrames, int kQuads, int kPairs>
inline void filterFrames(const float* const* x, int lane, std::ptrdiff_t stride, const float* const* taps,
                         int halfLength, Results& result)
{
    __m256d quads[kFrames][kQuads > 0 ? kQuads : 1];
    __m128d pairs[kFrames][kPairs > 0 ? kPairs : 1];
    const float* frame[kFrames];
    for (int i = 0; i < kFrames; ++i)
    {
        frame[i] = x[i] + lane - halfLength * stride;
        for (__m256d& a : quads[i])
            a = _mm256_setzero_pd();
        for (__m128d& a : pairs[i])
            a = _mm_setzero_pd();
    }
    // Unrolled, so that the sums stay in registers.
    for (int tap = 0; tap <= 2 * halfLength; ++tap)
    {
#pragma GCC unroll 2
        for (int i = 0; i < kFrames; ++i)
        {
            const __m128 c = _mm_set1_ps(taps[i][tap]);
#pragma GCC unroll 2
            for (int q = 0; q < kQuads; ++q)
                quads[i][q] = _mm256_add_pd(quads[i][q], quadProducts(frame[i] + 4 * q, c));
            if (kPairs > 0)
                pairs[i][0] = _mm_add_pd(pairs[i][0], pairProducts(frame[i] + 4 * kQuads, c));
            frame[i] += stride;
        }
    }
    for (int i = 0; i < kFrames; ++i)
    {
        for (int q = 0; q < kQuads; ++q)
            _mm_storeu_ps(result[i] + 4 * q, _mm256_cvtpd_ps(quads[i][q]));
        if (kPairs > 0)
            _mm_storel_pi(reinterpret_cast<__m64*>(result[i] + 4 * kQuads), _mm_cvtpd_ps(pairs[i][0]));
    }
}

template <int kFrames>
inline void filterGroup(int lanes, const float* const* x, int lane, std::ptrdiff_t stride, const float* const* taps,
                        int halfLength, Results& result)
{
    if (lanes == 8)
        filterFrames<kFrames, 2, 0>(x, lane, stride, taps, halfLength, result);
    else if (lanes == 6)
        filterFrames<kFrames, 1, 1>(x, lane, stride, taps, halfLength, result);
    else if (lanes == 4)
        filterFrames<kFrames, 1, 0>(x, lane, stride, taps, halfLength, result);
    else
        filterFrames<kFrames, 0, 1>(x, lane, stride, taps, halfLength, result);
}
}  // namespace

void convertAvx(const ResamplerRun& run) noexcept
{
    if (run.stride <= 2)
    {
        convertSse2(run);  // one register's lanes: nothing to gain
        return;
    }
    forFrameGroups(run, [&](int first, int frames, const float* const* x, const float* const* taps) {
        const int outIndex = run.outOffset + first;
        for (int lane = 0; lane < run.stride; lane += kMaxLanesAtOnce)
        {
            Results result;
            const int lanes = std::min(kMaxLanesAtOnce, run.stride - lane);
            if (frames == 2)
                filterGroup<2>(lanes, x, lane, run.stride, taps, run.halfLength, result);
            else
                filterGroup<1>(lanes, x, lane, run.stride, taps, run.halfLength, result);
            const int channels = std::min(lanes, run.channels - lane);
            for (int i = 0; i < frames; ++i)
                for (int k = 0; k < channels; ++k)
                    run.out[lane + k][outIndex + i] = result[i][k];
        }
    });
}
}  // namespace mirrow
