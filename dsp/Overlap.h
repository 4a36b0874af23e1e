#pragma once

#include "dsp/ChannelArrays.h"

#include <array>
#include <vector>

// How the frames are cut and put together again.
enum class OverlapMode
{
    kOverlapAdd = 1,
    kOverlapSave = 2,
    kWindowedOverlapSave = 3,  // overlap-save with analysis and synthesis windows
};

enum class OverlapWindow
{
    kRectangular = 0,
    kHann = 1,
    kHamming = 2,
    kBlackman = 3,
};

// Block-transform framework: collects one or more channels, cuts them into overlapping frames,
// transforms two real frames per complex FFT, hands the spectra to processSpectrum (the
// subclass's work), transforms back by conjugation and delivers the result with a fixed delay.
// Audio thread, one thread at a time; every buffer is allocated by the constructor and the
// processing entry never allocates. An unknown mode builds nothing and processes nothing; an
// unknown window type leaves the windows at 0.
class Overlap
{
public:
    using ProcessFn = void (Overlap::*)(float** in, float** out, int count, int flag);

    // a, b: overlap-add zero pads (-1: N/4, and b = a), or the overlap-save output offset a
    // (-1: N/4 + 1; b ignored). The caller keeps to the limits of the mode (see the .cpp).
    Overlap(OverlapMode mode, int channels, int fftSize, OverlapWindow windowType, int a, int b);
    Overlap(const Overlap&) = delete;
    Overlap& operator=(const Overlap&) = delete;

    virtual void processOlsMono(float** in, float** out, int count, int flag);
    virtual void blockOlsMono(float** in, float** out, int count);
    virtual void inputHook(float** block, int channels, int count);
    virtual void processSpectrum(float** re, float** im, int channels, int fftSize) = 0;
    virtual void outputHook(float** block, int channels, int count);
    virtual ~Overlap();

    void reset() noexcept;

    void processOla(float** in, float** out, int count, int flag);
    void processOls(float** in, float** out, int count, int flag);
    void processOlaMono(float** in, float** out, int count, int flag);

    int latency() const noexcept { return m_nLatency; }
    const char* name() const noexcept { return m_pszName; }
    int hop() const noexcept { return m_nHop; }

    // The owner's processing entry, chosen once by the constructor: (in, out, count, 0) with
    // m_nChannels channel pointers each; in and out may be the same buffers. Owners call it
    // through process().
    ProcessFn m_pProcess;
    void process(float** in, float** out, int count, int flag);

protected:
    void blockOla(float** in, float** out);
    void blockOls(float** in, float** out);
    void blockOlaMono(float** in, float** out);
    // The one-channel frames of a block of two hops, windowed, in slots 0 and 1: the previous
    // hop and the first hop, then the whole block; the previous hop moves on to the second.
    void frameMonoPair(const float* block) noexcept;
    // Transforms the frames in slots k and k + 1 and separates their spectra, bins 0 .. N/2.
    void transformPair(int k) noexcept;

    int m_nChannels;
    int m_nFftSize;
    OverlapMode m_eMode;
    int m_nLatency;
    const char* m_pszName;
    ChannelArrays m_ppInBlock;
    ChannelArrays m_ppOutBlock;
    ChannelArrays m_ppPrevHop;
    ChannelArrays m_ppRe;
    ChannelArrays m_ppIm;
    ChannelArrays m_resultStorage;                  // overlap-add: 4 x channels arrays of N
    std::array<std::vector<float*>, 4> m_ppResult;  // overlap-add: R0..R3 per channel, rotated
    std::vector<float> m_pWindow;
    std::vector<float> m_pSynthWindow;
    int m_nPairedChannels;
    int m_nPadBefore;
    int m_nPadAfter;
    int m_nOutputOffset;
    int m_nLength;
    int m_nSample;
    int m_nHop;

private:
    template <typename Block>
    void collect(float** in, float** out, int count, int blockLength, Block block);
    void skip(float** in, float** out, int count, int flag);
    void computeWindows(OverlapWindow windowType);
    void resetResults() noexcept;
    // Packs nothing: transforms the pairs already in m_ppRe and separates them; A's upper half.
    void forwardPairs(int pairedChannels) noexcept;
    void mirrorAll(int channels) noexcept;
    void spectraOfChannels(float** in, float** out);
    void spectraOfFramePair(float* block);
    void inversePairs(int pairedChannels) noexcept;
    void zeroSilentChannel() noexcept;
    void windowInto(float* frame, const float* source, int from, int count) const noexcept;
    void buildOlaFrame(float* frame, const float* older, const float* newer) const noexcept;
    void overlapAdd(int channel, const float* frame, float* out) noexcept;
};
