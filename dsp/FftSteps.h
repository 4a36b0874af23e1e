#pragma once

// The steps the transforms of Fft.cpp are made of, for Fft.cpp and FftShortStages.cpp only:
// the twiddle recurrence, the split-radix sweep, the butterflies (scalar and four at a time in
// lanes, with the same operations in the same order) and the bit reversal. Plain inline
// functions over caller arrays; no state, no allocation.

#include "dsp/FftLanes.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace fft_steps
{
using Index = std::ptrdiff_t;

constexpr float kSqrtHalf = 0.70710677f;

struct Rotation
{
    float c;
    float s;
};

inline void doubleAngle(Rotation& r) noexcept
{
    const float c = r.c * r.c - r.s * r.s;
    const float s = r.s * r.c + r.s * r.c;
    r = {c, s};
}

inline void rotate(Rotation& r, const Rotation& step) noexcept
{
    const float c = r.c * step.c - r.s * step.s;
    const float s = r.c * step.s + r.s * step.c;
    r = {c, s};
}

// The butterflies' recipes over floats or lanes of floats (T), step by step as the transforms
// define them. Always inlined: the per-instruction-set passes use them too, and no copy compiled
// for one instruction set may stand in for another's.

// complexFft's butterfly on elements i0 .. i3 of both arrays, twiddles (cc1, ss1), (cc3, ss3).
template <typename T>
[[gnu::always_inline]] inline void complexButterfly(T& re0, T& re1, T& re2, T& re3, T& im0, T& im1, T& im2, T& im3,
                                                    T cc1, T ss1, T cc3, T ss3) noexcept
{
    T r1 = re0 - re2;
    re0 = re0 + re2;
    T r2 = re1 - re3;
    re1 = re1 + re3;
    const T q1 = im0 - im2;
    im0 = im0 + im2;
    T q2 = im1 - im3;
    im1 = im1 + im3;
    const T q3 = r1 - q2;
    r1 = r1 + q2;
    q2 = r2 - q1;
    r2 = r2 + q1;
    re2 = r1 * cc1 - q2 * ss1;
    im2 = -(q2 * cc1) - r1 * ss1;
    re3 = q3 * cc3 + r2 * ss3;
    im3 = r2 * cc3 - q3 * ss3;
}

// realFft's twiddled butterfly on elements i1 .. i8.
template <typename T>
[[gnu::always_inline]] inline void realButterfly(T& x1, T& x2, T& x3, T& x4, T& x5, T& x6, T& x7, T& x8, T cc1, T ss1,
                                                 T cc3, T ss3) noexcept
{
    const T t1 = x3 * cc1 + x7 * ss1;
    const T t2 = x7 * cc1 - x3 * ss1;
    T t3 = x4 * cc3 + x8 * ss3;
    T t4 = x8 * cc3 - x4 * ss3;
    const T t5 = t1 + t3;
    const T t6 = t2 + t4;
    t3 = t1 - t3;
    t4 = t2 - t4;
    const T a1 = x1, a2 = x2, a5 = x5, a6 = x6;
    x8 = a6 + t6;
    x3 = t6 - a6;
    x4 = a2 - t3;
    x7 = -a2 - t3;
    x6 = a1 - t5;
    x1 = a1 + t5;
    x5 = a5 - t4;
    x2 = a5 + t4;
}

// realFft's butterflies of a stage at j = 0 and j = len/8 (the latter when len4 > 1); x(k) is
// element k of the stage's block.
template <typename At>
[[gnu::always_inline]] inline void realCorners(At&& x, Index len4, Index len8) noexcept
{
    auto t1 = x(3 * len4) + x(2 * len4);
    x(3 * len4) = x(3 * len4) - x(2 * len4);
    x(2 * len4) = x(0) - t1;
    x(0) = x(0) + t1;
    if (len4 > 1)
    {
        const Index i1 = len8, i2 = len8 + len4, i3 = len8 + 2 * len4, i4 = len8 + 3 * len4;
        t1 = (x(i3) + x(i4)) * kSqrtHalf;
        const auto t2 = (x(i3) - x(i4)) * kSqrtHalf;
        x(i4) = x(i2) - t1;
        x(i3) = -x(i2) - t1;
        x(i2) = x(i1) - t2;
        x(i1) = x(i1) + t2;
    }
}

// Successive twiddles of a stage, read by the butterflies at index k: cos and sin of the first
// and of the third angle, from a table or from a chunk.
struct Twiddles
{
    const float* c1;
    const float* s1;
    const float* c3;
    const float* s3;

    Twiddles from(Index k) const noexcept { return {c1 + k, s1 + k, c3 + k, s3 + k}; }
};

// A run of successive twiddles from the recurrence, so that a butterfly loop can go over j.
constexpr Index kChunk = 64;

struct TwiddleChunk
{
    float c1[kChunk];
    float s1[kChunk];
    float c3[kChunk];
    float s3[kChunk];

    void store(Index k, const Rotation& w1, const Rotation& w3) noexcept
    {
        c1[k] = w1.c;
        s1[k] = w1.s;
        c3[k] = w3.c;
        s3[k] = w3.s;
    }

    Twiddles view() const noexcept { return {c1, s1, c3, s3}; }
};

// The split-radix index sweep: bases s, s + d, ... below lim, then s = 2d - b, d = 4d, while
// s < lim. Visits exactly the L-shaped butterfly positions.
template <typename Butterfly>
inline void sweep(Index s, Index d, Index lim, Index b, Butterfly&& butterfly) noexcept
{
    while (s < lim)
    {
        for (Index i = s; i < lim; i += d)
            butterfly(i);
        s = 2 * d - b;
        d = 4 * d;
    }
}

// The sweep's runs of bases in groups of four (group(i, d): bases i, i + d, i + 2d, i + 3d),
// the rest one by one. Butterflies of different bases touch different elements, so the order
// in which they run does not matter.
template <typename Group, typename Single>
inline void sweepInFours(Index s, Index d, Index lim, Index b, Group&& group, Single&& single) noexcept
{
    while (s < lim)
    {
        Index i = s;
        for (; i + 3 * d < lim; i += 4 * d)
            group(i, d);
        for (; i < lim; i += d)
            single(i);
        s = 2 * d - b;
        d = 4 * d;
    }
}

// Elements base + 0 .. 3 of four bases, transposed: lane g of v[e] is element e of base g.
struct Quad
{
    lanes::Float4 v[4];

    static Quad load(const float* x, Index i, Index d) noexcept
    {
        using namespace lanes;
        const Float4 a = lanes::load(x + i), b = lanes::load(x + i + d);
        const Float4 c = lanes::load(x + i + 2 * d), e = lanes::load(x + i + 3 * d);
        return transpose(a, b, c, e);
    }

    void store(float* x, Index i, Index d) const noexcept
    {
        const Quad t = transpose(v[0], v[1], v[2], v[3]);
        lanes::store(x + i, t.v[0]);
        lanes::store(x + i + d, t.v[1]);
        lanes::store(x + i + 2 * d, t.v[2]);
        lanes::store(x + i + 3 * d, t.v[3]);
    }

    static Quad transpose(lanes::Float4 a, lanes::Float4 b, lanes::Float4 c, lanes::Float4 e) noexcept
    {
        const lanes::Float4 t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
        const lanes::Float4 t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
        const lanes::Float4 t2 = __builtin_shufflevector(c, e, 0, 4, 1, 5);
        const lanes::Float4 t3 = __builtin_shufflevector(c, e, 2, 6, 3, 7);
        return {{__builtin_shufflevector(t0, t2, 0, 1, 4, 5), __builtin_shufflevector(t0, t2, 2, 3, 6, 7),
                 __builtin_shufflevector(t1, t3, 0, 1, 4, 5), __builtin_shufflevector(t1, t3, 2, 3, 6, 7)}};
    }
};

// The bit-reversal permutation for n >= 16: elements i and reverse(i) trade places. With
// i = (g, p, e) for its top two bits, its middle bits and its low two bits, reverse(i) =
// (rev(e), rev(p), rev(g)): the four runs of four at (0..3, p, 0..3), transposed with the rows in
// the order 0, 2, 1, 3, go to the runs at (rev(0..3), rev(p), 0..3), so group p and group rev(p)
// trade four vectors. Stepping p flips its lowest ctz(p + 1) + 1 bits, so rev(p) flips that many
// of its highest. before(rows, to) sees the rows of a group in the order 0, 2, 1, 3 before they
// are transposed to group `to` (lane e of the four makes the run at 4 to + (0, 2, 1, 3)[e] n/4);
// after(runs, from) sees the transposed runs of group `from` (lane l of the four comes from the
// run at 4 from + (0, 2, 1, 3)[l] n/4).
template <int kArrays, typename Before, typename After>
void reverseGroups(float* const (&data)[kArrays], Index n, Before&& before, After&& after) noexcept
{
    const Index quarter = n / 4;
    const Index groups = n / 16;
    const auto tradeGroups = [quarter, &before, &after](float* x, Index p, Index q) {
        const auto reversedRuns = [x, quarter, &before, &after](Index from, Index to) {
            const float* g = x + 4 * from;
            lanes::Float4 rows[4] = {lanes::load(g), lanes::load(g + 2 * quarter), lanes::load(g + quarter),
                                     lanes::load(g + 3 * quarter)};
            before(rows, to);
            Quad runs = Quad::transpose(rows[0], rows[1], rows[2], rows[3]);
            after(runs.v, from);
            return runs;
        };
        const Quad fromP = reversedRuns(p, q);
        const Quad fromQ = reversedRuns(q, p);
        constexpr Index kReversedRow[4] = {0, 2, 1, 3};
#pragma GCC unroll 4
        for (Index e = 0; e < 4; ++e)
        {
            lanes::store(x + 4 * q + kReversedRow[e] * quarter, fromP.v[e]);
            lanes::store(x + 4 * p + kReversedRow[e] * quarter, fromQ.v[e]);
        }
    };
    Index q = 0;
    for (Index p = 0; p < groups; ++p)
    {
        if (p <= q)
        {
            for (float* x : data)
                tradeGroups(x, p, q);
        }
        q ^= groups - (groups >> (std::countr_zero(std::uint64_t(p + 1)) + 1));
    }
}

// The bit-reversal permutation; below 16 elements four indices share one step: with
// j = reverse(2k) (below n/2), 2k + 1 goes to j + n/2, 2k + n/2 to j + 1 and 2k + 1 + n/2 to
// j + 1 + n/2; the first pair always trades, the last two when 2k < j.
template <int kArrays>
void bitReverse(float* const (&data)[kArrays], Index n) noexcept
{
    if (n >= 16)
    {
        reverseGroups(
            data, n, [](lanes::Float4(&)[4], Index) {}, [](lanes::Float4(&)[4], Index) {});
        return;
    }
    const Index half = n / 2;
    const auto trade = [&data](Index a, Index b) {
        for (float* x : data)
        {
            const float t = x[a];
            x[a] = x[b];
            x[b] = t;
        }
    };
    Index j = 0;
    for (Index k = 0; k < n / 4; ++k)
    {
        const Index i = 2 * k;
        if (i < j)
        {
            trade(i, j);
            trade(i + 1 + half, j + 1 + half);
        }
        trade(i + 1, j + half);
        j ^= half - (half >> (std::countr_zero(std::uint64_t(k + 1)) + 1));
    }
}

// Length-2 butterflies of both transforms, on each of the arrays. Four bases at a time go
// through the lanes (their elements 2 and 3 are stored back as they were, before any other
// base's butterfly changes them).
template <int kArrays>
void pairButterflies(float* const (&data)[kArrays], Index n) noexcept
{
    sweepInFours(
        0, 4, n, 2,
        [&data](Index i, Index d) {
            for (float* x : data)
            {
                Quad q = Quad::load(x, i, d);
                const lanes::Float4 a = q.v[0];
                const lanes::Float4 b = q.v[1];
                q.v[0] = a + b;
                q.v[1] = a - b;
                q.store(x, i, d);
            }
        },
        [&data](Index i) {
            for (float* x : data)
            {
                const float a = x[i];
                const float b = x[i + 1];
                x[i] = a + b;
                x[i + 1] = a - b;
            }
        });
}

// The length-2 butterflies of four runs of four, for reverseGroups: v[0] and v[1] hold the
// elements 0 and 1 of the runs, always a base; v[2] and v[3] their elements 2 and 3, a base where
// the lowest set bit of i + 4 (i the run's first index) is at an odd position from 3 on (i + 2 =
// 6 mod 16, 30 mod 64, ...). Below the last group that bit is the one of 4 (group + 1).
inline void pairsOfRuns(lanes::Float4 (&v)[4], Index group, Index n) noexcept
{
    using lanes::Float4;
    using lanes::Int4;
    const auto upperPairs = [](Index next) {
        const std::uint64_t bits = std::uint64_t(next);
        return -int((bits & (~bits + 1) & 0xAAAAAAAAAAAAAAA8u) != 0);
    };
    const Index quarter = n / 4;
    const Index next = 4 * (group + 1);
    const Int4 upper = group < n / 16 - 1 ? Int4{} + upperPairs(next)
                                          : Int4{upperPairs(next), upperPairs(next + 2 * quarter),
                                                 upperPairs(next + quarter), upperPairs(next + 3 * quarter)};
    const Float4 a = v[0], b = v[1], c = v[2], d = v[3];
    v[0] = a + b;
    v[1] = a - b;
    v[2] = Float4((Int4(c + d) & upper) | (Int4(c) & ~upper));
    v[3] = Float4((Int4(c - d) & upper) | (Int4(d) & ~upper));
}

// bitReverse followed by pairButterflies (realFft's order), in one pass from 16 elements on.
inline void bitReverseThenPairs(float* x, Index n) noexcept
{
    if (n < 16)
    {
        bitReverse<1>({x}, n);
        pairButterflies<1>({x}, n);
        return;
    }
    reverseGroups<1>(
        {x}, n, [n](lanes::Float4(&rows)[4], Index to) { pairsOfRuns(rows, to, n); },
        [](lanes::Float4(&)[4], Index) {});
}

// pairButterflies followed by bitReverse (complexFft's order), in one pass from 16 elements on.
inline void pairsThenBitReverse(float* re, float* im, Index n) noexcept
{
    if (n < 16)
    {
        pairButterflies<2>({re, im}, n);
        bitReverse<2>({re, im}, n);
        return;
    }
    reverseGroups<2>(
        {re, im}, n, [](lanes::Float4(&)[4], Index) {},
        [n](lanes::Float4(&runs)[4], Index from) { pairsOfRuns(runs, from, n); });
}

// realButterflies' steps for four successive j from index k in lanes. With kFirstThree, the
// fourth lane (the j just past the run, whose elements no butterfly of the run touches) is
// stored back as it was read.
template <bool kFirstThree>
inline void realButterflyLanes(float* x1, float* x2, float* x3, float* x4, float* x5, float* x6, float* x7, float* x8,
                               const Twiddles& tw, Index k) noexcept
{
    using namespace lanes;
    const auto keep = [](Float4 v, Float4 read) {
        return kFirstThree ? __builtin_shufflevector(v, read, 0, 1, 2, 7) : v;
    };
    const Float4 y1 = load(x1 + k), y2 = load(x2 + k), y3 = load(x3 + k), y4 = load(x4 + k);
    const Float4 y5 = loadReversed(x5 - k - 3), y6 = loadReversed(x6 - k - 3);
    const Float4 y7 = loadReversed(x7 - k - 3), y8 = loadReversed(x8 - k - 3);
    Float4 v1 = y1, v2 = y2, v3 = y3, v4 = y4, v5 = y5, v6 = y6, v7 = y7, v8 = y8;
    realButterfly(v1, v2, v3, v4, v5, v6, v7, v8, load(tw.c1 + k), load(tw.s1 + k), load(tw.c3 + k), load(tw.s3 + k));
    storeReversed(x8 - k - 3, keep(v8, y8));
    store(x3 + k, keep(v3, y3));
    store(x4 + k, keep(v4, y4));
    storeReversed(x7 - k - 3, keep(v7, y7));
    storeReversed(x6 - k - 3, keep(v6, y6));
    store(x1 + k, keep(v1, y1));
    storeReversed(x5 - k - 3, keep(v5, y5));
    store(x2 + k, keep(v2, y2));
}

// Twiddled butterflies of realFft for count successive j: x1..x4 run forward from i + j,
// x5..x8 backward from i + len4 - j; the forward and backward runs never meet, and the j just
// past the run is j = len/8 or the next run's first. Four successive j go through the lanes,
// a last three too (tw holds one twiddle past the run), the rest one at a time.
inline void realButterflies(float* x1, float* x2, float* x3, float* x4, float* x5, float* x6, float* x7, float* x8,
                            const Twiddles& tw, Index count) noexcept
{
    Index k = 0;
    for (; k + lanes::kWidth <= count; k += lanes::kWidth)
        realButterflyLanes<false>(x1, x2, x3, x4, x5, x6, x7, x8, tw, k);
    if (count - k == 3)
    {
        realButterflyLanes<true>(x1, x2, x3, x4, x5, x6, x7, x8, tw, k);
        return;
    }
    for (; k < count; ++k)
        realButterfly(x1[k], x2[k], x3[k], x4[k], x5[-k], x6[-k], x7[-k], x8[-k], tw.c1[k], tw.s1[k], tw.c3[k],
                      tw.s3[k]);
}

// The L-shaped butterflies of complexFft for count successive j from one base.
template <Index kCount>
inline void complexButterflies(float* __restrict re0, float* __restrict re1, float* __restrict re2,
                               float* __restrict re3, float* __restrict im0, float* __restrict im1,
                               float* __restrict im2, float* __restrict im3, const Twiddles& tw, Index count) noexcept
{
    const Index runs = kCount > 0 ? kCount : count;
    for (Index k = 0; k < runs; ++k)
        complexButterfly(re0[k], re1[k], re2[k], re3[k], im0[k], im1[k], im2[k], im3[k], tw.c1[k], tw.s1[k], tw.c3[k],
                         tw.s3[k]);
}

// The butterflies of realFft's stage at j = 0 and j = len/8 from base i.
inline void realCornerButterflies(float* x, Index i, Index len4, Index len8) noexcept
{
    realCorners([x, i](Index k) -> float& { return x[i + k]; }, len4, len8);
}

// The stages whose butterflies from one base lie within 4 to 16 successive elements, four bases
// at a time in lanes: realFft's of len 4 and 8 (no twiddles) and of 16 (tw[0] for j = 1), and
// complexFft's of len 4 and 8 (tw[0 .. len/4 - 1]).
void shortRealStage(float* x, Index n, Index len) noexcept;
void realStage16(float* x, Index n, const Twiddles& tw) noexcept;
void shortComplexStage(float* re, float* im, Index n, Index len, const Twiddles& tw) noexcept;
}  // namespace fft_steps
