/*
 * Windows two successive blocks of one channel, transforms both together through the base class
 * and passes each spectrum to the client, writing no output samples.
 */
#include "dsp/OlaLow.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 12.566370614359172;
}  // namespace

OlaLow::OlaLow(int channels, int fftSize, int a)
    : FFTFilt(channels, fftSize, a, 0), m_pClient(nullptr), m_pWindow(std::size_t(m_nBlockLength), 0.0f)
{
    const double l = double(m_nNewSamples);
    const double n = double(m_nFftSize);
    for (int i = 0; i < m_nNewSamples; ++i)
    {
        const double x = double(i);
        // Dividing by L rather than L - 1 makes the window periodic: 0.0049 / N at x = 0, rising
        // to 1 / N at x = L / 2.
        const double shape = 0.42323 - 0.49755 * std::cos(kTwoPi * x / l) + 0.07922 * std::cos(kFourPi * x / l);
        m_pWindow[std::size_t(i)] = float(shape / n);
    }
}

void OlaLow::blockAnalysisMono(float** in, float**)
{
    float* block = in[0];
    const float* w = m_pWindow.data();
    const int l = m_nNewSamples;
    // Windowing overwrites the caller's block, and must precede buildMonoFrames, which takes its
    // samples from there.
    for (int i = 0; i < l; ++i)
        block[i] = block[i] * w[i];
    for (int i = 0; i < l; ++i)
        block[l + i] = block[l + i] * w[i];
    buildMonoFrames(block);
    forwardSpectra();
    processSpectrum(m_ppRe.table(), m_ppIm.table());
    processSpectrum(m_ppRe.table() + 1, m_ppIm.table() + 1);
}

void OlaLow::processSpectrum(float** re, float** im)
{
    if (m_pClient != nullptr)
        m_pClient->addPowerSpectrum(re, im);
}
