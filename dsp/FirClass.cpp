/*
 * Filters each channel by direct convolution over a buffer that holds its last T input samples (T
 * being the tap count) followed by the current chunk. process and processAdd share processChunked,
 * which appends a chunk of input, runs the chosen kernel, then moves the newest T samples to the
 * front, in that order. The kernels can therefore look back past the chunk start without a wrap
 * test. Coefficients and history are independent, so setCoefs acts on the samples already carried
 * over.
 */
#include "dsp/FirClass.h"

#include <algorithm>
#include <cstring>

FirClass::FirClass(int channels, const float* coefs, int numTaps, int blockSize)
    : m_nChannels(std::max(channels, 0)), m_nTaps(std::max(numTaps, 0)), m_pCoefs(static_cast<size_t>(m_nTaps), 0.0f),
      m_vHistory(static_cast<size_t>(m_nChannels)), m_ppHistory(static_cast<size_t>(m_nChannels), nullptr),
      m_nBlockSize(std::max(blockSize, 1))
{
    for (int k = 0; k < m_nChannels; ++k)
    {
        // The kernel starts at index T and looks back at most T - 1 samples, so index 1 is the
        // oldest one read and T + block size entries are enough.
        m_vHistory[k].assign(static_cast<size_t>(m_nTaps) + static_cast<size_t>(m_nBlockSize), 0.0f);
        // The table points into the vectors, so they must not be resized after this.
        m_ppHistory[k] = m_vHistory[k].data();
    }
    reset();
    // With a null pointer the coefficients stay zero, and process outputs silence until some are
    // set.
    setCoefs(coefs);
}

FirClass::~FirClass() = default;

bool FirClass::isValid() const
{
    if (m_pCoefs.size() != static_cast<size_t>(m_nTaps) || m_ppHistory.size() != static_cast<size_t>(m_nChannels))
    {
        return false;
    }
    return std::all_of(m_ppHistory.begin(), m_ppHistory.end(), [](const float* p) { return p != nullptr; });
}

void FirClass::setCoefs(const double* coefs)
{
    if (coefs == nullptr)
    {
        return;
    }
    for (int t = 0; t < m_nTaps; ++t)
    {
        m_pCoefs[t] = static_cast<float>(coefs[t]);
    }
}

void FirClass::setCoefs(const float* coefs)
{
    if (coefs == nullptr)
    {
        return;
    }
    std::copy(coefs, coefs + m_nTaps, m_pCoefs.begin());
}

void FirClass::reset()
{
    for (float* history : m_ppHistory)
    {
        // Clearing the T carried samples is enough: the chunk area behind them is overwritten
        // before a kernel reads it.
        std::fill(history, history + m_nTaps, 0.0f);
    }
}

void FirClass::process(float** in, float** out, int n)
{
    // The pointer names a virtual method, so an override of convolve in a derived class is the one
    // that runs.
    processChunked(in, out, n, &FirClass::convolve);
}

void FirClass::processAdd(float** in, float** out, int n)
{
    processChunked(in, out, n, &FirClass::convolveAdd);
}

void FirClass::processChunked(float** in, float** out, int n, Kernel kernel)
{
    float** history = m_ppHistory.data();
    int done = 0;
    int remaining = n;
    while (remaining > 0)
    {
        const int chunk = std::min(remaining, m_nBlockSize);
        // The input is copied before any output of the chunk is written, so in and out may be the
        // same arrays.
        copyChannels(in, done, history, m_nTaps, chunk);
        (this->*kernel)(history, m_nTaps, out, done, chunk);
        // The ranges overlap when the chunk is shorter than T: with T = 3 and a chunk of 2,
        // samples 2, 3, 4 move to 0, 1, 2.
        copyChannels(history, chunk, history, 0, m_nTaps);
        done += chunk;
        remaining -= chunk;
    }
}

void FirClass::convolve(float** src, int srcOffset, float** dst, int dstOffset, int count)
{
    convolveChannels<false>(src, srcOffset, dst, dstOffset, count);
}

void FirClass::convolveAdd(float** src, int srcOffset, float** dst, int dstOffset, int count)
{
    convolveChannels<true>(src, srcOffset, dst, dstOffset, count);
}

template <bool kAdd>
void FirClass::convolveChannels(float** src, int srcOffset, float** dst, int dstOffset, int count)
{
    const float* coefs = m_pCoefs.data();
    const int taps = m_nTaps;
    // Two channels share one pass over the coefficients; each sum adds its terms in the same order
    // as the general loop below.
    if (m_nChannels == 2)
    {
        const float* x0 = src[0] + srcOffset;
        const float* x1 = src[1] + srcOffset;
        float* y0 = dst[0] + dstOffset;
        float* y1 = dst[1] + dstOffset;
        for (int i = 0; i < count; ++i)
        {
            float acc0 = 0.0f;
            float acc1 = 0.0f;
            for (int t = 0; t < taps; ++t)
            {
                const float c = coefs[t];
                acc0 += c * x0[i - t];
                acc1 += c * x1[i - t];
            }
            if constexpr (kAdd)
            {
                y0[i] += acc0;
                y1[i] += acc1;
            }
            else
            {
                y0[i] = acc0;
                y1[i] = acc1;
            }
        }
        return;
    }
    for (int k = 0; k < m_nChannels; ++k)
    {
        const float* x = src[k] + srcOffset;
        float* y = dst[k] + dstOffset;
        for (int i = 0; i < count; ++i)
        {
            float acc = 0.0f;
            for (int t = 0; t < taps; ++t)
            {
                acc += coefs[t] * x[i - t];
            }
            if constexpr (kAdd)
            {
                y[i] += acc;
            }
            else
            {
                y[i] = acc;
            }
        }
    }
}

void FirClass::copyChannels(float** src, int srcOffset, float** dst, int dstOffset, int count)
{
    if (count < 1)
    {
        return;
    }
    for (int k = 0; k < m_nChannels; ++k)
    {
        std::memmove(dst[k] + dstOffset, src[k] + srcOffset, static_cast<size_t>(count) * sizeof(float));
    }
}
