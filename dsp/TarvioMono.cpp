#include "dsp/TarvioMono.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;

// Angle limits that keep both allpass sections stable once their coefficients are rounded to
// single precision: the centre stays 1 % of the sample rate below half of it (closer, the inner
// state's gain at half the sample rate, about 2/(2 − distance), grows without bound) and the
// bandwidth between a hair above 0 and just below half the sample rate.
constexpr double kCenterMargin = 0.01;
constexpr double kMaxCenterAngle = kPi - 2.0 * kPi * kCenterMargin;
constexpr double kMinCenterAngle = 0.0;
constexpr double kMinBandAngle = 1e-6;
constexpr double kMaxBandAngle = kHalfPi - 1e-3;
// Decay times of the resonance (1/tan(π·bw/fs) samples each) after which a start from rest or
// from another setting has faded to about 2 % (e^-4) of its start.
constexpr double kSettleDecayTimes = 4.0;

constexpr float kDefaultFloorGain = 0.01f;
constexpr float kDefaultUpperThreshold = 0.03f;
constexpr float kDefaultLowerThreshold = 0.00333f;
constexpr float kDefaultSlope = 18.7228f;
constexpr float kEnvDecay = 0.993f;
constexpr float kDetectGain = 0.01f;
constexpr float kStateFlushLimit = 1e-30f;

double clampAngle(double angle, double low, double high) noexcept
{
    if (!(angle <= high))
    {  // also NaN
        return high;
    }
    return angle < low ? low : angle;
}

void replaceIfNotFinite(float& value, float fallback) noexcept
{
    if (!std::isfinite(value))
    {
        value = fallback;
    }
}

void flushTinyState(float& state) noexcept
{
    if (std::fabs(state) < kStateFlushLimit)
    {
        state = 0.0f;
    }
}

}  // namespace

TarvioMono::TarvioMono(float frequency, float sampleRate, float bandwidth)
    : m_fCenterDistance(centerDistance(frequency, sampleRate)), m_fBandCoef(bandCoefficient(bandwidth, sampleRate)),
      m_fInnerState(0.0f), m_fOuterState(0.0f), m_fFrequency(frequency), m_fBandwidth(bandwidth),
      m_fSampleRate(sampleRate), m_fFloorGain(kDefaultFloorGain), m_fUpperThreshold(kDefaultUpperThreshold),
      m_fLowerThreshold(kDefaultLowerThreshold), m_fSlope(kDefaultSlope), m_fEnvelope(0.0f), m_fEnvDecay(kEnvDecay),
      m_fEnvWeight(1.0f - kEnvDecay), m_fDetectGain(kDetectGain), m_fGain(kDefaultFloorGain),
      m_bPassThrough(passesThroughAt(frequency, sampleRate)), m_pProcess(&TarvioMono::processBlock)
{
    reset();
}

TarvioMono::~TarvioMono() = default;

void TarvioMono::reset() noexcept
{
    m_fInnerState = 0.0f;
    m_fOuterState = 0.0f;
    m_fEnvelope = 0.0f;
    m_fGain = m_fFloorGain;
}

void TarvioMono::setFrequency(float hz) noexcept
{
    if (hz == m_fFrequency || !std::isfinite(hz))
    {
        return;
    }
    m_fFrequency = hz;
    m_fCenterDistance = centerDistance(hz, m_fSampleRate);
    m_bPassThrough = passesThroughAt(hz, m_fSampleRate);
}

void TarvioMono::setBandwidth(float hz) noexcept
{
    if (hz == m_fBandwidth || !std::isfinite(hz))
    {
        return;
    }
    m_fBandwidth = hz;
    m_fBandCoef = bandCoefficient(hz, m_fSampleRate);
}

// 1 − cos(2π·f/fs) = 2·sin²(π·f/fs), in double and rounded once: its relative precision is
// full however close the coefficient −cos(2π·f/fs) comes to −1.
float TarvioMono::centerDistance(float frequency, float sampleRate) noexcept
{
    const double angle = static_cast<double>(frequency) * (2.0 * kPi) / static_cast<double>(sampleRate);
    const double half = std::sin(0.5 * clampAngle(angle, kMinCenterAngle, kMaxCenterAngle));
    return static_cast<float>(2.0 * half * half);
}

bool TarvioMono::passesThroughAt(float frequency, float sampleRate) noexcept
{
    return !(static_cast<double>(frequency) < 0.5 * static_cast<double>(sampleRate));
}

int TarvioMono::settleFrames() const noexcept
{
    const double angle = static_cast<double>(m_fBandwidth) * kPi / static_cast<double>(m_fSampleRate);
    const double t = std::tan(clampAngle(angle, kMinBandAngle, kMaxBandAngle));
    return static_cast<int>(std::ceil(kSettleDecayTimes / t));
}

// (1 − t)/(1 + t) with t = tan(π·bw/fs).
float TarvioMono::bandCoefficient(float bandwidth, float sampleRate) noexcept
{
    const double angle = static_cast<double>(bandwidth) * kPi / static_cast<double>(sampleRate);
    const float t = std::tan(static_cast<float>(clampAngle(angle, kMinBandAngle, kMaxBandAngle)));
    return (1.0f - t) / (1.0f + t);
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
    return {m_fBandCoef, m_fCenterDistance, m_fFloorGain, m_fUpperThreshold, m_fLowerThreshold,
            m_fSlope,    m_fEnvDecay,       m_fEnvWeight, m_fDetectGain};
}

void TarvioMono::endBlock(const TarvioMonoRunning& running) noexcept
{
    m_fInnerState = running.inner;
    m_fOuterState = running.outer;
    m_fEnvelope = running.envelope;
    m_fGain = running.gain;
    if (!std::isfinite(m_fInnerState) || !std::isfinite(m_fOuterState) || !std::isfinite(m_fEnvelope))
    {
        reset();
        return;
    }
    flushTinyState(m_fInnerState);
    flushTinyState(m_fOuterState);
}

void TarvioMono::processBlock(TarvioMono* notch, const float* in, float* out, int n)
{
    TarvioMono& band = *notch;
    if (band.m_bPassThrough)
    {
        if (in != out)
        {
            std::copy(in, in + std::max(n, 0), out);
        }
        return;
    }
    // Segments between unusable samples; each such sample passes and the band restarts.
    for (int from = 0;;)
    {
        const int to = from + tarvioMonoFirstUnusable(in + from, n - from);
        const TarvioMonoCoefs coefs = band.beginBlock();
        TarvioMonoRunning running = band.running();
        for (int i = from; i < to; ++i)
        {
            out[i] = tarvioMonoStep(coefs, running, in[i]);
        }
        band.endBlock(running);
        if (to >= n)
        {
            return;
        }
        out[to] = in[to];
        band.reset();
        from = to + 1;
    }
}
