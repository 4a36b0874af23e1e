#include "signal_utils/CResampler.h"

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

// One output frame: the left sum from m = H down to 0, then the right sum from m = 1 up to H,
// every product rounded to single precision before it is added in double precision.
inline float filterPoint(const float* x, const double* h, int halfLength, int phases, int phase)
{
    double acc = 0.0;
    for (int m = halfLength; m >= 0; --m)
        acc += double(float(double(x[-m]) * h[phases * m + phase]));
    for (int m = 1; m <= halfLength; ++m)
        acc += double(float(double(x[m]) * h[phases * m - phase]));
    return float(acc);
}

// Two channels in the two lanes of one register (SSE2 on x86-64), lane by lane the arithmetic
// of filterPoint: the same roundings in the same order, so the same floats bit for bit.
typedef double Double2 __attribute__((vector_size(16)));
typedef float Float2 __attribute__((vector_size(8)));

inline Double2 roundedProduct(float a, float b, double c)
{
    const Double2 product = Double2{double(a), double(b)} * c;
    return __builtin_convertvector(__builtin_convertvector(product, Float2), Double2);
}

// kPairs pairs of channels from rows[0] on, in one pass: each pair's sum is a chain of dependent
// additions, and the pairs' chains run side by side.
template <int kPairs>
inline void filterPairs(float* const* rows, std::int64_t position, const double* h, int halfLength, int phases,
                        int phase, float** out, int outIndex)
{
    const float* x[2 * kPairs];
    for (int k = 0; k < 2 * kPairs; ++k)
        x[k] = rows[k] + position;
    Double2 acc[kPairs];
    for (Double2& a : acc)
        a = Double2{0.0, 0.0};
    for (int m = halfLength; m >= 0; --m)
    {
        const double c = h[phases * m + phase];
        for (int p = 0; p < kPairs; ++p)
            acc[p] += roundedProduct(x[2 * p][-m], x[2 * p + 1][-m], c);
    }
    for (int m = 1; m <= halfLength; ++m)
    {
        const double c = h[phases * m - phase];
        for (int p = 0; p < kPairs; ++p)
            acc[p] += roundedProduct(x[2 * p][m], x[2 * p + 1][m], c);
    }
    for (int p = 0; p < kPairs; ++p)
    {
        out[2 * p][outIndex] = float(acc[p][0]);
        out[2 * p + 1][outIndex] = float(acc[p][1]);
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
    m_input.resize(numChannels, kBlockRowFrames);
    m_nChannels = numChannels;
    m_nInStep = inStep;
    m_nOutStep = outStep;
    reset();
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
    const double* h = m_filter.getCoefficients().data();
    float* const* rows = m_input.rows();
    std::int64_t centre = 0;  // from block position H
    std::int64_t phase = m_nPhase;
    int count = 0;
    while (count < room && avail - centre >= kLookAhead + 1)
    {
        const std::int64_t position = halfLength + centre;
        const int outIndex = outOffset + count;
        int k = 0;
        for (; k + 6 <= m_nChannels; k += 6)
            filterPairs<3>(rows + k, position, h, halfLength, phases, int(phase), out + k, outIndex);
        if (k + 4 <= m_nChannels)
        {
            filterPairs<2>(rows + k, position, h, halfLength, phases, int(phase), out + k, outIndex);
            k += 4;
        }
        if (k + 2 <= m_nChannels)
        {
            filterPairs<1>(rows + k, position, h, halfLength, phases, int(phase), out + k, outIndex);
            k += 2;
        }
        if (k < m_nChannels)
            out[k][outOffset + count] = filterPoint(rows[k] + position, h, halfLength, phases, int(phase));
        ++count;
        phase += m_nInStep;
        centre += phase / phases;
        phase %= phases;
    }
    m_nPhase = int(phase);
    rest = avail - centre;
    return count;
}

// Output k has its centre at (m_nPhase + k x inStep) / outStep frames from position H; convert
// writes the frames whose centre leaves the look-ahead inside the block, up to the room.
int CResampler::countOutput(int room, int avail, std::int64_t& rest)
{
    const std::int64_t phases = m_nOutStep;
    const std::int64_t span = std::int64_t(avail - kLookAhead) * phases - m_nPhase;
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
    for (int k = 0; k < m_nChannels; ++k)
        std::memmove(dst[k] + dstOffset, src[k] + srcOffset, sizeof(float) * std::size_t(count));
}

int CResampler::gcd(int a, int b) noexcept
{
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    if (lo < 1)
        return hi;
    while (lo != 0)
    {
        const int remainder = hi % lo;
        hi = lo;
        lo = remainder;
    }
    return hi;
}
}  // namespace mirrow
