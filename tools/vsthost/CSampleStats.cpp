/*
 * Sorts each sample into one class and keeps plain running sums, so buffers can be added piecewise
 * or merged in any grouping and the RMS is worked out only when asked for.
 */
#include "tools/vsthost/CSampleStats.h"

#include <cmath>

void CSampleStats::add(const float* pSamples, long long numFrames) noexcept
{
    for (long long i = 0; i < numFrames; ++i)
    {
        const float fValue = pSamples[i];
        // The marker is an ordinary finite number, so it is taken out before it could raise the
        // peak to 1234.5.
        if (fValue == kUnwritten)
        {
            ++m_nUnwritten;
            continue;
        }
        switch (std::fpclassify(fValue))
        {
        case FP_NAN:
            ++m_nNaN;
            continue;
        case FP_INFINITE:
            ++m_nInfinite;
            continue;
        case FP_SUBNORMAL:
            // A subnormal counts as a fault but is still finite: break lets it reach the peak and
            // the sum, which continue skips for NaN and infinity.
            ++m_nSubnormal;
            break;
        default:
            break;
        }
        const float fMagnitude = std::fabs(fValue);
        if (fMagnitude > m_fPeak)
            m_fPeak = fMagnitude;
        m_dSumSquares += static_cast<double>(fValue) * fValue;
    }
    m_nSamples += numFrames > 0 ? numFrames : 0;
}

void CSampleStats::merge(const CSampleStats& other) noexcept
{
    m_nSamples += other.m_nSamples;
    m_nNaN += other.m_nNaN;
    m_nInfinite += other.m_nInfinite;
    m_nSubnormal += other.m_nSubnormal;
    m_nUnwritten += other.m_nUnwritten;
    if (other.m_fPeak > m_fPeak)
        m_fPeak = other.m_fPeak;
    m_dSumSquares += other.m_dSumSquares;
}

double CSampleStats::rms() const noexcept
{
    // Subnormals stay in the divisor because their squares are in the sum: 4096 samples with 3 NaN
    // and 512 unwritten divide by 3581.
    const long long nFinite = m_nSamples - m_nNaN - m_nInfinite - m_nUnwritten;
    return nFinite > 0 ? std::sqrt(m_dSumSquares / static_cast<double>(nFinite)) : 0.0;
}

std::string CSampleStats::describeFaults() const
{
    std::string text;
    const auto append = [&text](long long count, const char* what) {
        if (count == 0)
            return;
        if (!text.empty())
            text += ", ";
        text += std::to_string(count) + " " + what;
    };
    append(m_nNaN, "NaN");
    append(m_nInfinite, "infinite");
    append(m_nSubnormal, "subnormal");
    append(m_nUnwritten, "unwritten");
    if (!text.empty())
        text += " of " + std::to_string(m_nSamples) + " samples";
    return text;
}
