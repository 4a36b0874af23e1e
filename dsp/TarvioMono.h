#pragma once

#include "dsp/TarvioMonoStep.h"

#include <cmath>

// One adaptive notch band for one channel: a nested second-order allpass whose input and
// output are mixed as h + g·d (h = (x + y)/2, d = x − y), with the gain g following the level
// of the signal inside the band. Audio thread only; owns no memory; no call allocates or locks.
// The owner writes the public gain-law fields between blocks and processes through m_pProcess.
// Frequency and bandwidth are kept inside the filter's stable range; a centre at or above half
// the sample rate passes the input through. An input sample that is not finite or beyond
// ±kTarvioMonoInputLimit passes unchanged and the band restarts from rest after it. The setters take effect at once:
// owners that change a band while audio plays move it through TarvioMonoMotion.
class TarvioMono
{
public:
    using ProcessFunc = void (*)(TarvioMono* notch, const float* in, float* out, int n);

    TarvioMono(float frequency, float sampleRate, float bandwidth);
    virtual ~TarvioMono();

    inline void reset() noexcept;
    void setFrequency(float hz) noexcept;
    void setBandwidth(float hz) noexcept;

    float frequency() const noexcept { return m_fFrequency; }
    float bandwidth() const noexcept { return m_fBandwidth; }
    double innerState() const noexcept { return m_dInnerState; }
    double outerState() const noexcept { return m_dOuterState; }
    float envelope() const noexcept { return m_fEnvelope; }
    float gain() const noexcept { return m_fGain; }
    bool passesThrough() const noexcept { return m_bPassThrough; }
    // The allpass section runs in double: a centre below kWideCentreFraction of the rate.
    bool isWide() const noexcept { return m_bWide; }
    static constexpr double kWideCentreFraction = 1.0 / 128.0;
    // Time for the states to forget where they started: a few decay times of the resonance.
    int settleFrames() const noexcept;

    // Block entry for the multi-channel paths: the coefficients with the gain law made finite
    // and the running values (a narrow band's are floats); endBlock stores them back and
    // applies the end-of-block checks.
    inline TarvioMonoCoefs beginBlock() noexcept;
    TarvioMonoRunning running() const noexcept { return {m_dInnerState, m_dOuterState, m_fEnvelope, m_fGain}; }
    inline void endBlock(const TarvioMonoRunning& running) noexcept;

private:
    double m_dCenterDistance;  // 1 + centre coefficient: full precision for low centres
    double m_dBandCoef;        // a narrow band's coefficients and states are floats
    double m_dInnerState;
    double m_dOuterState;
    float m_fFrequency;
    float m_fBandwidth;
    float m_fSampleRate;

public:
    float m_fFloorGain;       // gain while the in-band level is low (0.5 = no cut)
    float m_fUpperThreshold;  // envelope above which the gain is 0.5
    float m_fLowerThreshold;  // envelope at or below which the gain is the floor gain
    float m_fSlope;           // slope of the gain law between the thresholds

private:
    float m_fEnvelope;
    float m_fEnvDecay;
    float m_fEnvWeight;
    float m_fDetectGain;
    float m_fGain;
    bool m_bPassThrough;
    bool m_bWide;

public:
    ProcessFunc m_pProcess;

private:
    static constexpr float kDefaultFloorGain = 0.01f;
    static constexpr float kDefaultUpperThreshold = 0.03f;
    static constexpr float kDefaultLowerThreshold = 0.00333f;
    static constexpr float kDefaultSlope = 18.7228f;
    static constexpr float kStateFlushLimit = 1e-30f;

    static void processBlock(TarvioMono* notch, const float* in, float* out, int n);
    template <class T>
    void processSegments(const float* in, float* out, int n) noexcept;
    void takeFrequency(float hz) noexcept;
    inline void keepGainLawFinite() noexcept;
    static void replaceIfNotFinite(float& value, float fallback) noexcept
    {
        if (!std::isfinite(value))
        {
            value = fallback;
        }
    }
    static void flushTinyState(double& state) noexcept
    {
        if (std::fabs(state) < kStateFlushLimit)
        {
            state = 0.0;
        }
    }
    static double centerDistance(float frequency, float sampleRate, bool wide) noexcept;
    static bool passesThroughAt(float frequency, float sampleRate) noexcept;
    static bool isWideAt(float frequency, float sampleRate) noexcept;
    static double bandCoefficient(float bandwidth, float sampleRate, bool wide) noexcept;
};

// Called per band and block on every path: inline.
void TarvioMono::reset() noexcept
{
    m_dInnerState = 0.0;
    m_dOuterState = 0.0;
    m_fEnvelope = 0.0f;
    m_fGain = m_fFloorGain;
}

void TarvioMono::keepGainLawFinite() noexcept
{
    replaceIfNotFinite(m_fFloorGain, kDefaultFloorGain);
    replaceIfNotFinite(m_fUpperThreshold, kDefaultUpperThreshold);
    replaceIfNotFinite(m_fLowerThreshold, kDefaultLowerThreshold);
    replaceIfNotFinite(m_fSlope, kDefaultSlope);
    replaceIfNotFinite(m_fGain, m_fFloorGain);  // a reset after a non-finite floor gain
}

TarvioMonoCoefs TarvioMono::beginBlock() noexcept
{
    keepGainLawFinite();
    return {m_dBandCoef, m_dCenterDistance, m_fFloorGain, m_fUpperThreshold, m_fLowerThreshold,
            m_fSlope,    m_fEnvDecay,       m_fEnvWeight, m_fDetectGain};
}

void TarvioMono::endBlock(const TarvioMonoRunning& running) noexcept
{
    m_dInnerState = running.inner;
    m_dOuterState = running.outer;
    m_fEnvelope = running.envelope;
    m_fGain = running.gain;
    if (!std::isfinite(m_dInnerState) || !std::isfinite(m_dOuterState) || !std::isfinite(m_fEnvelope))
    {
        reset();
        return;
    }
    flushTinyState(m_dInnerState);
    flushTinyState(m_dOuterState);
}
