#pragma once

#include "dsp/TarvioMono.h"
#include "dsp/TarvioMonoLaneKernels.h"

#include <vector>

// Runs the steady notch bands of every channel in one pass: per channel the bands in series,
// interleaved sample by sample, and the channels side by side in SIMD lanes (AVX where the
// processor has it, else SSE2), the same floats as each band's own recipe gives. One or two
// channels put each of their bands in an AVX lane; without AVX one channel and what the lanes
// cannot hold (more than eight channels) run interleaved per channel.
// Audio thread; the constructor allocates everything, process never allocates or locks.
class TarvioMonoLanes
{
public:
    enum class Path
    {
        Plain,        // band by band through each notch's processing entry
        Interleaved,  // a channel's bands sample by sample, one channel at a time
        Sse2,         // channels in SSE2 lanes
        Avx,          // channels in AVX lanes
        AvxBands,     // a lane per channel and band in AVX: one or two channels
    };

    TarvioMonoLanes(int channels, int maxFrames);

    static bool hasAvx() noexcept;

    // The path process takes when the channels fit it (Sse2 and Avx: 2 to 8, AvxBands: 1 or 2;
    // the interleaved path otherwise); false, and nothing changes, when the processor lacks it.
    // By default the fastest path for the channel count is taken.
    bool forcePath(Path path) noexcept;

    // bands[c * bandCount + k] is channel c's k-th band in series order, each steady and not
    // passing through; in[c] and out[c] may be the same buffer. Every output is written: with no
    // band the input is copied; more than three bands run on the plain path, blocks longer than
    // maxFrames or with an unusable input sample (see TarvioMono) interleaved per channel.
    void process(TarvioMono* const* bands, int bandCount, const float* const* in, float* const* out, int n) noexcept;

private:
    Path pathFor(int channels) const noexcept;
    bool allUsable(const float* const* in, int n) const noexcept;
    int wideBands(TarvioMono* const* bands, int bandCount) const noexcept;
    void processInterleaved(TarvioMono* const* bands, int bandCount, const float* in, float* out, int n) noexcept;
    void processSegment(TarvioMono* const* bands, int bandCount, const float* in, float* out, int n) noexcept;
    void processBandLanes(TarvioMono* const* bands, int bandCount, const float* const* in, float* const* out,
                          int n) noexcept;
    void processLanes(Path path, TarvioMono* const* bands, int bandCount, unsigned wide, const float* const* in,
                      float* const* out, int n) noexcept;

    int m_nChannels;
    int m_nMaxFrames;
    bool m_bForced = false;
    Path m_eForced = Path::Plain;
    std::vector<float> m_fScratch;  // frame-major interleaved channels, up to eight lanes
    std::vector<TarvioMonoLaneBand> m_laneBands;
    bool m_bHasAvx;
};
