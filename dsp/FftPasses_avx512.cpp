// The transforms' passes in sixteen-float lanes. Built with AVX-512 (F, without FMA: every
// operation rounds on its own) and reached only where the processor has it.
#include "dsp/FftLanes8.h"
#include "dsp/FftPath.h"

namespace fft_passes
{
namespace
{
typedef float Float16 __attribute__((vector_size(64)));
typedef int Int16 __attribute__((vector_size(64)));

template <>
struct Lanes<16> : LanesOf<Float16, Int16, 16>
{
    using Half = Lanes<8>;

    static V reversed(V v) noexcept
    {
        return __builtin_shufflevector(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    }

    static V allButLast(V v, V read) noexcept
    {
        return __builtin_shufflevector(v, read, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 31);
    }

    // Pairs of rows interleaved and pairs of pairs (within each run of four lanes), then the runs
    // of four exchanged among the rows k, k + 4, k + 8, k + 12 in two steps.
    static void transpose(V (&r)[16]) noexcept
    {
        V t[16], u[16];
#pragma GCC unroll 16
        for (int k = 0; k < 16; k += 2)
        {
            t[k] = __builtin_shufflevector(r[k], r[k + 1], 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
            t[k + 1] =
                __builtin_shufflevector(r[k], r[k + 1], 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27, 14, 30, 15, 31);
        }
#pragma GCC unroll 16
        for (int k = 0; k < 16; k += 4)
        {
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h)
            {
                u[k + 2 * h] = __builtin_shufflevector(t[k + h], t[k + h + 2], 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25,
                                                       12, 13, 28, 29);
                u[k + 2 * h + 1] = __builtin_shufflevector(t[k + h], t[k + h + 2], 2, 3, 18, 19, 6, 7, 22, 23, 10, 11,
                                                           26, 27, 14, 15, 30, 31);
            }
        }
        // u[4q + c]: run p holds rows 4q .. 4q + 3 of column 4p + c.
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c)
        {
            const V x0 = runs0202(u[c], u[4 + c]), x1 = runs1313(u[c], u[4 + c]);
            const V x2 = runs0202(u[8 + c], u[12 + c]), x3 = runs1313(u[8 + c], u[12 + c]);
            r[c] = runs0202(x0, x2);
            r[8 + c] = runs1313(x0, x2);
            r[4 + c] = runs0202(x1, x3);
            r[12 + c] = runs1313(x1, x3);
        }
    }

private:
    // Runs of four: (a.0, a.2, b.0, b.2) and (a.1, a.3, b.1, b.3).
    static V runs0202(V a, V b) noexcept
    {
        return __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
    }
    static V runs1313(V a, V b) noexcept
    {
        return __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
    }
};
}  // namespace
}  // namespace fft_passes

const FftPath& fftAvx512Path() noexcept
{
    using Lanes = fft_passes::Lanes<16>;
    static constexpr FftPath kPath{"avx512", fft_passes::realOn<Lanes>, fft_passes::complexOn<Lanes>};
    return kPath;
}
