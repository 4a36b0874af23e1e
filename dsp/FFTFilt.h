#pragma once

#include "dsp/ChannelArrays.h"

#include <vector>

// FIR filter by FFT convolution (overlap-save) for any number of channels, two real blocks
// per complex transform (a channel pair, or two successive blocks of one channel). In
// analysis-only mode each block's spectra go to processSpectrum and nothing is output.
// One thread at a time (its owner's audio thread); all memory is allocated by the
// constructors, processing never allocates. The response may be replaced between blocks.
// Caller limits: N a power of two, taps at most N, taps + extra - 1 at most N/2.
class FFTFilt
{
public:
    using ProcessFn = int (FFTFilt::*)(float** in, float** out, int n);
    using BlockFn = void (FFTFilt::*)(float** in, float** out);

    FFTFilt(int channels, int fftSize, const float* coefficients, int taps, int extra);
    // Without coefficients the response starts at 0 (silence) until a setter fills it.
    FFTFilt(int channels, int fftSize, int taps, int extra);
    FFTFilt(const FFTFilt&) = delete;
    FFTFilt& operator=(const FFTFilt&) = delete;
    virtual ~FFTFilt();

    // n samples of every channel; each output sample is the filtered input of one block
    // earlier. Answers n.
    virtual int process(float** in, float** out, int n);
    virtual void processBlock(float** in, float** out);
    virtual int getLatency() const;
    virtual int getBlockLength() const;
    // Counts are clamped to 0 .. N/2 + 1 bins.
    virtual void setRealResponse(const float* re, const int& count);
    virtual void setResponse(const float* re, const float* im, const int& count);
    virtual void reset();
    virtual void setMode(int analysisOnly);
    virtual int accumulateMulti(float** in, float** out, int n);
    virtual int accumulateMono(float** in, float** out, int n);
    virtual void blockMulti(float** in, float** out);
    virtual void blockMono(float** in, float** out);
    virtual int accumulateAnalysisMulti(float** in, float** out, int n);
    virtual int accumulateAnalysisMono(float** in, float** out, int n);
    virtual void blockAnalysisMulti(float** in, float** out);
    virtual void blockAnalysisMono(float** in, float** out);
    // Bins 0 .. N/2 of m_nChannels spectra from the arrays given, times the response.
    virtual void processSpectrum(float** re, float** im);
    virtual void computeResponse(const float* coefficients, int taps, float* re, float* im, int fftSize);

protected:
    // Frame A: history + block[0 .. L); frame B: block[L - O .. 2L); history = block[2L - O ..).
    void buildMonoFrames(const float* block) noexcept;
    // Forward transform of each buffer pair and separation into two spectra, bins 0 .. N/2.
    void forwardSpectra() noexcept;

    std::vector<float> m_pResponseRe;
    std::vector<float> m_pResponseIm;
    int m_nFftSize;
    int m_nBins;
    int m_nChannels;
    int m_nOverlap;
    int m_nNewSamples;
    int m_nLatency;
    int m_nSpectra;
    int m_nPosition;
    int m_nBlockLength;
    ChannelArrays m_ppIn;
    ChannelArrays m_ppOut;
    ChannelArrays m_ppHistory;
    std::vector<float*> m_ppInPos;
    std::vector<float*> m_ppOutPos;
    ChannelArrays m_ppRe;
    ChannelArrays m_ppIm;
    float m_fScale;
    ProcessFn m_pProcess;
    BlockFn m_pProcessBlock;
    int m_nAnalysisOnly;

private:
    void chooseRoutines() noexcept;
    int accumulate(float** in, float** out, int n, bool writeOutput);
    void scaleBlocks(float** in) noexcept;
    void buildMultiFrames(float** in) noexcept;
    void inverseSpectra() noexcept;
};
