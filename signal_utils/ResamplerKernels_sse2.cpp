// The baseline kernel: two channels in the two lanes of an SSE2 register (x86-64's baseline).
// The samples and the designed coefficients are floats: a product is exact in double precision,
// and rounding it to single precision gives the single-precision product, so the products are
// taken in single precision and widened for the sums.
#include "signal_utils/ResamplerKernels.h"

#include <cstddef>
#include <cstring>

namespace mirrow
{
namespace
{
typedef double Double2 __attribute__((vector_size(16)));
typedef float Float2 __attribute__((vector_size(8)));

// Channel pairs of a frame whose sums run side by side.
constexpr int kMaxPairsAtOnce = 3;
using Results = float[kResamplerFramesAtOnce][2 * kMaxPairsAtOnce];

inline Float2 load(const float* p)
{
    Float2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// kFrames output frames of kPairs channel pairs from lane on: frame i centred on x[i], with its
// phase's coefficients taps[i]. Every sum is a chain of dependent additions, and the chains run
// side by side. Frame i's values go to result[i], two a pair.
template <int kFrames, int kPairs>
inline void filterFrames(const float* const* x, int lane, std::ptrdiff_t stride, const float* const* taps,
                         int halfLength, Results& result)
{
    Double2 acc[kFrames][kPairs];
    const float* frame[kFrames];
    for (int i = 0; i < kFrames; ++i)
    {
        frame[i] = x[i] + lane - halfLength * stride;
        for (Double2& a : acc[i])
            a = Double2{0.0, 0.0};
    }
    // Unrolled, so that the sums stay in registers.
    for (int tap = 0; tap <= 2 * halfLength; ++tap)
    {
#pragma GCC unroll 2
        for (int i = 0; i < kFrames; ++i)
        {
            const Float2 c = Float2{taps[i][tap], taps[i][tap]};
#pragma GCC unroll 3
            for (int p = 0; p < kPairs; ++p)
                acc[i][p] += __builtin_convertvector(load(frame[i] + 2 * p) * c, Double2);
            frame[i] += stride;
        }
    }
    for (int i = 0; i < kFrames; ++i)
        for (int p = 0; p < kPairs; ++p)
        {
            result[i][2 * p] = float(acc[i][p][0]);
            result[i][2 * p + 1] = float(acc[i][p][1]);
        }
}

template <int kFrames>
inline void filterGroup(int pairs, const float* const* x, int lane, std::ptrdiff_t stride, const float* const* taps,
                        int halfLength, Results& result)
{
    if (pairs == 3)
        filterFrames<kFrames, 3>(x, lane, stride, taps, halfLength, result);
    else if (pairs == 2)
        filterFrames<kFrames, 2>(x, lane, stride, taps, halfLength, result);
    else
        filterFrames<kFrames, 1>(x, lane, stride, taps, halfLength, result);
}

// The same sum for a single channel (stride 1).
inline float filterPoint(const float* x, const float* taps, int halfLength)
{
    double acc = 0.0;
    const float* frame = x - halfLength;
    for (int tap = 0; tap <= 2 * halfLength; ++tap)
        acc += double(frame[tap] * taps[tap]);
    return float(acc);
}
}  // namespace

void convertSse2(const ResamplerRun& run) noexcept
{
    const int pairs = run.stride / 2;
    forFrameGroups(run, [&](int first, int frames, const float* const* x, const float* const* taps) {
        const int outIndex = run.outOffset + first;
        if (run.stride == 1)
            for (int i = 0; i < frames; ++i)
                run.out[0][outIndex + i] = filterPoint(x[i], taps[i], run.halfLength);
        for (int p = 0; p < pairs; p += kMaxPairsAtOnce)
        {
            Results result;
            const int group = std::min(kMaxPairsAtOnce, pairs - p);
            if (frames == 2)
                filterGroup<2>(group, x, 2 * p, run.stride, taps, run.halfLength, result);
            else
                filterGroup<1>(group, x, 2 * p, run.stride, taps, run.halfLength, result);
            const int channels = std::min(2 * group, run.channels - 2 * p);
            for (int i = 0; i < frames; ++i)
                for (int k = 0; k < channels; ++k)
                    run.out[2 * p + k][outIndex + i] = result[i][k];
        }
    });
}
}  // namespace mirrow
