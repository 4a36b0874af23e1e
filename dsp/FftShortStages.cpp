#include "dsp/FftSteps.h"

namespace fft_steps
{
// complexStage for len = 4 and 8, whose butterflies from a base lie in 4 or 8 successive
// elements: four bases at a time in lanes.
void shortComplexStage(float* re, float* im, Index n, Index len, const Twiddles& tw) noexcept
{
    using lanes::splat;
    const Index len4 = len / 4;
    const auto lanesButterfly = [&tw](lanes::Float4& r0, lanes::Float4& r1, lanes::Float4& r2, lanes::Float4& r3,
                                      lanes::Float4& q0, lanes::Float4& q1, lanes::Float4& q2, lanes::Float4& q3,
                                      int k) {
        complexButterfly(r0, r1, r2, r3, q0, q1, q2, q3, splat(tw.c1[k]), splat(tw.s1[k]), splat(tw.c3[k]),
                         splat(tw.s3[k]));
    };
    const auto scalar = [&](Index base) {
        float* r = re + base;
        float* q = im + base;
        complexButterflies<0>(r, r + len4, r + 2 * len4, r + 3 * len4, q, q + len4, q + 2 * len4, q + 3 * len4, tw,
                              len4);
    };
    if (len == 4)
    {
        sweepInFours(
            0, 8, n - 1, 4,
            [&](Index i, Index d) {
                Quad r = Quad::load(re, i, d);
                Quad q = Quad::load(im, i, d);
                lanesButterfly(r.v[0], r.v[1], r.v[2], r.v[3], q.v[0], q.v[1], q.v[2], q.v[3], 0);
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
            lanesButterfly(r[0].v[0], r[0].v[2], r[1].v[0], r[1].v[2], q[0].v[0], q[0].v[2], q[1].v[0], q[1].v[2], 0);
            lanesButterfly(r[0].v[1], r[0].v[3], r[1].v[1], r[1].v[3], q[0].v[1], q[0].v[3], q[1].v[1], q[1].v[3], 1);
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
    const auto scalar = [x, len](Index i) { realCornerButterflies(x, i, len / 4, len / 8); };
    if (len == 4)
    {
        sweepInFours(
            0, 8, n, 4,
            [x](Index i, Index d) {
                Quad q = Quad::load(x, i, d);
                realCorners([&q](Index k) -> Float4& { return q.v[k]; }, 1, 0);
                q.store(x, i, d);
            },
            scalar);
        return;
    }
    sweepInFours(
        0, 16, n, 8,
        [x](Index i, Index d) {
            Quad q[2] = {Quad::load(x, i, d), Quad::load(x + 4, i, d)};
            realCorners([&q](Index k) -> Float4& { return q[k / 4].v[k % 4]; }, 2, 1);
            q[0].store(x, i, d);
            q[1].store(x + 4, i, d);
        },
        scalar);
}

// realStage for len = 16: the 16 elements of a base hold the corner butterflies and the one
// twiddled butterfly (j = 1); four bases at a time in lanes, with the scalar steps.
void realStage16(float* x, Index n, const Twiddles& tw) noexcept
{
    using namespace lanes;
    const Float4 cc1 = splat(tw.c1[0]), ss1 = splat(tw.s1[0]), cc3 = splat(tw.c3[0]), ss3 = splat(tw.s3[0]);
    sweepInFours(
        0, 32, n, 16,
        [&](Index i, Index d) {
            Quad q[4] = {Quad::load(x, i, d), Quad::load(x + 4, i, d), Quad::load(x + 8, i, d),
                         Quad::load(x + 12, i, d)};
            const auto e = [&q](Index k) -> Float4& { return q[k / 4].v[k % 4]; };
            realCorners(e, 4, 2);
            realButterfly(e(1), e(5), e(9), e(13), e(3), e(7), e(11), e(15), cc1, ss1, cc3, ss3);
            for (int k = 0; k < 4; ++k)
                q[k].store(x + 4 * k, i, d);
        },
        [&](Index i) {
            realCornerButterflies(x, i, 4, 2);
            realButterflies(x + i + 1, x + i + 5, x + i + 9, x + i + 13, x + i + 3, x + i + 7, x + i + 11, x + i + 15,
                            tw, 1);
        });
}
}  // namespace fft_steps
