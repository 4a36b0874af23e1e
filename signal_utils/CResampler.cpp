/*
 * Converts sample streams between two rates with a polyphase filter, the ratio reduced to whole
 * steps: 44100 to 48000 Hz gives 147 and 160. run fills a block of held input frames, counts the
 * outputs that fit, has convert compute them, and moves the frames still needed to the front. The
 * fill, phase and skip counts carry the position from call to call, so a stream may be cut
 * anywhere. While m_nOutStep is 0, a call consumes and produces nothing.
 */
#include "signal_utils/CResampler.h"

#include "signal_utils/ResamplerKernels.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace mirrow
{
namespace
{
// The core always looks this many frames past the centre, whatever the half-length.
constexpr int kLookAhead = 32;
// Input block rows: two maximum half-lengths beyond the frames held.
constexpr int kBlockRowFrames = 2 * kLookAhead + CResampler::kMaxBlockFrames + 1;

// The first frames of the rows into one block, frame after frame with stride values each; the
// lanes past the channels stay 0.
void interleave(float* const* rows, int channels, int frames, float* block, int stride)
{
    for (int k = 0; k < channels; ++k)
    {
        const float* row = rows[k];
        float* lane = block + k;
        for (int t = 0; t < frames; ++t)
            lane[std::ptrdiff_t(t) * stride] = row[t];
    }
}
}  // namespace

CResampler::CResampler(int numChannels, int inRate, int outRate, float cutoff)
{
    configure(numChannels, inRate, outRate, cutoff);
}

void CResampler::configure(int numChannels, int inRate, int outRate, float cutoff)
{
    if (inRate < 1 || outRate < 1)
        throw std::invalid_argument("CResampler: sample rates must be at least 1 Hz");
    m_nChannels = 0;
    m_nOutStep = 0;  // unconfigured until everything is allocated
    const int g = gcd(inRate, outRate);
    const int inStep = inRate / g;
    const int outStep = outRate / g;
    m_filter.setup(double(inRate) / double(outRate), cutoff, outStep);
    buildPhaseTaps(outStep);
    m_input.resize(numChannels, kBlockRowFrames);
    // Odd channel counts above 1 get a padding lane: 3 channels take a stride of 4, while 1 and 2
    // keep theirs.
    m_nStride = numChannels == 1 ? 1 : std::max(numChannels + (numChannels & 1), 0);
    m_interleaved.resize(kBlockRowFrames * m_nStride);
    m_nChannels = numChannels;
    m_nInStep = inStep;
    m_nOutStep = outStep;
    reset();
}

// Phase f's row: the coefficients of the frames c - H to c + H, as the sums take them (floats
// exactly: the design rounds every coefficient to single precision).
void CResampler::buildPhaseTaps(int phases)
{
    // The table h is indexed by distance from the filter's centre, in 1/phases of a frame, and
    // serves both sides. With 160 phases and f = 147, frame c lies 147 steps from the centre and c
    // + 1 lies 13, so they take h[147] and h[13].
    const int halfLength = m_filter.getHalfLength();
    const int taps = 2 * halfLength + 1;
    const double* h = m_filter.getCoefficients().data();
    m_phaseTaps.resize(phases * taps);
    for (int f = 0; f < phases; ++f)
    {
        float* row = m_phaseTaps.data() + std::ptrdiff_t(f) * taps;
        for (int m = halfLength; m >= 0; --m)
            *row++ = float(h[phases * m + f]);
        for (int m = 1; m <= halfLength; ++m)
            *row++ = float(h[phases * m - f]);
    }
}

void CResampler::reset()
{
    m_input.fill(0.0f);
    m_nFill = m_filter.getHalfLength() + 1;
    m_nPhase = m_nOutStep > 0 ? m_nInStep % m_nOutStep : 0;
    m_nSkip = 0;
}

void CResampler::process(float** in, float** out, int n, int maxOut, int* consumed, int* produced)
{
    run(in, out, n, maxOut, consumed, produced, Output::kWritten);
}

// Advances the state just as process would, input history included, but computes no samples, so a
// later process continues at the right place.
void CResampler::skip(float** in, int n, int maxOut, int* consumed, int* produced)
{
    run(in, nullptr, n, maxOut, consumed, produced, Output::kCounted);
}

void CResampler::run(float** in, float** out, int n, int maxOut, int* consumed, int* produced, Output output)
{
    int taken = 0;
    int written = 0;
    const int halfLength = m_filter.getHalfLength();
    n = std::max(n, 0);
    maxOut = std::max(maxOut, 0);
    while (m_nOutStep > 0)
    {
        // With a large downward step the next output's history can begin beyond the input seen so
        // far; the frames before it are dropped unread.
        if (m_nSkip > 0)
        {
            const int dropped = int(std::min<std::int64_t>(m_nSkip, n - taken));
            taken += dropped;
            m_nSkip -= dropped;
            if (m_nSkip > 0)
                break;
        }
        const int take = std::min(kMaxBlockFrames - m_nFill, n - taken);
        copyChannels(in, taken, m_input.rows(), m_nFill, take);
        taken += take;
        const int end = m_nFill + take;
        if (end < 2 * halfLength + 1)
        {
            m_nFill = end;
            break;
        }

        std::int64_t rest = 0;
        const int room = maxOut - written;
        written += output == Output::kWritten ? convert(out, written, room, end - halfLength, rest)
                                              : countOutput(room, end - halfLength, rest);
        // Keep the H frames before the next centre and everything after them.
        const std::int64_t keepFrom = end - halfLength - rest;
        // keepFrom is the number of whole frames the centre moved on, so after the copy the next
        // centre sits at index H again. If it lies past the end, say 130 against 100 held frames,
        // nothing is kept and 30 more input frames are skipped.
        if (keepFrom <= end)
        {
            copyChannels(m_input.rows(), int(keepFrom), m_input.rows(), 0, int(end - keepFrom));
            m_nFill = int(end - keepFrom);
        }
        else
        {
            m_nFill = 0;
            m_nSkip = keepFrom - end;
        }
        // When maxOut ends the loop, input may be left over; the caller must offer it again from
        // the consumed count on.
        if (taken >= n || written >= maxOut)
            break;
    }
    if (consumed != nullptr)
        *consumed = taken;
    if (produced != nullptr)
        *produced = written;
}

int CResampler::convert(float** out, int outOffset, int room, int avail, std::int64_t& rest)
{
    const int halfLength = m_filter.getHalfLength();
    const int phases = m_nOutStep;
    // Read before countOutput, which moves m_nPhase on to the output after this run.
    const std::int64_t firstPhase = m_nPhase;
    const int count = countOutput(room, avail, rest);
    if (count < 1)
        return 0;
    const std::int64_t lastCentre = (firstPhase + std::int64_t(count - 1) * m_nInStep) / phases;
    const int stride = m_nStride;
    float* block = m_interleaved.data();
    interleave(m_input.rows(), m_nChannels, int(2 * halfLength + lastCentre + 1), block, stride);

    const ResamplerRun run{block,     stride, m_nChannels, halfLength, m_phaseTaps.data(), firstPhase,
                           m_nInStep, phases, count,       out,        outOffset};
    if (m_ePath == Path::kAvx)
        convertAvx(run);
    else
        convertSse2(run);
    return count;
}

// Output k has its centre at (m_nPhase + k x inStep) / outStep frames from position H; convert
// writes the frames whose centre leaves the look-ahead inside the block, up to the room.
int CResampler::countOutput(int room, int avail, std::int64_t& rest)
{
    const std::int64_t phases = m_nOutStep;
    const std::int64_t span = std::int64_t(avail - kLookAhead) * phases - m_nPhase;
    // Rounding up counts the centres strictly below avail - kLookAhead. With steps 147 and 160,
    // phase 147 and avail 40, span is 1133 and 8 outputs fit; position becomes 1323, which leaves
    // phase 43 and rest 32.
    const std::int64_t fitting = span > 0 ? (span + m_nInStep - 1) / m_nInStep : 0;
    const std::int64_t count = std::min<std::int64_t>(std::max(room, 0), fitting);
    const std::int64_t position = m_nPhase + count * m_nInStep;
    m_nPhase = int(position % phases);
    rest = avail - position / phases;
    return int(count);
}

void CResampler::copyChannels(float** src, int srcOffset, float** dst, int dstOffset, int count)
{
    if (count < 1)
        return;
    // The ranges can overlap when run moves the held frames to the front of the same rows, hence
    // memmove.
    for (int k = 0; k < m_nChannels; ++k)
        std::memmove(dst[k] + dstOffset, src[k] + srcOffset, sizeof(float) * std::size_t(count));
}

bool CResampler::hasAvx() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

bool CResampler::usePath(Path path) noexcept
{
    // Without AVX the request is refused and the present path stays in use.
    if (path == Path::kAvx && !hasAvx())
        return false;
    m_ePath = path;
    return true;
}

int CResampler::gcd(int a, int b) noexcept
{
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    if (lo < 1)
        return hi;
    // Euclid's steps: 44100 and 48000 leave 3900, 1200, 300 and 0, so the result is 300.
    while (lo != 0)
    {
        const int remainder = hi % lo;
        hi = lo;
        lo = remainder;
    }
    return hi;
}
}  // namespace mirrow
