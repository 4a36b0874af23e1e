#include "dsp/Fft.h"

#include "dsp/FftLanes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
using Index = std::ptrdiff_t;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSixPi = 18.84955592153876;
constexpr float kSqrtHalf = 0.70710677f;

struct Rotation
{
    float c;
    float s;
};

// (cos, sin) of 2 pi / (2n) and of 6 pi / (2n), evaluated in double.
struct StartingValues
{
    Rotation first;
    Rotation third;
};

StartingValues startingValues(int n) noexcept
{
    const double twoN = 2.0 * double(n);
    const double angle1 = kTwoPi / twoN;
    const double angle3 = kSixPi / twoN;
    return {{float(std::cos(angle1)), float(std::sin(angle1))},
            {float(std::cos(angle3)), float(std::sin(angle3))}};
}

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
        using lanes::Int4;
        const lanes::Float4 t0 = __builtin_shuffle(a, b, Int4{0, 4, 1, 5});
        const lanes::Float4 t1 = __builtin_shuffle(a, b, Int4{2, 6, 3, 7});
        const lanes::Float4 t2 = __builtin_shuffle(c, e, Int4{0, 4, 1, 5});
        const lanes::Float4 t3 = __builtin_shuffle(c, e, Int4{2, 6, 3, 7});
        return {{__builtin_shuffle(t0, t2, Int4{0, 1, 4, 5}), __builtin_shuffle(t0, t2, Int4{2, 3, 6, 7}),
                 __builtin_shuffle(t1, t3, Int4{0, 1, 4, 5}), __builtin_shuffle(t1, t3, Int4{2, 3, 6, 7})}};
    }
};

// The bit-reversal permutation: elements i and reverse(i) trade places. Four indices share one
// step: with j = reverse(2k) (below n/2), 2k + 1 goes to j + n/2, 2k + n/2 to j + 1 and
// 2k + 1 + n/2 to j + 1 + n/2. The pair (2k + 1, j + n/2) always trades, (2k + n/2, j + 1) is
// the same as another k's, and the other two trade when 2k < j. Stepping k flips its lowest
// ctz(k + 1) + 1 bits, so j, reversed over the bits below n/2, flips that many of its highest.
template <int kArrays>
void bitReverse(float* const (&data)[kArrays], Index n) noexcept
{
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

// Length-2 butterflies of both transforms, on each of the arrays.
template <int kArrays>
// Four bases at a time go through the lanes (their elements 2 and 3 are stored back as they
// were, before any other base's butterfly changes them).
void pairButterflies(float* const (&data)[kArrays], Index n) noexcept
{
    sweepInFours(0, 4, n, 2, [&data](Index i, Index d) {
        for (float* x : data)
        {
            Quad q = Quad::load(x, i, d);
            const lanes::Float4 a = q.v[0];
            const lanes::Float4 b = q.v[1];
            q.v[0] = a + b;
            q.v[1] = a - b;
            q.store(x, i, d);
        }
    }, [&data](Index i) {
        for (float* x : data)
        {
            const float a = x[i];
            const float b = x[i + 1];
            x[i] = a + b;
            x[i + 1] = a - b;
        }
    });
}

// Twiddled butterflies of realFft for count successive j: x1..x4 run forward from i + j,
// x5..x8 backward from i + len4 - j; the forward and backward runs never meet. Four successive
// j go through the lanes with the scalar steps, the rest one at a time.
inline void realButterflies(float* __restrict x1, float* __restrict x2, float* __restrict x3,
                            float* __restrict x4, float* __restrict x5, float* __restrict x6,
                            float* __restrict x7, float* __restrict x8, const TwiddleChunk& tw,
                            Index count) noexcept
{
    using namespace lanes;
    Index k = 0;
    for (; k + kWidth <= count; k += kWidth)
    {
        const Float4 cc1 = load(tw.c1 + k), ss1 = load(tw.s1 + k), cc3 = load(tw.c3 + k), ss3 = load(tw.s3 + k);
        const Float4 y3 = load(x3 + k), y4 = load(x4 + k);
        const Float4 y7 = loadReversed(x7 - k - 3), y8 = loadReversed(x8 - k - 3);
        const Float4 t1 = y3 * cc1 + y7 * ss1;
        const Float4 t2 = y7 * cc1 - y3 * ss1;
        Float4 t3 = y4 * cc3 + y8 * ss3;
        Float4 t4 = y8 * cc3 - y4 * ss3;
        const Float4 t5 = t1 + t3;
        const Float4 t6 = t2 + t4;
        t3 = t1 - t3;
        t4 = t2 - t4;
        const Float4 a1 = load(x1 + k);
        const Float4 a2 = load(x2 + k);
        const Float4 a5 = loadReversed(x5 - k - 3);
        const Float4 a6 = loadReversed(x6 - k - 3);
        storeReversed(x8 - k - 3, a6 + t6);
        store(x3 + k, t6 - a6);
        store(x4 + k, a2 - t3);
        storeReversed(x7 - k - 3, -a2 - t3);
        storeReversed(x6 - k - 3, a1 - t5);
        store(x1 + k, a1 + t5);
        storeReversed(x5 - k - 3, a5 - t4);
        store(x2 + k, a5 + t4);
    }
    for (; k < count; ++k)
    {
        const float cc1 = tw.c1[k], ss1 = tw.s1[k], cc3 = tw.c3[k], ss3 = tw.s3[k];
        const float t1 = x3[k] * cc1 + x7[-k] * ss1;
        const float t2 = x7[-k] * cc1 - x3[k] * ss1;
        float t3 = x4[k] * cc3 + x8[-k] * ss3;
        float t4 = x8[-k] * cc3 - x4[k] * ss3;
        const float t5 = t1 + t3;
        const float t6 = t2 + t4;
        t3 = t1 - t3;
        t4 = t2 - t4;
        const float a1 = x1[k];
        const float a2 = x2[k];
        const float a5 = x5[-k];
        const float a6 = x6[-k];
        x8[-k] = a6 + t6;
        x3[k] = t6 - a6;
        x4[k] = a2 - t3;
        x7[-k] = -a2 - t3;
        x6[-k] = a1 - t5;
        x1[k] = a1 + t5;
        x5[-k] = a5 - t4;
        x2[k] = a5 + t4;
    }
}

// The L-shaped butterflies of complexFft for count successive j from one base.
template <Index kCount>
inline void complexButterflies(float* __restrict re0, float* __restrict re1, float* __restrict re2,
                               float* __restrict re3, float* __restrict im0, float* __restrict im1,
                               float* __restrict im2, float* __restrict im3, const TwiddleChunk& tw,
                               Index count) noexcept
{
    const Index runs = kCount > 0 ? kCount : count;
    for (Index k = 0; k < runs; ++k)
    {
        const float cc1 = tw.c1[k], ss1 = tw.s1[k], cc3 = tw.c3[k], ss3 = tw.s3[k];
        float r1 = re0[k] - re2[k];
        re0[k] = re0[k] + re2[k];
        float r2 = re1[k] - re3[k];
        re1[k] = re1[k] + re3[k];
        const float q1 = im0[k] - im2[k];
        im0[k] = im0[k] + im2[k];
        float q2 = im1[k] - im3[k];
        im1[k] = im1[k] + im3[k];
        const float q3 = r1 - q2;
        r1 = r1 + q2;
        q2 = r2 - q1;
        r2 = r2 + q1;
        re2[k] = r1 * cc1 - q2 * ss1;
        im2[k] = -(q2 * cc1) - r1 * ss1;
        re3[k] = q3 * cc3 + r2 * ss3;
        im3[k] = r2 * cc3 - q3 * ss3;
    }
}

// complexButterflies' steps for four butterflies in lanes.
inline void complexButterflyLanes(lanes::Float4& re0, lanes::Float4& re1, lanes::Float4& re2, lanes::Float4& re3,
                                  lanes::Float4& im0, lanes::Float4& im1, lanes::Float4& im2, lanes::Float4& im3,
                                  const TwiddleChunk& tw, int k) noexcept
{
    using namespace lanes;
    const Float4 cc1 = splat(tw.c1[k]), ss1 = splat(tw.s1[k]), cc3 = splat(tw.c3[k]), ss3 = splat(tw.s3[k]);
    Float4 r1 = re0 - re2;
    re0 = re0 + re2;
    Float4 r2 = re1 - re3;
    re1 = re1 + re3;
    const Float4 q1 = im0 - im2;
    im0 = im0 + im2;
    Float4 q2 = im1 - im3;
    im1 = im1 + im3;
    const Float4 q3 = r1 - q2;
    r1 = r1 + q2;
    q2 = r2 - q1;
    r2 = r2 + q1;
    re2 = r1 * cc1 - q2 * ss1;
    im2 = -(q2 * cc1) - r1 * ss1;
    re3 = q3 * cc3 + r2 * ss3;
    im3 = r2 * cc3 - q3 * ss3;
}

// complexStage for len = 4 and 8, whose butterflies from a base lie in 4 or 8 successive
// elements: four bases at a time in lanes.
void shortComplexStage(float* re, float* im, Index n, Index len, const TwiddleChunk& tw) noexcept
{
    const Index len4 = len / 4;
    const auto scalar = [&](Index base) {
        float* r = re + base;
        float* q = im + base;
        complexButterflies<0>(r, r + len4, r + 2 * len4, r + 3 * len4, q, q + len4, q + 2 * len4, q + 3 * len4, tw,
                              len4);
    };
    if (len == 4)
    {
        sweepInFours(0, 8, n - 1, 4, [&](Index i, Index d) {
            Quad r = Quad::load(re, i, d);
            Quad q = Quad::load(im, i, d);
            complexButterflyLanes(r.v[0], r.v[1], r.v[2], r.v[3], q.v[0], q.v[1], q.v[2], q.v[3], tw, 0);
            r.store(re, i, d);
            q.store(im, i, d);
        }, scalar);
        return;
    }
    sweepInFours(0, 16, n - 1, 8, [&](Index i, Index d) {
        Quad r[2] = {Quad::load(re, i, d), Quad::load(re + 4, i, d)};
        Quad q[2] = {Quad::load(im, i, d), Quad::load(im + 4, i, d)};
        // Element e of the eight is r[e / 4].v[e % 4]; butterfly j takes elements j, j + 2, j + 4, j + 6.
        complexButterflyLanes(r[0].v[0], r[0].v[2], r[1].v[0], r[1].v[2], q[0].v[0], q[0].v[2], q[1].v[0], q[1].v[2],
                              tw, 0);
        complexButterflyLanes(r[0].v[1], r[0].v[3], r[1].v[1], r[1].v[3], q[0].v[1], q[0].v[3], q[1].v[1], q[1].v[3],
                              tw, 1);
        for (int h = 0; h < 2; ++h)
        {
            r[h].store(re + 4 * h, i, d);
            q[h].store(im + 4 * h, i, d);
        }
    }, scalar);
}

using ComplexKernel = void (*)(float*, float*, float*, float*, float*, float*, float*, float*,
                               const TwiddleChunk&, Index) noexcept;

// Chunks are powers of two up to kChunk: each size gets its fixed-count loop.
ComplexKernel complexKernelFor(Index count) noexcept
{
    switch (count)
    {
    case 64:
        return complexButterflies<64>;
    case 32:
        return complexButterflies<32>;
    case 16:
        return complexButterflies<16>;
    case 8:
        return complexButterflies<8>;
    case 4:
        return complexButterflies<4>;
    default:
        return complexButterflies<0>;
    }
}

// realStage for len = 4 and 8, where the butterflies of a base lie in 4 or 8 successive
// elements: four bases at a time in lanes, with the steps of the scalar butterfly.
void shortRealStage(float* x, Index n, Index len) noexcept
{
    using namespace lanes;
    const auto scalar = [x, len](Index i) {
        const Index len4 = len / 4;
        float t1 = x[i + 3 * len4] + x[i + 2 * len4];
        x[i + 3 * len4] = x[i + 3 * len4] - x[i + 2 * len4];
        x[i + 2 * len4] = x[i] - t1;
        x[i] = x[i] + t1;
        if (len4 > 1)
        {
            t1 = (x[i + 5] + x[i + 7]) * kSqrtHalf;
            const float t2 = (x[i + 5] - x[i + 7]) * kSqrtHalf;
            x[i + 7] = x[i + 3] - t1;
            x[i + 5] = -x[i + 3] - t1;
            x[i + 3] = x[i + 1] - t2;
            x[i + 1] = x[i + 1] + t2;
        }
    };
    if (len == 4)
    {
        sweepInFours(0, 8, n, 4, [x](Index i, Index d) {
            Quad q = Quad::load(x, i, d);
            const Float4 t1 = q.v[3] + q.v[2];
            q.v[3] = q.v[3] - q.v[2];
            q.v[2] = q.v[0] - t1;
            q.v[0] = q.v[0] + t1;
            q.store(x, i, d);
        }, scalar);
        return;
    }
    const Float4 h = splat(kSqrtHalf);
    sweepInFours(0, 16, n, 8, [x, h](Index i, Index d) {
        Quad lo = Quad::load(x, i, d);
        Quad hi = Quad::load(x + 4, i, d);
        Float4 t1 = hi.v[2] + hi.v[0];
        hi.v[2] = hi.v[2] - hi.v[0];
        hi.v[0] = lo.v[0] - t1;
        lo.v[0] = lo.v[0] + t1;
        t1 = (hi.v[1] + hi.v[3]) * h;
        const Float4 t2 = (hi.v[1] - hi.v[3]) * h;
        hi.v[3] = lo.v[3] - t1;
        hi.v[1] = -lo.v[3] - t1;
        lo.v[3] = lo.v[1] - t2;
        lo.v[1] = lo.v[1] + t2;
        lo.store(x, i, d);
        hi.store(x + 4, i, d);
    }, scalar);
}

// The butterflies of realFft's stage at j = 0 and j = len/8 from base i.
inline void realCornerButterflies(float* x, Index i, Index len4, Index len8) noexcept
{
    {
        Index i1 = i;
        Index i2 = i1 + len4;
        Index i3 = i2 + len4;
        Index i4 = i3 + len4;
        float t1 = x[i4] + x[i3];
        x[i4] = x[i4] - x[i3];
        x[i3] = x[i1] - t1;
        x[i1] = x[i1] + t1;
        if (len4 > 1)
        {
            i1 += len8;
            i2 += len8;
            i3 += len8;
            i4 += len8;
            t1 = (x[i3] + x[i4]) * kSqrtHalf;
            const float t2 = (x[i3] - x[i4]) * kSqrtHalf;
            x[i4] = x[i2] - t1;
            x[i3] = -x[i2] - t1;
            x[i2] = x[i1] - t2;
            x[i1] = x[i1] + t2;
        }
    }
}

// realStage for len = 16: the 16 elements of a base hold the corner butterflies and the one
// twiddled butterfly (j = 1); four bases at a time in lanes, with the scalar steps.
void realStage16(float* x, Index n, const TwiddleChunk& tw) noexcept
{
    using namespace lanes;
    const Float4 h = splat(kSqrtHalf);
    const Float4 cc1 = splat(tw.c1[0]), ss1 = splat(tw.s1[0]), cc3 = splat(tw.c3[0]), ss3 = splat(tw.s3[0]);
    sweepInFours(0, 32, n, 16, [&](Index i, Index d) {
        Quad q[4] = {Quad::load(x, i, d), Quad::load(x + 4, i, d), Quad::load(x + 8, i, d), Quad::load(x + 12, i, d)};
        const auto e = [&q](int k) -> Float4& { return q[k / 4].v[k % 4]; };
        Float4 t1 = e(12) + e(8);
        e(12) = e(12) - e(8);
        e(8) = e(0) - t1;
        e(0) = e(0) + t1;
        t1 = (e(10) + e(14)) * h;
        Float4 t2 = (e(10) - e(14)) * h;
        e(14) = e(6) - t1;
        e(10) = -e(6) - t1;
        e(6) = e(2) - t2;
        e(2) = e(2) + t2;

        t1 = e(9) * cc1 + e(11) * ss1;
        t2 = e(11) * cc1 - e(9) * ss1;
        Float4 t3 = e(13) * cc3 + e(15) * ss3;
        Float4 t4 = e(15) * cc3 - e(13) * ss3;
        const Float4 t5 = t1 + t3;
        const Float4 t6 = t2 + t4;
        t3 = t1 - t3;
        t4 = t2 - t4;
        const Float4 a1 = e(1), a2 = e(5), a5 = e(3), a6 = e(7);
        e(15) = a6 + t6;
        e(9) = t6 - a6;
        e(13) = a2 - t3;
        e(11) = -a2 - t3;
        e(7) = a1 - t5;
        e(1) = a1 + t5;
        e(3) = a5 - t4;
        e(5) = a5 + t4;
        for (int k = 0; k < 4; ++k)
            q[k].store(x + 4 * k, i, d);
    }, [&](Index i) {
        realCornerButterflies(x, i, 4, 2);
        realButterflies(x + i + 1, x + i + 5, x + i + 9, x + i + 13, x + i + 3, x + i + 7, x + i + 11, x + i + 15,
                        tw, 1);
    });
}

void realStage(float* x, Index n, Index len, const StartingValues& start, int doublings) noexcept
{
    const Index len4 = len / 4;
    const Index len8 = len / 8;
    if (len <= 8)
    {
        shortRealStage(x, n, len);
        return;
    }
    Rotation step1 = start.first;
    Rotation step3 = start.third;
    for (int k = 0; k < doublings; ++k)
    {
        doubleAngle(step1);
        doubleAngle(step3);
    }
    if (len == 16)
    {
        Rotation w1{1.0f, 0.0f};
        Rotation w3{1.0f, 0.0f};
        rotate(w1, step1);
        rotate(w3, step3);
        TwiddleChunk tw;
        tw.store(0, w1, w3);
        realStage16(x, n, tw);
        return;
    }

    sweep(0, 2 * len, n, len, [x, len4, len8](Index i) { realCornerButterflies(x, i, len4, len8); });
    // Butterflies of different j touch different elements: the j loop runs innermost over a
    // chunk of twiddles taken from the recurrence, so that it can be vectorised.
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    TwiddleChunk tw;
    // The first chunk takes j = 1 .. 63, so that the later ones start at multiples of kChunk.
    for (Index j0 = 1; j0 < len8; j0 = (j0 / kChunk + 1) * kChunk)
    {
        const Index count = std::min((j0 / kChunk + 1) * kChunk, len8) - j0;
        for (Index k = 0; k < count; ++k)
        {
            rotate(w1, step1);
            rotate(w3, step3);
            tw.store(k, w1, w3);
        }
        sweep(0, 2 * len, n, len, [&](Index i) {
            float* x1 = x + i + j0;
            float* x5 = x + i + len4 - j0;
            realButterflies(x1, x1 + len4, x1 + 2 * len4, x1 + 3 * len4, x5, x5 + len4, x5 + 2 * len4,
                            x5 + 3 * len4, tw, count);
        });
    }
}

void complexStage(float* re, float* im, Index n, Index len, const Rotation& step1, const Rotation& step3) noexcept
{
    const Index len4 = len / 4;
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    TwiddleChunk tw;
    // The bases of the sweep are the same for every j (s = j, b = len - j): the j loop runs
    // innermost over a chunk of twiddles, contiguous in memory.
    for (Index j0 = 0; j0 < len4; j0 += kChunk)
    {
        const Index count = std::min(kChunk, len4 - j0);
        for (Index k = 0; k < count; ++k)
        {
            tw.store(k, w1, w3);
            rotate(w1, step1);
            rotate(w3, step3);
        }
        if (len <= 8)
        {
            shortComplexStage(re, im, n, len, tw);
            continue;
        }
        const ComplexKernel kernel = complexKernelFor(count);
        sweep(j0, 2 * len, n - 1, len - j0, [&](Index base) {
            float* r = re + base;
            float* q = im + base;
            kernel(r, r + len4, r + 2 * len4, r + 3 * len4, q, q + len4, q + 2 * len4, q + 3 * len4, tw, count);
        });
    }
}
}  // namespace

int fftLog2(int n) noexcept
{
    // A power-of-two test rather than a doubling counter, which would overflow above 2^30.
    if (n <= 1 || !std::has_single_bit(unsigned(n)))
        return 0;
    return std::countr_zero(unsigned(n));
}

void realFft(float* x, int n) noexcept
{
    const int m = fftLog2(n);
    if (m == 0 || x == nullptr)
        return;
    const StartingValues start = startingValues(n);
    const Index size = n;

    bitReverse<1>({x}, size);
    pairButterflies<1>({x}, size);
    // Stage len = 2^k takes its step pair from the starting pair doubled m + 1 - k times.
    for (int k = 2; k <= m; ++k)
        realStage(x, size, Index(1) << k, start, m + 1 - k);
}

void complexFft(float* re, float* im, int n) noexcept
{
    const int m = fftLog2(n);
    if (m == 0 || re == nullptr || im == nullptr)
        return;
    const StartingValues start = startingValues(n);
    const Index size = n;

    Rotation step1 = start.first;
    Rotation step3 = start.third;
    for (Index len = size; len >= 4; len /= 2)
    {
        doubleAngle(step1);
        doubleAngle(step3);
        complexStage(re, im, size, len, step1, step3);
    }
    pairButterflies<2>({re, im}, size);
    bitReverse<2>({re, im}, size);
}
