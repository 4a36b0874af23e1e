/*
 * Separates the FFT of two packed real frames, rebuilds the upper bins and folds both spectra into
 * one FFT input. Lane loops take kWidth bins at a time and scalar loops finish the rest with the
 * same arithmetic. Mirroring has to come before conjugatePair, which reads all n bins.
 */
#include "dsp/SpectrumPair.h"

#include "dsp/FftLanes.h"

// Bins i .. i+3 in lanes: their mirrors n-i-3 .. n-i lie above n/2, where nothing is written.
void separateSpectra(float* x, float* y, float* imA, float* imB, int n) noexcept
{
    using namespace lanes;
    const int half = n / 2;
    const Float4 h = splat(0.5f);
    int i = 1;
    // With n = 16 one pass takes bins 1 to 4 and reads mirrors 12 to 15; the scalar loop takes 5
    // to 7.
    for (; i + kWidth <= half; i += kWidth)
    {
        const Float4 zr = load(x + i);
        const Float4 zrMirror = loadReversed(x + n - i - 3);
        const Float4 zi = load(y + i);
        const Float4 ziMirror = loadReversed(y + n - i - 3);
        store(x + i, h * zrMirror + h * zr);
        store(imA + i, h * zi - h * ziMirror);
        store(y + i, h * ziMirror + h * zi);
        store(imB + i, h * zrMirror - h * zr);
    }
    for (; i < half; ++i)
    {
        const float zr = x[i];
        const float zrMirror = x[n - i];
        const float zi = y[i];
        const float ziMirror = y[n - i];
        x[i] = 0.5f * zrMirror + 0.5f * zr;
        imA[i] = 0.5f * zi - 0.5f * ziMirror;
        y[i] = 0.5f * ziMirror + 0.5f * zi;
        imB[i] = 0.5f * zrMirror - 0.5f * zr;
    }
    // Bins 0 and n/2 are their own mirrors, so x and y already hold the two real values there.
    imA[0] = 0.0f;
    imB[0] = 0.0f;
    imA[half] = 0.0f;
    imB[half] = 0.0f;
}

void mirrorSpectrum(float* re, float* im, int n) noexcept
{
    using namespace lanes;
    int i = 1;
    for (; i + kWidth <= n / 2; i += kWidth)
    {
        storeReversed(re + n - i - 3, load(re + i));
        storeReversed(im + n - i - 3, -load(im + i));
    }
    for (; i < n / 2; ++i)
    {
        re[n - i] = re[i];
        im[n - i] = -im[i];
    }
}

void conjugatePair(float* reA, const float* imA, float* reB, const float* imB, int n) noexcept
{
    using namespace lanes;
    int i = 0;
    for (; i + kWidth <= n; i += kWidth)
    {
        // conj(A) + i conj(B) has real part reA + imB and imaginary part reB - imA.
        store(reA + i, load(reA + i) + load(imB + i));
        store(reB + i, load(reB + i) - load(imA + i));
    }
    for (; i < n; ++i)
    {
        reA[i] = reA[i] + imB[i];
        reB[i] = reB[i] - imA[i];
    }
}
