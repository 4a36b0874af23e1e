#pragma once
// Sample statistics over processed audio.

#include <string>

// Accumulates counts of bad samples (NaN, infinity, subnormal, unwritten) and the peak and RMS
// level of the finite ones over any number of buffers. Not thread-safe; one per thread.
class CSampleStats
{
public:
    // What a host may put into its outputs before a block: an output sample that still holds it
    // was never written.
    static constexpr float kUnwritten = -1234.5f;

    void add(const float* pSamples, long long numFrames) noexcept;
    void merge(const CSampleStats& other) noexcept;

    long long numSamples() const noexcept { return m_nSamples; }
    long long numNaN() const noexcept { return m_nNaN; }
    long long numInfinite() const noexcept { return m_nInfinite; }
    long long numSubnormal() const noexcept { return m_nSubnormal; }
    long long numUnwritten() const noexcept { return m_nUnwritten; }
    bool clean() const noexcept { return m_nNaN == 0 && m_nInfinite == 0 && m_nSubnormal == 0 && m_nUnwritten == 0; }
    float peak() const noexcept { return m_fPeak; }
    double rms() const noexcept;

    // "" when clean, else e.g. "3 NaN, 1 subnormal, 512 unwritten of 4096 samples".
    std::string describeFaults() const;

private:
    long long m_nSamples = 0;
    long long m_nNaN = 0;
    long long m_nInfinite = 0;
    long long m_nSubnormal = 0;
    long long m_nUnwritten = 0;
    float m_fPeak = 0.0f;
    double m_dSumSquares = 0.0;
};
