/*
 * Builds the coefficient table of a windowed-sinc low-pass for rate conversion. setup fixes the
 * phase count, the table size and the limited cutoff, then calls design, which picks length and
 * corner frequency from those members and the ratio and refills the table. design does not resize
 * the table, so setup has to come first.
 */
#include "signal_utils/CResamplerFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <numbers>

namespace mirrow
{
namespace
{
// Blackman window coefficients as single-precision constants.
constexpr double kWindowA0 = double(0.42f);
constexpr double kWindowA2 = double(0.08f);
}  // namespace

void CResamplerFilter::setup(double ratio, double cutoff, int phases)
{
    // Counted in 64 bits and checked before a member changes, so too many phases leave the filter
    // as it was.
    const std::int64_t entries = std::int64_t(m_nMaxHalfLength + 2) * std::max(phases, 1) + 1;
    if (entries > std::numeric_limits<int>::max())
        throw std::bad_alloc();
    m_nPhases = std::max(phases, 1);
    m_coefs.resize(int(entries));
    if (cutoff <= 0.0)
        m_dCutoff = 0.0;
    else if (cutoff < 1.0)
        m_dCutoff = cutoff;
    else
        m_dCutoff = 1.0;  // at or above 1, or not comparable
    design(ratio);
}

int CResamplerFilter::halfLengthFor(double span) const noexcept
{
    // trunc(span x 28) / 2 + 4, limited to 4 .. 32 before any integer conversion.
    const int range = m_nMaxHalfLength - m_nMinHalfLength;
    const double scaled = std::trunc(span * range);
    // Written as a negated test so that NaN also ends at the minimum. A span of 1 gives 28 / 2 + 4
    // = 18.
    if (!(scaled > 0.0))
        return m_nMinHalfLength;
    if (scaled >= 2.0 * range)
        return m_nMaxHalfLength;
    return int(scaled) / 2 + m_nMinHalfLength;
}

void CResamplerFilter::design(double ratio)
{
    const double c = m_dCutoff;
    double fc = m_dHighCutoff;  // cutoff as a fraction of half the input rate
    if (ratio >= 1.0)
    {
        m_nHalfLength = halfLengthFor(1.0 - 1.0 / ratio + c);
        // Ratio 2 with cutoff 0 gives (0.9 - 0.75 x 0.3) / 2 = 0.3375; with cutoff 1 it gives
        // 0.45.
        fc = (m_dHighCutoff - (1.0 - 1.0 / (ratio * ratio)) * (1.0 - c) * (m_dHighCutoff - m_dLowCutoff)) / ratio;
    }
    else
    {
        m_nHalfLength = halfLengthFor(1.0 - ratio + c);
    }

    // Clears what a longer earlier design left beyond the new half length.
    m_coefs.fill(0.0);
    const int half = m_nHalfLength * m_nPhases;
    const double points = 2.0 * half;
    constexpr double pi = std::numbers::pi;
    for (int j = 0; j < half; ++j)
    {
        // Starts at the middle of the window, where it peaks at 0.42 + 0.5 + 0.08 = 1.
        const double position = double(half + j);
        const double window = kWindowA0 - 0.5 * std::cos(2.0 * pi * position / points) +
                              kWindowA2 * std::cos(4.0 * pi * position / points);
        const double x = double(j) * fc * pi / m_nPhases;
        const double sinc = x == 0.0 ? 1.0 : double(float(std::sin(x) / x));
        m_coefs[j] = double(float(window * fc * sinc));
    }
}
}  // namespace mirrow
