#pragma once

#include <vector>

// Multichannel direct-form FIR filter with caller-supplied coefficients.
// One thread (the owner's stream); process/processAdd never allocate. Input of any length is
// worked through in chunks of at most the block size fixed at construction, and each channel's
// last T input samples carry over between calls. A block size below 1 works as 1, negative
// counts as 0. Not copyable: it owns its history buffers.
class FirClass
{
public:
    FirClass(int channels, const float* coefs, int numTaps, int blockSize);
    FirClass(const FirClass&) = delete;
    FirClass& operator=(const FirClass&) = delete;

    virtual bool isValid() const;
    virtual void setCoefs(const double* coefs);
    virtual void setCoefs(const float* coefs);
    virtual void reset();
    // n frames of every channel from in to out; n < 1 does nothing.
    virtual void process(float** in, float** out, int n);
    virtual void processAdd(float** in, float** out, int n);
    virtual ~FirClass();
    virtual void convolve(float** src, int srcOffset, float** dst, int dstOffset, int count);
    virtual void convolveAdd(float** src, int srcOffset, float** dst, int dstOffset, int count);

    // Moves count floats per channel; overlapping ranges are safe.
    void copyChannels(float** src, int srcOffset, float** dst, int dstOffset, int count);

private:
    using Kernel = void (FirClass::*)(float**, int, float**, int, int);
    void processChunked(float** in, float** out, int n, Kernel kernel);
    template <bool kAdd>
    void convolveChannels(float** src, int srcOffset, float** dst, int dstOffset, int count);

    int m_nChannels;
    int m_nTaps;
    std::vector<float> m_pCoefs;                 // coefficient 0 weights the newest sample
    std::vector<std::vector<float>> m_vHistory;  // per channel: T history samples, then the chunk
    std::vector<float*> m_ppHistory;             // channel table into m_vHistory
    int m_nBlockSize;
};
