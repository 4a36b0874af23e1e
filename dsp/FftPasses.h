#pragma once

// The passes of realFft and complexFft for the sizes with tables from 2^8 points on, written
// once over lanes of W floats and built for each instruction set by the file that includes this
// header (FftPasses_sse2.cpp with four lanes, FftPasses_avx2.cpp with eight, FftPasses_avx512.cpp
// with sixteen; stages too short for W lanes take fewer). They run the
// butterflies of FftSteps.h, each with its own operations in their order; only which butterflies
// share the lanes and how the data moves are theirs:
// - the stages of 16 points and below, the length-2 butterflies and the bit reversal make one
//   pass: with i = (A, M, B) for the top four bits of an index, its middle bits and its low
//   four bits, the bit reversal sends the sixteen blocks of 16 elements (A = 0 .. 15, M, *) to
//   the ones at (*, rev(M), rev(A)); lanes across A hold the blocks side by side, so that every
//   butterfly inside a block is lane by lane and the reversed blocks load or store whole lanes;
// - the longer stages run lanes across successive twiddles j of one base.
// The arrays may lie anywhere; on 64-byte boundaries the widest lanes run fastest.

#include "dsp/FftTables.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

// Each file that includes this header gets its own copy of everything in it (an anonymous
// namespace): no function compiled for one instruction set can stand in for another's.
namespace fft_passes
{
namespace
{
using fft_steps::Index;
using fft_steps::Twiddles;

// The smallest size the passes take: four bits for A and four for B.
constexpr int kMinLog2 = 8;

// W floats in one register through the compiler's vector extension, lane by lane with the
// scalar code's rounding; unaligned loads and stores.
template <typename Vector, typename Bits, int W>
struct LanesOf
{
    using V = Vector;
    using Mask = Bits;  // lane masks: all bits set or clear
    static constexpr int kWidth = W;

    static V load(const float* p) noexcept
    {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    static void store(float* p, V v) noexcept { std::memcpy(p, &v, sizeof v); }

    static V splat(float x) noexcept { return V{} + x; }
};

typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));
// Four lanes here; FftLanes8.h gives eight and FftPasses_avx512.cpp sixteen.
template <int W>
struct Lanes;

template <>
struct Lanes<4> : LanesOf<Float4, Int4, 4>
{
    static V reversed(V v) noexcept { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }

    // Lanes 0 .. 2 of v, lane 3 of read.
    static V allButLast(V v, V read) noexcept { return __builtin_shufflevector(v, read, 0, 1, 2, 7); }

    // r[i] lane j becomes r[j] lane i.
    static void transpose(V (&r)[4]) noexcept
    {
        const V t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5);
        const V t1 = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7);
        const V t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5);
        const V t3 = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
        r[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
        r[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
        r[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
        r[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
    }
};

// The W x W floats at rows[l] + c + i as W lanes: columns[i] lane l is rows[l][c + i]; and back.
template <typename L>
inline void loadColumns(const float* const (&rows)[L::kWidth], Index c, typename L::V* columns) noexcept
{
    typename L::V tile[L::kWidth];
#pragma GCC unroll 16
    for (int l = 0; l < L::kWidth; ++l)
        tile[l] = L::load(rows[l] + c);
    L::transpose(tile);
#pragma GCC unroll 16
    for (int l = 0; l < L::kWidth; ++l)
        columns[l] = tile[l];
}

template <typename L>
inline void storeColumns(const typename L::V* columns, float* const (&rows)[L::kWidth], Index c) noexcept
{
    typename L::V tile[L::kWidth];
#pragma GCC unroll 16
    for (int l = 0; l < L::kWidth; ++l)
        tile[l] = columns[l];
    L::transpose(tile);
#pragma GCC unroll 16
    for (int l = 0; l < L::kWidth; ++l)
        L::store(rows[l] + c, tile[l]);
}

// Four-bit reversal.
constexpr Index reverse4(Index v) noexcept
{
    constexpr Index kReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    return kReversed[v];
}

// Sixteen elements of W blocks, lane l holding block A = reverse4(W h + l) of lane set h.
template <typename L>
struct Blocks
{
    typename L::V e[16];

    // Element b of each block at rows[l] + b: the rows transposed into lanes.
    void loadRows(const float* const (&rows)[L::kWidth]) noexcept
    {
#pragma GCC unroll 16
        for (int c = 0; c < 16; c += L::kWidth)
            loadColumns<L>(rows, c, e + c);
    }

    void storeRows(float* const (&rows)[L::kWidth]) const noexcept
    {
#pragma GCC unroll 16
        for (int c = 0; c < 16; c += L::kWidth)
            storeColumns<L>(e + c, rows, c);
    }

    void pair(int a) noexcept
    {
        const typename L::V x = e[a], y = e[a + 1];
        e[a] = x + y;
        e[a + 1] = x - y;
    }

    void select(typename L::Mask first, const Blocks& a, const Blocks& b) noexcept
    {
#pragma GCC unroll 16
        for (int k = 0; k < 16; ++k)
            e[k] = typename L::V((typename L::Mask(a.e[k]) & first) | (typename L::Mask(b.e[k]) & ~first));
    }
};

// Whether the block of 16 elements at q * 16 is one of a transform's 16-point stages (else it
// holds two 8-point stages): the lowest set bit of q + 1 is at an even position.
inline bool isSixteenPointBlock(std::uint64_t q) noexcept
{
    return std::countr_zero(q + 1) % 2 == 0;
}

// The twiddles of the stages of 4, 8 and 16 points, splat.
template <typename L>
struct ShortTwiddles
{
    typename L::V c1[4], s1[4], c3[4], s3[4];

    void set(int k, const Twiddles& tw, int j) noexcept
    {
        c1[k] = L::splat(tw.c1[j]);
        s1[k] = L::splat(tw.s1[j]);
        c3[k] = L::splat(tw.c3[j]);
        s3[k] = L::splat(tw.s3[j]);
    }
};

// visit(g, r) once for each group g of 16 blocks (A = 0 .. 15, g, *) with r = rev(g) >= g, the
// group whose storage the bit reversal exchanges with g's (r == g: its own). mid = m - 8 bits of
// M.
template <typename Visit>
void forEachGroupPair(int mid, Visit&& visit) noexcept
{
    const Index groups = Index(1) << mid;
    Index r = 0;
    for (Index g = 0; g < groups; ++g)
    {
        if (g <= r)
            visit(g, r);
        r ^= groups - (groups >> (std::countr_zero(std::uint64_t(g + 1)) + 1));
    }
}

// Per lane: whether lane l of lane set h of group g holds a 16-point block.
template <typename L>
typename L::Mask sixteenPointLanes(Index g, Index h, int mid) noexcept
{
    typename L::Mask mask;
#pragma GCC unroll 16
    for (int l = 0; l < L::kWidth; ++l)
        mask[l] = isSixteenPointBlock(std::uint64_t((reverse4(L::kWidth * h + l) << mid) + g)) ? -1 : 0;
    return mask;
}

// ---- complexFft ----

// complexFft's butterflies inside a 16-point block: the stage of 16, the 8-point first half (its
// stage, then its first quarter's 4-point stage), the 4-point stages of the last two quarters,
// then the length-2 butterflies.
template <typename L>
[[gnu::always_inline]] inline void complexShortStages16(Blocks<L>& b, Blocks<L>& q, const ShortTwiddles<L>& t16,
                                                        const ShortTwiddles<L>& t8, const ShortTwiddles<L>& t4) noexcept
{
    using fft_steps::complexButterfly;
    const auto butterfly = [&](int a, int s, const ShortTwiddles<L>& t, int j) {
        complexButterfly(b.e[a], b.e[a + s], b.e[a + 2 * s], b.e[a + 3 * s], q.e[a], q.e[a + s], q.e[a + 2 * s],
                         q.e[a + 3 * s], t.c1[j], t.s1[j], t.c3[j], t.s3[j]);
    };
#pragma GCC unroll 16
    for (int j = 0; j < 4; ++j)
        butterfly(j, 4, t16, j);
#pragma GCC unroll 16
    for (int j = 0; j < 2; ++j)
        butterfly(j, 2, t8, j);
    butterfly(0, 1, t4, 0);
    butterfly(8, 1, t4, 0);
    butterfly(12, 1, t4, 0);
#pragma GCC unroll 16
    for (int a : {0, 4, 6, 8, 12})
    {
        b.pair(a);
        q.pair(a);
    }
}

// ... and inside a block of two 8-point stages.
template <typename L>
[[gnu::always_inline]] inline void complexShortStages8(Blocks<L>& b, Blocks<L>& q, const ShortTwiddles<L>& t8,
                                                       const ShortTwiddles<L>& t4) noexcept
{
    using fft_steps::complexButterfly;
    const auto butterfly = [&](int a, int s, const ShortTwiddles<L>& t, int j) {
        complexButterfly(b.e[a], b.e[a + s], b.e[a + 2 * s], b.e[a + 3 * s], q.e[a], q.e[a + s], q.e[a + 2 * s],
                         q.e[a + 3 * s], t.c1[j], t.s1[j], t.c3[j], t.s3[j]);
    };
#pragma GCC unroll 16
    for (int half = 0; half < 16; half += 8)
    {
#pragma GCC unroll 16
        for (int j = 0; j < 2; ++j)
            butterfly(half + j, 2, t8, j);
        butterfly(half, 1, t4, 0);
    }
#pragma GCC unroll 16
    for (int a : {0, 4, 6, 8, 12, 14})
    {
        b.pair(a);
        q.pair(a);
    }
}

// Which stages the blocks of a lane set hold: a 16-point stage each, two 8-point ones each, or
// either, lane by lane.
enum class BlockKind
{
    Sixteen,
    Eight,
    Mixed,
};

// complexFft's short stages of one lane set: the blocks' rows in, element e of the lanes out at
// outRe / outIm + rev(e) stride. A function of its own for each kind, so that each gets all the
// registers.
template <typename L, BlockKind kKind>
[[gnu::noinline]] void complexLaneSet(const float* const (&rowsRe)[L::kWidth], const float* const (&rowsIm)[L::kWidth],
                                      float* outRe, float* outIm, Index stride, const ShortTwiddles<L> (&t)[3],
                                      typename L::Mask sixteen) noexcept
{
    Blocks<L> b, q;
    b.loadRows(rowsRe);
    q.loadRows(rowsIm);
    if constexpr (kKind == BlockKind::Mixed)
    {
        Blocks<L> b8 = b, q8 = q;
        complexShortStages16(b, q, t[0], t[1], t[2]);
        complexShortStages8(b8, q8, t[1], t[2]);
        b.select(sixteen, b, b8);
        q.select(sixteen, q, q8);
    }
    else if constexpr (kKind == BlockKind::Sixteen)
    {
        complexShortStages16(b, q, t[0], t[1], t[2]);
    }
    else
    {
        complexShortStages8(b, q, t[1], t[2]);
    }
#pragma GCC unroll 16
    for (int e = 0; e < 16; ++e)
    {
        L::store(outRe + reverse4(e) * stride, b.e[e]);
        L::store(outIm + reverse4(e) * stride, q.e[e]);
    }
}

// complexFft's stages of 16 points and below, its length-2 butterflies and its bit reversal.
template <typename L>
void complexShortStagesThenBitReverse(float* re, float* im, int m) noexcept
{
    constexpr int W = L::kWidth;
    const int mid = m - kMinLog2;
    const Index rowStride = Index(1) << (m - 4);
    ShortTwiddles<L> t[3];  // the stages of 16, 8 and 4 points
    Twiddles tw;
    for (int k = 0; k < 3; ++k)
    {
        fft_steps::complexStageTwiddles(m, 4 - k, tw);
        for (int j = 0; j < (4 >> k); ++j)
            t[k].set(j, tw, j);
    }

    // One group's transform in lanes, stored to out (element rev(b) of the group it goes to at
    // out[0 or 1] + rev(b) * stride + W h + lane).
    const auto group = [&](Index g, float* const(&out)[2], Index stride) {
        // Block A 2^mid + g holds a 16-point stage where g + 1 does, but in the last group (g + 1 =
        // 2^mid) where A + 1 decides: there both kinds run and each lane takes its own.
        const bool mixed = g == (Index(1) << mid) - 1;
        const bool sixteen = isSixteenPointBlock(std::uint64_t(g));
        for (Index h = 0; h < 16 / W; ++h)
        {
            const float* rowsRe[W];
            const float* rowsIm[W];
#pragma GCC unroll 16
            for (int l = 0; l < W; ++l)
            {
                const Index at = reverse4(W * h + l) * rowStride + 16 * g;
                rowsRe[l] = re + at;
                rowsIm[l] = im + at;
            }
            float* const outRe = out[0] + W * h;
            float* const outIm = out[1] + W * h;
            if (mixed)
                complexLaneSet<L, BlockKind::Mixed>(rowsRe, rowsIm, outRe, outIm, stride, t,
                                                    sixteenPointLanes<L>(g, h, mid));
            else if (sixteen)
                complexLaneSet<L, BlockKind::Sixteen>(rowsRe, rowsIm, outRe, outIm, stride, t, typename L::Mask{});
            else
                complexLaneSet<L, BlockKind::Eight>(rowsRe, rowsIm, outRe, outIm, stride, t, typename L::Mask{});
        }
    };
    alignas(64) float saved[2][256];
    forEachGroupPair(mid, [&](Index g, Index r) {
        group(g, {saved[0], saved[1]}, 16);
        if (r != g)
            group(r, {re + 16 * g, im + 16 * g}, rowStride);
#pragma GCC unroll 16
        for (int b = 0; b < 16; ++b)
        {
            std::memcpy(re + b * rowStride + 16 * r, saved[0] + 16 * b, 16 * sizeof(float));
            std::memcpy(im + b * rowStride + 16 * r, saved[1] + 16 * b, 16 * sizeof(float));
        }
    });
}

// complexFft's stage of len >= 32: the butterflies of j = 0 .. len/4 - 1 from each base in lanes.
template <typename L>
void complexLongStage(float* re, float* im, Index n, Index len, const Twiddles& tw) noexcept
{
    constexpr int W = L::kWidth;
    const Index len4 = len / 4;
    fft_steps::sweep(0, 2 * len, n - 1, len, [&](Index base) {
        float* r = re + base;
        float* q = im + base;
        for (Index k = 0; k < len4; k += W)
        {
            typename L::V r0 = L::load(r + k), r1 = L::load(r + len4 + k), r2 = L::load(r + 2 * len4 + k),
                          r3 = L::load(r + 3 * len4 + k);
            typename L::V q0 = L::load(q + k), q1 = L::load(q + len4 + k), q2 = L::load(q + 2 * len4 + k),
                          q3 = L::load(q + 3 * len4 + k);
            fft_steps::complexButterfly(r0, r1, r2, r3, q0, q1, q2, q3, L::load(tw.c1 + k), L::load(tw.s1 + k),
                                        L::load(tw.c3 + k), L::load(tw.s3 + k));
            L::store(r + k, r0);
            L::store(r + len4 + k, r1);
            L::store(r + 2 * len4 + k, r2);
            L::store(r + 3 * len4 + k, r3);
            L::store(q + k, q0);
            L::store(q + len4 + k, q1);
            L::store(q + 2 * len4 + k, q2);
            L::store(q + 3 * len4 + k, q3);
        }
    });
}

// A stage of len >= 32 in lanes of W or, where len/4 is below W, of fewer.
template <typename L>
void complexStage(float* re, float* im, Index n, Index len, const Twiddles& tw) noexcept
{
    if constexpr (L::kWidth > 8)
    {
        if (len / 4 < L::kWidth)
        {
            complexStage<typename L::Half>(re, im, n, len, tw);
            return;
        }
    }
    complexLongStage<L>(re, im, n, len, tw);
}

template <typename L>
void complexPasses(float* re, float* im, int m) noexcept
{
    const Index n = Index(1) << m;
    for (int k = m; k >= 5; --k)
    {
        Twiddles tw;
        fft_steps::complexStageTwiddles(m, k, tw);
        complexStage<L>(re, im, n, Index(1) << k, tw);
    }
    complexShortStagesThenBitReverse<L>(re, im, m);
}

// ---- realFft ----

// realFft's butterflies inside a 16-point block: the length-2 butterflies, the 4-point stages
// of the first and the last two quarters, the 8-point stage of the first half, the 16-point stage.
template <typename L>
[[gnu::always_inline]] inline void realShortStages16(Blocks<L>& b, const typename L::V (&tw)[4]) noexcept
{
    const auto at = [&b](int o) { return [&b, o](Index k) -> typename L::V& { return b.e[o + k]; }; };
#pragma GCC unroll 16
    for (int a : {0, 4, 6, 8, 12})
        b.pair(a);
#pragma GCC unroll 16
    for (int o : {0, 8, 12})
        fft_steps::realCorners(at(o), 1, 0);
    fft_steps::realCorners(at(0), 2, 1);
    fft_steps::realCorners(at(0), 4, 2);
    fft_steps::realButterfly(b.e[1], b.e[5], b.e[9], b.e[13], b.e[3], b.e[7], b.e[11], b.e[15], tw[0], tw[1], tw[2],
                             tw[3]);
}

// ... and inside a block of two 8-point stages.
template <typename L>
[[gnu::always_inline]] inline void realShortStages8(Blocks<L>& b) noexcept
{
    const auto at = [&b](int o) { return [&b, o](Index k) -> typename L::V& { return b.e[o + k]; }; };
#pragma GCC unroll 16
    for (int a : {0, 4, 6, 8, 12, 14})
        b.pair(a);
#pragma GCC unroll 16
    for (int o : {0, 8})
        fft_steps::realCorners(at(o), 1, 0);
#pragma GCC unroll 16
    for (int o : {0, 8})
        fft_steps::realCorners(at(o), 2, 1);
}

// realFft's bit reversal, its length-2 butterflies and its stages of 4, 8 and 16 points.
template <typename L>
void realBitReverseThenShortStages(float* x, int m) noexcept
{
    constexpr int W = L::kWidth;
    const int mid = m - kMinLog2;
    const Index rowStride = Index(1) << (m - 4);
    Twiddles table;
    fft_steps::realStageTwiddles(m, 4, table);
    const typename L::V tw[4] = {L::splat(table.c1[0]), L::splat(table.s1[0]), L::splat(table.c3[0]),
                                 L::splat(table.s3[0])};

    // Group g's transform from its elements in the reversed group's storage (element b of the
    // block of lane l at in + rev(b) * stride + W h + l), stored to its rows in out.
    const auto group = [&](Index g, const float* in, Index stride, float* out, Index outStride) {
        const bool mixed = g == (Index(1) << mid) - 1;
        const bool sixteen = isSixteenPointBlock(std::uint64_t(g));
        for (Index h = 0; h < 16 / W; ++h)
        {
            Blocks<L> b;
#pragma GCC unroll 16
            for (int e = 0; e < 16; ++e)
                b.e[e] = L::load(in + reverse4(e) * stride + W * h);
            if (mixed)
            {
                Blocks<L> b8 = b;
                realShortStages16(b, tw);
                realShortStages8(b8);
                b.select(sixteenPointLanes<L>(g, h, mid), b, b8);
            }
            else if (sixteen)
            {
                realShortStages16(b, tw);
            }
            else
            {
                realShortStages8(b);
            }
            float* rows[W];
#pragma GCC unroll 16
            for (int l = 0; l < W; ++l)
                rows[l] = out + reverse4(W * h + l) * outStride;
            b.storeRows(rows);
        }
    };
    alignas(64) float saved[256];
    forEachGroupPair(mid, [&](Index g, Index r) {
        group(g, x + 16 * r, rowStride, saved, 16);
        if (r != g)
            group(r, x + 16 * g, rowStride, x + 16 * r, rowStride);
#pragma GCC unroll 16
        for (int a = 0; a < 16; ++a)
            std::memcpy(x + a * rowStride + 16 * g, saved + 16 * a, 16 * sizeof(float));
    });
}

// realFft's twiddled butterflies of W successive j from k on (x1 .. x4 forward from i + j,
// x5 .. x8 backward from i + len/4 - j, each run len/4 from the one before); with kAllButLast the
// last lane (the j just past the run, len/8, which both runs reach) is stored back as read.
template <typename L, bool kAllButLast>
[[gnu::always_inline]] inline void realButterflyLanes(float* x1, float* x5, Index len4, Twiddles tw, Index k) noexcept
{
    using V = typename L::V;
    constexpr Index kBack = L::kWidth - 1;
    float* const p1 = x1 + k;
    float* const p5 = x5 - k - kBack;
    const auto forward = [p1, len4](int e) { return L::load(p1 + e * len4); };
    const auto backward = [p5, len4](int e) { return L::reversed(L::load(p5 + e * len4)); };
    V v1 = forward(0), v2 = forward(1), v3 = forward(2), v4 = forward(3);
    V v5 = backward(0), v6 = backward(1), v7 = backward(2), v8 = backward(3);
    fft_steps::realButterfly(v1, v2, v3, v4, v5, v6, v7, v8, L::load(tw.c1 + k), L::load(tw.s1 + k), L::load(tw.c3 + k),
                             L::load(tw.s3 + k));
    const auto keepForward = [&](int e, V v) {
        if constexpr (kAllButLast)
            return L::allButLast(v, forward(e));
        else
            return v;
    };
    const auto keepBackward = [&](int e, V v) {
        if constexpr (kAllButLast)
            return L::allButLast(v, backward(e));
        else
            return v;
    };
    const V w1 = keepForward(0, v1), w2 = keepForward(1, v2), w3 = keepForward(2, v3), w4 = keepForward(3, v4);
    const V w5 = keepBackward(0, v5), w6 = keepBackward(1, v6), w7 = keepBackward(2, v7), w8 = keepBackward(3, v8);
    L::store(p1, w1);
    L::store(p1 + len4, w2);
    L::store(p1 + 2 * len4, w3);
    L::store(p1 + 3 * len4, w4);
    L::store(p5, L::reversed(w5));
    L::store(p5 + len4, L::reversed(w6));
    L::store(p5 + 2 * len4, L::reversed(w7));
    L::store(p5 + 3 * len4, L::reversed(w8));
}

// realFft's stage of len >= 8 W: the corner butterflies of every base, then per base
// j = 1 .. len/8 - 1 in lanes (a multiple of W less one: the last run keeps its last lane). The
// corners go first, all of them, so that the lanes never load what a scalar store has just
// written (a load that spans a narrower store in flight waits for it).
template <typename L>
void realLongStage(float* x, Index n, Index len, const Twiddles& tw) noexcept
{
    constexpr int W = L::kWidth;
    const Index len4 = len / 4;
    const Index len8 = len / 8;
    fft_steps::sweep(0, 2 * len, n, len, [&](Index i) {
        fft_steps::realCorners([x, i](Index k) -> float& { return x[i + k]; }, len4, len8);
    });
    fft_steps::sweep(0, 2 * len, n, len, [x, len4, len8, tw](Index i) {
        float* x1 = x + i + 1;
        float* x5 = x + i + len4 - 1;
        Index k = 0;
        for (; k + W < len8; k += W)
            realButterflyLanes<L, false>(x1, x5, len4, tw, k);
        realButterflyLanes<L, true>(x1, x5, len4, tw, k);
    });
}

// realFft's stage of 32 points in eight lanes: two bases at a time, each with its j = 1 .. 3 and
// the j = 4 of its corner kept (four lanes of the half width per base).
template <typename L>
void realStage32InPairs(float* x, Index n, const Twiddles& tw) noexcept
{
    using Half = Lanes<4>;
    static constexpr Index kLen4 = 8;
    fft_steps::sweep(0, 64, n, 32, [x](Index i) {
        fft_steps::realCorners([x, i](Index k) -> float& { return x[i + k]; }, kLen4, 4);
    });
    const auto twice = [](const float* p) { return L::concat(Half::load(p), Half::load(p)); };
    const typename L::V cc1 = twice(tw.c1), ss1 = twice(tw.s1), cc3 = twice(tw.c3), ss3 = twice(tw.s3);
    const auto pairOfBases = [x, cc1, ss1, cc3, ss3](Index a, Index b) {
        float* const pa = x + a + 1;
        float* const pb = x + b + 1;
        float* const qa = x + a + kLen4 - 4;
        float* const qb = x + b + kLen4 - 4;
        const auto forward = [&](int e) { return L::concat(Half::load(pa + e * kLen4), Half::load(pb + e * kLen4)); };
        const auto backward = [&](int e) {
            return L::concat(Half::reversed(Half::load(qa + e * kLen4)), Half::reversed(Half::load(qb + e * kLen4)));
        };
        const typename L::V y[8] = {forward(0),  forward(1),  forward(2),  forward(3),
                                    backward(0), backward(1), backward(2), backward(3)};
        typename L::V v[8] = {y[0], y[1], y[2], y[3], y[4], y[5], y[6], y[7]};
        fft_steps::realButterfly(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], cc1, ss1, cc3, ss3);
#pragma GCC unroll 8
        for (int e = 0; e < 4; ++e)
        {
            const typename L::V f = L::lastOfHalvesFrom(v[e], y[e]);
            const typename L::V r = L::lastOfHalvesFrom(v[4 + e], y[4 + e]);
            Half::store(pa + e * kLen4, L::low(f));
            Half::store(pb + e * kLen4, L::high(f));
            Half::store(qa + e * kLen4, Half::reversed(L::low(r)));
            Half::store(qb + e * kLen4, Half::reversed(L::high(r)));
        }
    };
    fft_steps::sweepInFours(
        0, 64, n, 32,
        [&pairOfBases](Index i, Index d) {
            pairOfBases(i, i + d);
            pairOfBases(i + 2 * d, i + 3 * d);
        },
        [x, &tw](Index i) { realButterflyLanes<Lanes<4>, true>(x + i + 1, x + i + kLen4 - 1, kLen4, tw, 0); });
}

// A stage of len >= 32 in lanes of W or, where len/8 is below W, of fewer (32 points in eight
// lanes: two bases at a time).
template <typename L>
void realStage(float* x, Index n, Index len, const Twiddles& tw) noexcept
{
    if constexpr (L::kWidth > 4)
    {
        if (len / 8 < L::kWidth)
        {
            if constexpr (L::kWidth == 8)
                realStage32InPairs<L>(x, n, tw);
            else
                realStage<typename L::Half>(x, n, len, tw);
            return;
        }
    }
    realLongStage<L>(x, n, len, tw);
}

template <typename L>
void realPasses(float* x, int m) noexcept
{
    const Index n = Index(1) << m;
    realBitReverseThenShortStages<L>(x, m);
    for (int k = 5; k <= m; ++k)
    {
        Twiddles tw;
        fft_steps::realStageTwiddles(m, k, tw);
        realStage<L>(x, n, Index(1) << k, tw);
    }
}

// The sizes covered: from 2^kMinLog2 on, where the tables hold the twiddles (and exist).
inline bool covers(int m) noexcept
{
    Twiddles unused;
    return m >= kMinLog2 && fft_steps::complexStageTwiddles(m, m, unused);
}

template <typename L>
bool realOn(float* x, int m) noexcept
{
    if (!covers(m))
        return false;
    realPasses<L>(x, m);
    return true;
}

template <typename L>
bool complexOn(float* re, float* im, int m) noexcept
{
    if (!covers(m))
        return false;
    complexPasses<L>(re, im, m);
    return true;
}
}  // namespace
}  // namespace fft_passes
