#pragma once

// The transforms' eight-float lanes, for the files built for AVX2 or more (FftPasses_avx2.cpp,
// FftPasses_avx512.cpp) and included after FftPasses.h; elsewhere their 32-byte values would pass
// between functions in another way than these files expect.

#include "dsp/FftPasses.h"

namespace fft_passes
{
namespace
{
typedef float Float8 __attribute__((vector_size(32)));
typedef int Int8 __attribute__((vector_size(32)));

template <>
struct Lanes<8> : LanesOf<Float8, Int8, 8>
{
    using Half = Lanes<4>;

    static V reversed(V v) noexcept { return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0); }

    static V allButLast(V v, V read) noexcept { return __builtin_shufflevector(v, read, 0, 1, 2, 3, 4, 5, 6, 15); }

    // The halves of four lanes.
    static V concat(Float4 low, Float4 high) noexcept
    {
        return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    static Float4 low(V v) noexcept { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
    static Float4 high(V v) noexcept { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }

    // v with the last lane of each half from read.
    static V lastOfHalvesFrom(V v, V read) noexcept
    {
        return __builtin_shufflevector(v, read, 0, 1, 2, 11, 4, 5, 6, 15);
    }

    // r[0 .. 3] transposed as two 4 x 4 blocks, one in each half of the lanes.
    static void transposeHalves(V* r) noexcept
    {
        const V t0 = __builtin_shufflevector(r[0], r[1], 0, 8, 1, 9, 4, 12, 5, 13);
        const V t1 = __builtin_shufflevector(r[0], r[1], 2, 10, 3, 11, 6, 14, 7, 15);
        const V t2 = __builtin_shufflevector(r[2], r[3], 0, 8, 1, 9, 4, 12, 5, 13);
        const V t3 = __builtin_shufflevector(r[2], r[3], 2, 10, 3, 11, 6, 14, 7, 15);
        r[0] = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
        r[1] = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
        r[2] = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
        r[3] = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    }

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

// Eight rows from their halves of four floats (for complexFft's short stages): the two halves of row l and of row l + 4
// make two vectors (loads into either half of a register cost no shuffle), transposed in their halves of four lanes.
template <>
inline void loadColumns<Lanes<8>>(const float* const (&rows)[8], Index c, Float8* columns) noexcept
{
    using Half = Lanes<4>;
#pragma GCC unroll 4
    for (int l = 0; l < 4; ++l)
    {
        const Float8 first = Lanes<8>::concat(Half::load(rows[l] + c), Half::load(rows[l + 4] + c));
        const Float8 second = Lanes<8>::concat(Half::load(rows[l] + c + 4), Half::load(rows[l + 4] + c + 4));
        columns[l] = first;
        columns[l + 4] = second;
    }
    Lanes<8>::transposeHalves(columns);
    Lanes<8>::transposeHalves(columns + 4);
}

}  // namespace
}  // namespace fft_passes
