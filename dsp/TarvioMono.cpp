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

constexpr float kEnvDecay = 0.993f;
constexpr float kDetectGain = 0.01f;

double clampAngle(double angle, double low, double high) noexcept
{
    if (!(angle <= high))
    {  // also NaN
        return high;
    }
    return angle < low ? low : angle;
}

}  // namespace

TarvioMono::TarvioMono(float frequency, float sampleRate, float bandwidth)
    : m_dCenterDistance(0.0), m_dBandCoef(0.0), m_dInnerState(0.0), m_dOuterState(0.0), m_fFrequency(frequency),
      m_fBandwidth(bandwidth), m_fSampleRate(sampleRate), m_fFloorGain(kDefaultFloorGain),
      m_fUpperThreshold(kDefaultUpperThreshold), m_fLowerThreshold(kDefaultLowerThreshold), m_fSlope(kDefaultSlope),
      m_fEnvelope(0.0f), m_fEnvDecay(kEnvDecay), m_fEnvWeight(1.0f - kEnvDecay), m_fDetectGain(kDetectGain),
      m_fGain(kDefaultFloorGain), m_bPassThrough(false), m_bWide(false), m_pProcess(&TarvioMono::processBlock)
{
    takeFrequency(frequency);
    reset();
}

TarvioMono::~TarvioMono() = default;

void TarvioMono::setFrequency(float hz) noexcept
{
    if (hz == m_fFrequency || !std::isfinite(hz))
    {
        return;
    }
    takeFrequency(hz);
}

// The centre decides the precision, and with it both coefficients; a band turning narrow
// keeps its states rounded to floats.
void TarvioMono::takeFrequency(float hz) noexcept
{
    m_fFrequency = hz;
    m_bWide = isWideAt(hz, m_fSampleRate);
    m_dCenterDistance = centerDistance(hz, m_fSampleRate, m_bWide);
    m_dBandCoef = bandCoefficient(m_fBandwidth, m_fSampleRate, m_bWide);
    m_bPassThrough = passesThroughAt(hz, m_fSampleRate);
    if (!m_bWide)
    {
        m_dInnerState = static_cast<float>(m_dInnerState);
        m_dOuterState = static_cast<float>(m_dOuterState);
    }
}

void TarvioMono::setBandwidth(float hz) noexcept
{
    if (hz == m_fBandwidth || !std::isfinite(hz))
    {
        return;
    }
    m_fBandwidth = hz;
    m_dBandCoef = bandCoefficient(hz, m_fSampleRate, m_bWide);
}

// 1 − cos(2π·f/fs) = 2·sin²(π·f/fs), in double (rounded once for a narrow band): its relative
// precision is full however close the coefficient −cos(2π·f/fs) comes to −1.
double TarvioMono::centerDistance(float frequency, float sampleRate, bool wide) noexcept
{
    const double angle = static_cast<double>(frequency) * (2.0 * kPi) / static_cast<double>(sampleRate);
    const double half = std::sin(0.5 * clampAngle(angle, kMinCenterAngle, kMaxCenterAngle));
    const double distance = 2.0 * half * half;
    return wide ? distance : static_cast<float>(distance);
}

bool TarvioMono::passesThroughAt(float frequency, float sampleRate) noexcept
{
    return !(static_cast<double>(frequency) < 0.5 * static_cast<double>(sampleRate));
}

bool TarvioMono::isWideAt(float frequency, float sampleRate) noexcept
{
    return static_cast<double>(frequency) < kWideCentreFraction * static_cast<double>(sampleRate);
}

int TarvioMono::settleFrames() const noexcept
{
    const double angle = static_cast<double>(m_fBandwidth) * kPi / static_cast<double>(m_fSampleRate);
    const double t = std::tan(clampAngle(angle, kMinBandAngle, kMaxBandAngle));
    return static_cast<int>(std::ceil(kSettleDecayTimes / t));
}

// (1 − t)/(1 + t) with t = tan(π·bw/fs), in the band's precision.
double TarvioMono::bandCoefficient(float bandwidth, float sampleRate, bool wide) noexcept
{
    const double angle = clampAngle(static_cast<double>(bandwidth) * kPi / static_cast<double>(sampleRate),
                                    kMinBandAngle, kMaxBandAngle);
    if (wide)
    {
        const double t = std::tan(angle);
        return (1.0 - t) / (1.0 + t);
    }
    const float t = std::tan(static_cast<float>(angle));
    return (1.0f - t) / (1.0f + t);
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
    if (band.m_bWide)
    {
        band.processSegments<double>(in, out, n);
    }
    else
    {
        band.processSegments<float>(in, out, n);
    }
}

// Segments between unusable samples; each such sample passes and the band restarts.
template <class T>
void TarvioMono::processSegments(const float* in, float* out, int n) noexcept
{
    for (int from = 0;;)
    {
        const int to = from + tarvioMonoFirstUnusable(in + from, n - from);
        const TarvioMonoCoefsOf<T> coefs = tarvioMonoIn<T>(beginBlock());
        TarvioMonoRunningOf<T> running = tarvioMonoIn<T>(this->running());
        for (int i = from; i < to; ++i)
        {
            out[i] = tarvioMonoStep(coefs, running, in[i]);
        }
        endBlock(tarvioMonoOut(running));
        if (to >= n)
        {
            return;
        }
        out[to] = in[to];
        reset();
        from = to + 1;
    }
}
