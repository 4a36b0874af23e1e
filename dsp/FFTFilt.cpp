/*
 * Filters audio by overlap-save convolution in the frequency domain, or only analyses it when that
 * mode is set. process gathers input into blocks while handing out the previous block's result; a
 * full block is scaled, joined to the saved overlap, transformed, multiplied by the response and
 * transformed back. Real frames travel in pairs through one complex FFT: two channels, or two
 * successive frames when there is one channel. chooseRoutines selects the matching accumulate and
 * block routines through member pointers.
 */
#include "dsp/FFTFilt.h"

#include "dsp/Fft.h"
#include "dsp/SpectrumPair.h"

#include <algorithm>

namespace
{
int clampCount(int count, int bins)
{
    return std::clamp(count, 0, bins);
}
}  // namespace

// The coefficients are read during construction only. A null pointer gives an all-zero response,
// hence silence.
FFTFilt::FFTFilt(int channels, int fftSize, const float* coefficients, int taps, int extra)
    : FFTFilt(channels, fftSize, taps, extra)
{
    computeResponse(coefficients, taps, m_pResponseRe.data(), m_pResponseIm.data(), m_nFftSize);
}

// The overlap must reach taps - 1 for the output to be free of circular wrap-around. Its limit of
// half the transform keeps it no longer than the new samples, which the history copies in the
// frame builders depend on. The spectrum count is rounded up to even because frames are
// transformed in pairs: 3 channels use 4 spectra, 1 channel uses 2.
FFTFilt::FFTFilt(int channels, int fftSize, int taps, int extra)
    : m_pResponseRe(std::size_t(std::max(fftSize / 2 + 1, 0)), 0.0f),
      m_pResponseIm(std::size_t(std::max(fftSize / 2 + 1, 0)), 0.0f), m_nFftSize(fftSize), m_nBins(fftSize / 2 + 1),
      m_nChannels(std::max(channels, 0)), m_nOverlap(std::clamp(taps + extra - 1, 0, std::max(fftSize / 2, 0))),
      m_nNewSamples(fftSize - m_nOverlap), m_nLatency(0), m_nSpectra(m_nChannels + (m_nChannels & 1)), m_nPosition(0),
      // One channel carries two successive blocks per transform; any other count one block.
      m_nBlockLength(m_nChannels == 1 ? 2 * m_nNewSamples : m_nNewSamples), m_fScale(1.0f / float(fftSize)),
      m_pProcess(nullptr), m_pProcessBlock(nullptr), m_nAnalysisOnly(0)
{
    // Half the overlap for the filter's delay plus one block of buffering. With fftSize 2048, 95
    // taps, no extra and one channel, the overlap is 94, the block 2 * 1954 = 3908 and the latency
    // 47 + 3908 = 3955.
    m_nLatency = int(double(m_nOverlap) * 0.5 + double(m_nBlockLength));
    m_ppIn = ChannelArrays(m_nChannels, m_nBlockLength);
    m_ppOut = ChannelArrays(m_nChannels, m_nBlockLength);
    m_ppHistory = ChannelArrays(m_nChannels, m_nOverlap);
    m_ppInPos.assign(std::size_t(m_nChannels), nullptr);
    m_ppOutPos.assign(std::size_t(m_nChannels), nullptr);
    m_ppRe = ChannelArrays(m_nSpectra, m_nFftSize);
    m_ppIm = ChannelArrays(m_nSpectra, m_nFftSize);
    chooseRoutines();
}

FFTFilt::~FFTFilt() = default;

void FFTFilt::chooseRoutines() noexcept
{
    const bool mono = m_nChannels == 1;
    if (m_nAnalysisOnly == 0)
    {
        m_pProcess = mono ? &FFTFilt::accumulateMono : &FFTFilt::accumulateMulti;
        m_pProcessBlock = mono ? &FFTFilt::blockMono : &FFTFilt::blockMulti;
    }
    else
    {
        m_pProcess = mono ? &FFTFilt::accumulateAnalysisMono : &FFTFilt::accumulateAnalysisMulti;
        m_pProcessBlock = mono ? &FFTFilt::blockAnalysisMono : &FFTFilt::blockAnalysisMulti;
    }
}

int FFTFilt::process(float** in, float** out, int n)
{
    return (this->*m_pProcess)(in, out, n);
}

void FFTFilt::processBlock(float** in, float** out)
{
    (this->*m_pProcessBlock)(in, out);
}

int FFTFilt::getLatency() const
{
    return m_nLatency;
}

int FFTFilt::getBlockLength() const
{
    return m_nBlockLength;
}

// Gives a response without phase shift by clearing every imaginary bin. A table shorter than
// m_nBins leaves the remaining real bins at their former values.
void FFTFilt::setRealResponse(const float* re, const int& count)
{
    const int n = clampCount(count, m_nBins);
    std::copy(re, re + n, m_pResponseRe.begin());
    std::fill(m_pResponseIm.begin(), m_pResponseIm.end(), 0.0f);
}

void FFTFilt::setResponse(const float* re, const float* im, const int& count)
{
    const int n = clampCount(count, m_nBins);
    std::copy(re, re + n, m_pResponseRe.begin());
    std::copy(im, im + n, m_pResponseIm.begin());
}

// Clears the signal state only; the response and the chosen mode survive.
void FFTFilt::reset()
{
    m_ppIn.zero();
    m_ppOut.zero();
    m_ppHistory.zero();
    m_ppRe.zero();
    m_ppIm.zero();
    m_nPosition = 0;
}

// The block length does not depend on the mode, so a partly collected block simply continues under
// the new routines.
void FFTFilt::setMode(int analysisOnly)
{
    m_nAnalysisOnly = analysisOnly;
    chooseRoutines();
}

// Input is stored before output is written, so out[c] may be the same array as in[c]. Without
// writeOutput, out is never read and may be null. A zero or negative n does nothing.
int FFTFilt::accumulate(float** in, float** out, int n, bool writeOutput)
{
    for (int c = 0; c < m_nChannels; ++c)
    {
        m_ppInPos[std::size_t(c)] = in[c];
        if (writeOutput)
            m_ppOutPos[std::size_t(c)] = out[c];
    }
    int remaining = n;
    while (remaining > 0)
    {
        // A call may cross block ends: at position 3900 of 3908, 100 samples split into runs of 8
        // and 92.
        const int run = std::min(remaining, m_nBlockLength - m_nPosition);
        for (int c = 0; c < m_nChannels; ++c)
        {
            float*& inPos = m_ppInPos[std::size_t(c)];
            std::copy(inPos, inPos + run, m_ppIn[c] + m_nPosition);
            inPos += run;
            if (writeOutput)
            {
                float*& outPos = m_ppOutPos[std::size_t(c)];
                // This still holds the previous block's result, so the first block after a reset
                // comes out as zeros. The block routine overwrites it and therefore runs only
                // after the last run has been copied.
                const float* block = m_ppOut[c] + m_nPosition;
                std::copy(block, block + run, outPos);
                outPos += run;
            }
        }
        m_nPosition += run;
        remaining -= run;
        if (m_nPosition == m_nBlockLength)
        {
            (this->*m_pProcessBlock)(m_ppIn.table(), m_ppOut.table());
            m_nPosition = 0;
        }
    }
    return n;
}

int FFTFilt::accumulateMulti(float** in, float** out, int n)
{
    return accumulate(in, out, n, true);
}

int FFTFilt::accumulateMono(float** in, float** out, int n)
{
    return accumulate(in, out, n, true);
}

int FFTFilt::accumulateAnalysisMulti(float** in, float** out, int n)
{
    return accumulate(in, out, n, false);
}

int FFTFilt::accumulateAnalysisMono(float** in, float** out, int n)
{
    return accumulate(in, out, n, false);
}

// Applies the 1 / fftSize factor of the transform pair in place, so a caller of processBlock gets
// its input block altered. It has to precede the frame builders: the history they save is then
// already scaled and is not scaled again.
void FFTFilt::scaleBlocks(float** in) noexcept
{
    for (int c = 0; c < m_nChannels; ++c)
    {
        float* x = in[c];
        for (int i = 0; i < m_nBlockLength; ++i)
            x[i] = x[i] * m_fScale;
    }
}

void FFTFilt::buildMultiFrames(float** in) noexcept
{
    const int o = m_nOverlap;
    const int l = m_nNewSamples;
    for (int c = 0; c < m_nChannels; ++c)
    {
        float* frame = m_ppRe[c];
        const float* block = in[c];
        std::copy(m_ppHistory[c], m_ppHistory[c] + o, frame);
        std::copy(block, block + l, frame + o);
        std::copy(block + l - o, block + l, m_ppHistory[c]);
    }
    // An odd channel count leaves the last frame without a partner. Its slot still holds data from
    // the previous block and would enter the transform as the imaginary part.
    if (m_nSpectra != m_nChannels)
        std::fill(m_ppRe[m_nChannels], m_ppRe[m_nChannels] + m_nFftSize, 0.0f);
}

void FFTFilt::buildMonoFrames(const float* block) noexcept
{
    const int o = m_nOverlap;
    const int l = m_nNewSamples;
    float* frameA = m_ppRe[0];
    float* frameB = m_ppRe[1];
    std::copy(m_ppHistory[0], m_ppHistory[0] + o, frameA);
    std::copy(block, block + l, frameA + o);
    // The second frame's overlap is the tail of the block's first half, so one copy fills it: with
    // 1954 new samples and an overlap of 94, it takes samples 1860 to 3907.
    std::copy(block + l - o, block + 2 * l, frameB);
    std::copy(block + 2 * l - o, block + 2 * l, m_ppHistory[0]);
}

// Each pair enters as the real and imaginary parts of one complex transform; the split leaves
// frame k's spectrum in m_ppRe[k] and m_ppIm[k].
void FFTFilt::forwardSpectra() noexcept
{
    for (int k = 0; k + 1 < m_nSpectra; k += 2)
    {
        complexFft(m_ppRe[k], m_ppRe[k + 1], m_nFftSize);
        separateSpectra(m_ppRe[k], m_ppRe[k + 1], m_ppIm[k], m_ppIm[k + 1], m_nFftSize);
    }
}

void FFTFilt::inverseSpectra() noexcept
{
    // processSpectrum changes bins 0 to N/2 only, so the upper half has to be rebuilt to match
    // before a full-length transform.
    for (int c = 0; c < m_nSpectra; ++c)
        mirrorSpectrum(m_ppRe[c], m_ppIm[c], m_nFftSize);
    // A single channel is excepted because its second spectrum is the block's second frame, not
    // padding.
    if (m_nSpectra != m_nChannels && m_nChannels != 1)
    {
        std::fill(m_ppRe[m_nChannels], m_ppRe[m_nChannels] + m_nFftSize, 0.0f);
        std::fill(m_ppIm[m_nChannels], m_ppIm[m_nChannels] + m_nFftSize, 0.0f);
    }
    for (int k = 0; k + 1 < m_nSpectra; k += 2)
    {
        // Conjugation lets the forward transform serve as the inverse; both time frames come back
        // in the two m_ppRe rows.
        conjugatePair(m_ppRe[k], m_ppIm[k], m_ppRe[k + 1], m_ppIm[k + 1], m_nFftSize);
        complexFft(m_ppRe[k], m_ppRe[k + 1], m_nFftSize);
    }
}

void FFTFilt::blockMulti(float** in, float** out)
{
    scaleBlocks(in);
    buildMultiFrames(in);
    forwardSpectra();
    processSpectrum(m_ppRe.table(), m_ppIm.table());
    inverseSpectra();
    // The first m_nOverlap samples of each frame carry circular wrap-around and are dropped.
    for (int c = 0; c < m_nChannels; ++c)
        std::copy(m_ppRe[c] + m_nOverlap, m_ppRe[c] + m_nOverlap + m_nNewSamples, out[c]);
}

void FFTFilt::blockMono(float** in, float** out)
{
    scaleBlocks(in);
    buildMonoFrames(in[0]);
    forwardSpectra();
    processSpectrum(m_ppRe.table(), m_ppIm.table());
    // processSpectrum handles m_nChannels rows, here one, so the second frame needs its own call
    // with shifted tables.
    processSpectrum(m_ppRe.table() + 1, m_ppIm.table() + 1);
    inverseSpectra();
    const int o = m_nOverlap;
    const int l = m_nNewSamples;
    std::copy(m_ppRe[0] + o, m_ppRe[0] + o + l, out[0]);
    std::copy(m_ppRe[1] + o, m_ppRe[1] + o + l, out[0] + l);
}

void FFTFilt::blockAnalysisMulti(float** in, float**)
{
    scaleBlocks(in);
    buildMultiFrames(in);
    forwardSpectra();
    processSpectrum(m_ppRe.table(), m_ppIm.table());
}

void FFTFilt::blockAnalysisMono(float** in, float**)
{
    scaleBlocks(in);
    buildMonoFrames(in[0]);
    forwardSpectra();
    processSpectrum(m_ppRe.table(), m_ppIm.table());
    processSpectrum(m_ppRe.table() + 1, m_ppIm.table() + 1);
}

void FFTFilt::processSpectrum(float** re, float** im)
{
    if (m_nAnalysisOnly != 0)
        return;
    const float* hr = m_pResponseRe.data();
    const float* hi = m_pResponseIm.data();
    for (int c = 0; c < m_nChannels; ++c)
    {
        float* xr = re[c];
        float* xi = im[c];
        for (int k = 0; k < m_nBins; ++k)
        {
            // Both parts are saved first, because xr[k] is overwritten before xi[k] is computed
            // from it.
            const float a = xr[k];
            const float b = xi[k];
            xr[k] = a * hr[k] - b * hi[k];
            xi[k] = a * hi[k] + b * hr[k];
        }
    }
}

// re and im need fftSize / 2 + 1 entries each; below a size of 2 they are left untouched. Taps
// beyond fftSize are cut off.
void FFTFilt::computeResponse(const float* coefficients, int taps, float* re, float* im, int fftSize)
{
    if (fftSize < 2)
        return;
    std::vector<float> x(std::size_t(fftSize), 0.0f);
    if (coefficients != nullptr)
        std::copy(coefficients, coefficients + std::clamp(taps, 0, fftSize), x.begin());
    realFft(x.data(), fftSize);
    const int half = fftSize / 2;
    re[0] = x[0];
    im[0] = 0.0f;
    for (int j = 1; j < half; ++j)
    {
        re[j] = x[std::size_t(j)];
        // realFft packs real parts upwards and imaginary parts downwards from the end: for size 8,
        // bin 3 has its real part in x[3] and its imaginary part in x[5]. Bins 0 and 4 are purely
        // real.
        im[j] = x[std::size_t(fftSize - j)];
    }
    re[half] = x[std::size_t(half)];
    im[half] = 0.0f;
}
