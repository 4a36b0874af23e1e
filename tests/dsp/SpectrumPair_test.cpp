/*
 * Compares three spectrum steps, float for float, with simple loops that take one bin at a time.
 * The steps serve two real signals transformed as one complex one: separateSpectra splits the
 * joint spectrum into A and B, mirrorSpectrum fills in the upper half, and conjugatePair joins two
 * spectra again.
 */
#include "dsp/SpectrumPair.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// Golden model: the steps one bin at a time, as the lane loops must reproduce them bit for bit.
namespace plain
{
void separateSpectra(float* x, float* y, float* imA, float* imB, int n)
{
    for (int i = 1; i < n / 2; ++i)
    {
        // All four values are read first because x[i] and y[i] are overwritten with the real parts
        // of A and B. With zr = 3, zrMirror = 1, zi = 2 and ziMirror = 4, A is 2 - i and B is 3 -
        // i.
        const float zr = x[i], zrMirror = x[n - i], zi = y[i], ziMirror = y[n - i];
        x[i] = 0.5f * zrMirror + 0.5f * zr;
        imA[i] = 0.5f * zi - 0.5f * ziMirror;
        y[i] = 0.5f * ziMirror + 0.5f * zi;
        imB[i] = 0.5f * zrMirror - 0.5f * zr;
    }
    // Bins 0 and n / 2 are their own mirrors, so real signals have no imaginary part there; x and
    // y already hold the real parts.
    imA[0] = imB[0] = imA[n / 2] = imB[n / 2] = 0.0f;
}

void mirrorSpectrum(float* re, float* im, int n)
{
    for (int i = 1; i < n / 2; ++i)
    {
        re[n - i] = re[i];
        im[n - i] = -im[i];
    }
}

void conjugatePair(float* reA, const float* imA, float* reB, const float* imB, int n)
{
    for (int i = 0; i < n; ++i)
    {
        // The pair becomes the real and imaginary part of conj(A) + i conj(B), over all n bins and
        // not just the lower half.
        reA[i] = reA[i] + imB[i];
        reB[i] = reB[i] - imA[i];
    }
}
}  // namespace plain

std::vector<float> noise(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(static_cast<size_t>(n));
    for (float& x : v)
        x = dist(rng);
    return v;
}

TEST(SpectrumPair, SameFloatsAsTheBinByBinSteps)
{
    // Between bins 0 and n / 2 these sizes leave 0, 1, 3, 4, 7, 10, 31 and 1023 bins, so counts
    // that are multiples of four and counts that are not both occur.
    for (int n : {2, 4, 8, 10, 16, 22, 64, 2048})
    {
        SCOPED_TRACE(n);
        std::vector<float> x = noise(n, 1u), y = noise(n, 2u), imA = noise(n, 3u), imB = noise(n, 4u);
        auto ex = x, ey = y, eimA = imA, eimB = imB;
        separateSpectra(x.data(), y.data(), imA.data(), imB.data(), n);
        plain::separateSpectra(ex.data(), ey.data(), eimA.data(), eimB.data(), n);
        EXPECT_EQ(x, ex);
        EXPECT_EQ(y, ey);
        EXPECT_EQ(imA, eimA);
        EXPECT_EQ(imB, eimB);

        mirrorSpectrum(x.data(), imA.data(), n);
        plain::mirrorSpectrum(ex.data(), eimA.data(), n);
        EXPECT_EQ(x, ex);
        EXPECT_EQ(imA, eimA);

        conjugatePair(x.data(), imA.data(), y.data(), imB.data(), n);
        plain::conjugatePair(ex.data(), eimA.data(), ey.data(), eimB.data(), n);
        EXPECT_EQ(x, ex);
        EXPECT_EQ(y, ey);
    }
}
}  // namespace
