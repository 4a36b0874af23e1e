#pragma once

#include "signal_utils/CBuffer.h"
#include "signal_utils/CBuffer2D.h"
#include "signal_utils/CResamplerFilter.h"

#include <cstdint>

namespace mirrow
{
// Converts multichannel audio between two integer sample rates by band-limited polyphase
// interpolation. Input comes in blocks of any length; the converter keeps its own history and
// writes as many output frames as the input allows, never more than the caller's limit, and
// reports how much input it took: the caller hands the untaken rest in again, so a loop of calls
// consumes a whole input. An output frame is produced once the 32 input frames after its centre
// have been given; the filter adds no delay of its own.
// configure allocates (configuration thread); reset and process run on the audio thread and do
// not allocate. Sample rates below 1 are refused with std::invalid_argument.
class CResampler
{
public:
    static constexpr int kMaxBlockFrames = 4096;

    // The kernel of the sums; both give the same floats. AVX is taken where the processor has it.
    enum class Path
    {
        kSse2,
        kAvx,
    };

    CResampler(int numChannels, int inRate, int outRate, float cutoff);
    CResampler(const CResampler&) = delete;
    CResampler& operator=(const CResampler&) = delete;

    // Refused rates leave the current configuration as it was. When an allocation fails the
    // converter is left unconfigured: process then takes and writes nothing.
    void configure(int numChannels, int inRate, int outRate, float cutoff);
    void reset();

    // Takes up to n frames of every channel of in, writes output frames to out[k][0 ...], at most
    // maxOut of them; *consumed and *produced (either may be null) report the counts.
    void process(float** in, float** out, int n, int maxOut, int* consumed, int* produced);
    // As process, with the same counts, history and phase, but computes and writes no output:
    // after it, process goes on exactly as if every frame had been converted.
    void skip(float** in, int n, int maxOut, int* consumed, int* produced);

    static int gcd(int a, int b) noexcept;

    static bool hasAvx() noexcept;
    // False, and nothing changes, when the processor lacks the path. Any time between calls.
    bool usePath(Path path) noexcept;
    Path path() const noexcept { return m_ePath; }

    int getInStep() const noexcept { return m_nInStep; }
    int getOutStep() const noexcept { return m_nOutStep; }
    const CResamplerFilter& getFilter() const noexcept { return m_filter; }

private:
    enum class Output
    {
        kWritten,
        kCounted,  // only the counts, history and phase move on
    };

    void run(float** in, float** out, int n, int maxOut, int* consumed, int* produced, Output output);
    // Writes output frames for the avail frames from block position H on; answers how many, and
    // through rest the frames left from the centre to the end of the block (below 0 when the next
    // centre lies beyond it).
    int convert(float** out, int outOffset, int room, int avail, std::int64_t& rest);
    // What convert would answer and leave in m_nPhase, without computing a frame.
    int countOutput(int room, int avail, std::int64_t& rest);
    void buildPhaseTaps(int phases);
    void copyChannels(float** src, int srcOffset, float** dst, int dstOffset, int count);

    int m_nChannels = 0;
    int m_nInStep = 0;
    int m_nOutStep = 0;
    CResamplerFilter m_filter;
    int m_nPhase = 0;
    int m_nFill = 0;
    CBuffer2D<float> m_input;
    int m_nStride = 0;             // floats a frame of m_interleaved: one, or the channels rounded up to even
    CBuffer<float> m_interleaved;  // the block's frames as convert reads them
    CBuffer<float> m_phaseTaps;    // per phase its 2H + 1 coefficients in the order of the sums
    Path m_ePath = hasAvx() ? Path::kAvx : Path::kSse2;
    std::int64_t m_nSkip = 0;  // input frames to drop before the block goes on (large rate reductions)
};
}  // namespace mirrow
