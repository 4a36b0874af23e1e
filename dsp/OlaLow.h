#pragma once

#include "dsp/FFTFilt.h"
#include "dsp/OlaLowClient.h"

#include <vector>

// Windowed block analysis for a client analyser: an FFTFilt without coefficients, used in
// analysis-only mode, whose one-channel blocks are multiplied by a periodic 3-term
// Blackman-Harris window (1/N included) and whose spectra go to the client's addPowerSpectrum.
// Spectra arriving while no client is set are dropped. Owner's audio thread; the window is
// computed once by the constructor.
class OlaLow : public FFTFilt
{
public:
    // FFTFilt without coefficients with taps a and extra 0 (O = a - 1, L = N - a + 1).
    OlaLow(int channels, int fftSize, int a);

    void blockAnalysisMono(float** in, float** out) override;
    // Hands the spectra to the client unchanged.
    void processSpectrum(float** re, float** im) override;

    void setClient(IOlaLowClient* client) noexcept { m_pClient = client; }
    const std::vector<float>& window() const noexcept { return m_pWindow; }

private:
    IOlaLowClient* m_pClient;
    std::vector<float> m_pWindow;  // block length; the first L entries are used
};
