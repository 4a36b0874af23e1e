/*
 * Runs the shortest stages of both transforms sideways: a Quad load transposes four bases so that
 * one vector holds the same element of four butterflies, the arithmetic works on whole vectors,
 * and the stores transpose back. Each stage gives sweepInFours two routines, one for four bases at
 * stride d and one for the bases left at the end of a run. Both must do the same operations in the
 * same order, or a sample's rounding would depend on which routine its base fell to.
 */
#include "dsp/FftSteps.h"

namespace fft_steps
{
// complexStage for len = 4 and 8, whose butterflies from a base lie in 4 or 8 successive
// elements: four bases at a time in lanes.
void shortComplexStage(float* re, float* im, Index n, Index len, const TwiddleChunk& tw) noexcept
{
    const Index len4 = len / 4;
    // The template argument 0 makes the kernel take its count at run time: len4 is one butterfly
    // for len = 4 and two for len = 8.
    const auto scalar = [&](Index base) {
        float* r = re + base;
        float* q = im + base;
        complexButterflies<0>(r, r + len4, r + 2 * len4, r + 3 * len4, q, q + len4, q + 2 * len4, q + 3 * len4, tw,
                              len4);
    };
    if (len == 4)
    {
        // With n = 32 the sweep visits bases 0, 8, 16 and 24 as one group, then base 12 alone
        // through scalar; with n = 16 no group fits and every base is scalar.
        sweepInFours(
            0, 8, n - 1, 4,
            [&](Index i, Index d) {
                Quad r = Quad::load(re, i, d);
                Quad q = Quad::load(im, i, d);
                // The four lanes are four bases at the same j, so they share one twiddle.
                complexButterflyLanes(r.v[0], r.v[1], r.v[2], r.v[3], q.v[0], q.v[1], q.v[2], q.v[3], tw, 0);
                r.store(re, i, d);
                q.store(im, i, d);
            },
            scalar);
        return;
    }
    sweepInFours(
        0, 16, n - 1, 8,
        [&](Index i, Index d) {
            Quad r[2] = {Quad::load(re, i, d), Quad::load(re + 4, i, d)};
            Quad q[2] = {Quad::load(im, i, d), Quad::load(im + 4, i, d)};
            // Element e of the eight is r[e / 4].v[e % 4]; butterfly j takes elements j, j + 2, j + 4, j + 6.
            complexButterflyLanes(r[0].v[0], r[0].v[2], r[1].v[0], r[1].v[2], q[0].v[0], q[0].v[2], q[1].v[0],
                                  q[1].v[2], tw, 0);
            complexButterflyLanes(r[0].v[1], r[0].v[3], r[1].v[1], r[1].v[3], q[0].v[1], q[0].v[3], q[1].v[1],
                                  q[1].v[3], tw, 1);
            for (int h = 0; h < 2; ++h)
            {
                r[h].store(re + 4 * h, i, d);
                q[h].store(im + 4 * h, i, d);
            }
        },
        scalar);
}

// realStage for len = 4 and 8, where the butterflies of a base lie in 4 or 8 successive
// elements: four bases at a time in lanes, with the steps of the scalar butterfly.
void shortRealStage(float* x, Index n, Index len) noexcept
{
    using namespace lanes;
    // For len = 4 the values 1, 2, 3, 4 become 8, 2, -6, 1: element 1 passes through.
    const auto scalar = [x, len](Index i) {
        const Index len4 = len / 4;
        float t1 = x[i + 3 * len4] + x[i + 2 * len4];
        x[i + 3 * len4] = x[i + 3 * len4] - x[i + 2 * len4];
        x[i + 2 * len4] = x[i] - t1;
        x[i] = x[i] + t1;
        // Only len = 8 has the second butterfly, at j = len/8 on elements 1, 3, 5 and 7; for len =
        // 4 these indices would run into the elements after the base.
        if (len4 > 1)
        {
            t1 = (x[i + 5] + x[i + 7]) * kSqrtHalf;
            const float t2 = (x[i + 5] - x[i + 7]) * kSqrtHalf;
            // Elements 7 and 5 are written before 3 because both need its old value; t1 and t2
            // already hold what was in 5 and 7.
            x[i + 7] = x[i + 3] - t1;
            x[i + 5] = -x[i + 3] - t1;
            x[i + 3] = x[i + 1] - t2;
            x[i + 1] = x[i + 1] + t2;
        }
    };
    if (len == 4)
    {
        sweepInFours(
            0, 8, n, 4,
            [x](Index i, Index d) {
                Quad q = Quad::load(x, i, d);
                const Float4 t1 = q.v[3] + q.v[2];
                q.v[3] = q.v[3] - q.v[2];
                q.v[2] = q.v[0] - t1;
                q.v[0] = q.v[0] + t1;
                q.store(x, i, d);
            },
            scalar);
        return;
    }
    const Float4 h = splat(kSqrtHalf);
    sweepInFours(
        0, 16, n, 8,
        [x, h](Index i, Index d) {
            // Elements 0 to 3 are in lo and 4 to 7 in hi, so hi.v[1] and hi.v[3] are elements 5
            // and 7 of the scalar steps.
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
        },
        scalar);
}

// realStage for len = 16: the 16 elements of a base hold the corner butterflies and the one
// twiddled butterfly (j = 1); four bases at a time in lanes, with the scalar steps.
void realStage16(float* x, Index n, const TwiddleChunk& tw) noexcept
{
    using namespace lanes;
    const Float4 h = splat(kSqrtHalf);
    // Entry 0 of the chunk must hold the twiddle of j = 1, since j = 0 is a corner butterfly and
    // needs none.
    const Float4 cc1 = splat(tw.c1[0]), ss1 = splat(tw.s1[0]), cc3 = splat(tw.c3[0]), ss3 = splat(tw.s3[0]);
    sweepInFours(
        0, 32, n, 16,
        [&](Index i, Index d) {
            Quad q[4] = {Quad::load(x, i, d), Quad::load(x + 4, i, d), Quad::load(x + 8, i, d),
                         Quad::load(x + 12, i, d)};
            // Gives element k of the sixteen by reference, so that the steps read like the scalar
            // ones: e(10) is q[2].v[2].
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

            // Elements 1, 5, 9 and 13 run forward from j = 1, and 3, 7, 11 and 15 are their mirror
            // from len/4 - j = 3.
            t1 = e(9) * cc1 + e(11) * ss1;
            t2 = e(11) * cc1 - e(9) * ss1;
            Float4 t3 = e(13) * cc3 + e(15) * ss3;
            Float4 t4 = e(15) * cc3 - e(13) * ss3;
            const Float4 t5 = t1 + t3;
            const Float4 t6 = t2 + t4;
            t3 = t1 - t3;
            t4 = t2 - t4;
            // Results land crosswise, so the old values are copied first: e(3) is overwritten
            // before e(5) is made from what it held.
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
        },
        [&](Index i) {
            // The corners touch the even elements and the twiddled butterfly the odd ones, so
            // neither call sees the other's results.
            realCornerButterflies(x, i, 4, 2);
            realButterflies(x + i + 1, x + i + 5, x + i + 9, x + i + 13, x + i + 3, x + i + 7, x + i + 11, x + i + 15,
                            tw, 1);
        });
}
}  // namespace fft_steps
