#pragma once

// The converter's sums over its interleaved block, one kernel per instruction set. Internal to
// CResampler, which lays out the block and chooses the kernel.

#include <algorithm>
#include <cstdint>

namespace mirrow
{
// count output frames over a block of frames of stride floats each (a channel a lane: one
// channel, or the channels rounded up to even with the lanes past them 0); taps holds every
// phase's 2H + 1 coefficients in the order of the sums. Frame j is centred on block frame
// H + c_j with phase f_j, from c_0 = 0 and f_0 = firstPhase on: f += inStep, c += f / phases,
// f %= phases. Its values go to out[k][outOffset + j].
struct ResamplerRun
{
    const float* block;
    int stride;
    int channels;
    int halfLength;
    const float* taps;
    std::int64_t firstPhase;
    int inStep;
    int phases;
    int count;
    float* const* out;
    int outOffset;
};

// Output frames whose sums run side by side.
inline constexpr int kResamplerFramesAtOnce = 2;

// Every frame's sums, of every channel: the left sum from m = H down to 0, then the right sum
// from m = 1 up to H (the frames c - H to c + H in order), every product rounded to single
// precision before it is added in double precision; the same floats from every kernel. The
// AVX kernel is reached only where the processor has AVX.
void convertSse2(const ResamplerRun& run) noexcept;
void convertAvx(const ResamplerRun& run) noexcept;

// The frames kResamplerFramesAtOnce at a time (fewer at the end): visit(first, frames, x, taps)
// with each frame's centre in the block and its phase's coefficients.
template <typename Visit>
inline void forFrameGroups(const ResamplerRun& run, Visit&& visit)
{
    const int taps = 2 * run.halfLength + 1;
    std::int64_t centre = 0;
    std::int64_t phase = run.firstPhase;
    for (int first = 0; first < run.count;)
    {
        const int frames = std::min(kResamplerFramesAtOnce, run.count - first);
        const float* x[kResamplerFramesAtOnce];
        const float* phaseTaps[kResamplerFramesAtOnce];
        for (int i = 0; i < frames; ++i)
        {
            x[i] = run.block + (run.halfLength + centre) * run.stride;
            phaseTaps[i] = run.taps + phase * taps;
            phase += run.inStep;
            centre += phase / run.phases;
            phase %= run.phases;
        }
        visit(first, frames, x, phaseTaps);
        first += frames;
    }
}
}  // namespace mirrow
