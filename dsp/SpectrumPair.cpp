#include "dsp/SpectrumPair.h"

void separateSpectra(float* x, float* y, float* imA, float* imB, int n) noexcept
{
    const int half = n / 2;
    for (int i = 1; i < half; ++i)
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
    imA[0] = 0.0f;
    imB[0] = 0.0f;
    imA[half] = 0.0f;
    imB[half] = 0.0f;
}

void mirrorSpectrum(float* re, float* im, int n) noexcept
{
    for (int i = 1; i < n / 2; ++i)
    {
        re[n - i] = re[i];
        im[n - i] = -im[i];
    }
}

void conjugatePair(float* reA, const float* imA, float* reB, const float* imB, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        reA[i] = reA[i] + imB[i];
        reB[i] = reB[i] - imA[i];
    }
}
