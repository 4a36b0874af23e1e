// The transforms' passes in eight-float lanes. Built with AVX2 enabled (and no FMA: every
// operation rounds on its own) and reached only where the processor has it.
#include "dsp/FftPasses.h"
#include "dsp/FftPath.h"

namespace fft_passes
{
namespace
{
typedef float Float8 __attribute__((vector_size(32)));
typedef int Int8 __attribute__((vector_size(32)));

template <>
struct Lanes<8> : LanesOf<Float8, Int8, 8>
{
    static V reversed(V v) noexcept { return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0); }

    static V allButLast(V v, V read) noexcept { return __builtin_shufflevector(v, read, 0, 1, 2, 3, 4, 5, 6, 15); }

    // Pairs of rows interleaved, then pairs of pairs, then the halves of rows k and k + 4 swapped.
    static void transpose(V (&r)[8]) noexcept
    {
        V t[8], u[8];
        #pragma GCC unroll 16
        for (int k = 0; k < 8; k += 2)
        {
            t[k] = __builtin_shufflevector(r[k], r[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
            t[k + 1] = __builtin_shufflevector(r[k], r[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
        }
        #pragma GCC unroll 16
        for (int k = 0; k < 8; k += 4)
        {
            #pragma GCC unroll 16
            for (int h = 0; h < 2; ++h)
            {
                u[k + 2 * h] = __builtin_shufflevector(t[k + h], t[k + h + 2], 0, 1, 8, 9, 4, 5, 12, 13);
                u[k + 2 * h + 1] = __builtin_shufflevector(t[k + h], t[k + h + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            }
        }
        #pragma GCC unroll 16
        for (int k = 0; k < 4; ++k)
        {
            r[k] = __builtin_shufflevector(u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
            r[k + 4] = __builtin_shufflevector(u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
        }
    }
};

}  // namespace
}  // namespace fft_passes

const FftPath& fftAvx2Path() noexcept
{
    using Lanes = fft_passes::Lanes<8>;
    static constexpr FftPath kPath{"avx2", fft_passes::realOn<Lanes>, fft_passes::complexOn<Lanes>};
    return kPath;
}
