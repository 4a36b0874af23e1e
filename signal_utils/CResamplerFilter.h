#pragma once

#include "signal_utils/CBuffer.h"

namespace mirrow
{
// Designs the polyphase windowed-sinc filter of CResampler: one half of a symmetric impulse
// response sampled at `phases` points per input frame (entry j is the response j / phases input
// frames from the centre), Blackman-windowed over half-length H input frames (4 .. 32) and scaled
// for unity gain at 0 Hz. The table always holds 34 x phases + 1 entries; every entry from
// H x phases on is 0.
// Configuration thread only (allocates); the table is read by the converter's audio path.
class CResamplerFilter
{
public:
    CResamplerFilter() = default;
    CResamplerFilter(const CResamplerFilter&) = delete;
    CResamplerFilter& operator=(const CResamplerFilter&) = delete;

    // ratio = input rate / output rate; cutoff is limited to 0 .. 1 (a value that does not compare
    // gives 1); phases below 1 count as 1.
    void setup(double ratio, double cutoff, int phases);
    void design(double ratio);

    int getHalfLength() const noexcept { return m_nHalfLength; }
    int getPhases() const noexcept { return m_nPhases; }
    double getCutoff() const noexcept { return m_dCutoff; }
    const CBuffer<double>& getCoefficients() const noexcept { return m_coefs; }

private:
    int halfLengthFor(double span) const noexcept;

    const int m_nMinHalfLength = 4;
    const int m_nMaxHalfLength = 32;
    int m_nPhases = 1;
    const double m_dLowCutoff = 0.6;
    const double m_dHighCutoff = 0.9;
    CBuffer<double> m_coefs;
    double m_dCutoff = 0.0;
    int m_nHalfLength = 4;
};
}  // namespace mirrow
