#include "dsp/TarvioMono.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;

// Angle limits that keep both allpass coefficients strictly inside (−1, 1) once rounded to
// single precision: the centre frequency stays 1 % of the sample rate below half of it (closer,
// the centre coefficient nears 1 and the inner state's gain at half the sample rate, about
// 2/(1 − coefficient), grows without bound) and the bandwidth between a hair above 0 and just
// below half the sample rate.
constexpr double kCenterMargin = 0.01;
constexpr double kMaxCenterAngle = kHalfPi - 2.0 * kPi * kCenterMargin;
constexpr double kMinCenterAngle = -kHalfPi;
constexpr double kMinBandAngle = 1e-6;
constexpr double kMaxBandAngle = kHalfPi - 1e-3;

constexpr float kDefaultFloorGain = 0.01f;
constexpr float kDefaultUpperThreshold = 0.03f;
constexpr float kDefaultLowerThreshold = 0.00333f;
constexpr float kDefaultSlope = 18.7228f;
constexpr float kEnvDecay = 0.993f;
constexpr float kDetectGain = 0.01f;
constexpr float kPassGain = 0.5f;
constexpr double kLineOffset = 0.06168539;  // fixed intercept of the gain law's line
constexpr float kStateFlushLimit = 1e-30f;

double clampAngle(double angle, double low, double high) noexcept
{
    if (!(angle <= high)) {  // also NaN
        return high;
    }
    return angle < low ? low : angle;
}

void replaceIfNotFinite(float& value, float fallback) noexcept
{
    if (!std::isfinite(value)) {
        value = fallback;
    }
}

void flushTinyState(float& state) noexcept
{
    if (std::fabs(state) < kStateFlushLimit) {
        state = 0.0f;
    }
}

}  // namespace

TarvioMono::TarvioMono(float frequency, float sampleRate, float bandwidth)
    : m_fCenterCoef(centerCoefficient(frequency, sampleRate))
    , m_fBandCoef(bandCoefficient(bandwidth, sampleRate))
    , m_fInnerState(0.0f)
    , m_fOuterState(0.0f)
    , m_fFrequency(frequency)
    , m_fBandwidth(bandwidth)
    , m_fSampleRate(sampleRate)
    , m_fFloorGain(kDefaultFloorGain)
    , m_fUpperThreshold(kDefaultUpperThreshold)
    , m_fLowerThreshold(kDefaultLowerThreshold)
    , m_fSlope(kDefaultSlope)
    , m_fEnvelope(0.0f)
    , m_fEnvDecay(kEnvDecay)
    , m_fEnvWeight(1.0f - kEnvDecay)
    , m_fDetectGain(kDetectGain)
    , m_fGain(kDefaultFloorGain)
    , m_pProcess(&TarvioMono::processBlock)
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
    if (hz == m_fFrequency || !std::isfinite(hz)) {
        return;
    }
    m_fFrequency = hz;
    m_fCenterCoef = centerCoefficient(hz, m_fSampleRate);
}

void TarvioMono::setBandwidth(float hz) noexcept
{
    if (hz == m_fBandwidth || !std::isfinite(hz)) {
        return;
    }
    m_fBandwidth = hz;
    m_fBandCoef = bandCoefficient(hz, m_fSampleRate);
}

// sin(2π·f/fs − π/2) = −cos(2π·f/fs); the angle is formed in double and rounded to single.
float TarvioMono::centerCoefficient(float frequency, float sampleRate) noexcept
{
    const double angle = static_cast<double>(frequency) * (2.0 * kPi) / static_cast<double>(sampleRate) - kHalfPi;
    return std::sin(static_cast<float>(clampAngle(angle, kMinCenterAngle, kMaxCenterAngle)));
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

void TarvioMono::processBlock(TarvioMono* notch, const float* in, float* out, int n)
{
    TarvioMono& band = *notch;
    band.keepGainLawFinite();

    const float bandCoef = band.m_fBandCoef;
    const float centerCoef = band.m_fCenterCoef;
    const float floorGain = band.m_fFloorGain;
    const float upper = band.m_fUpperThreshold;
    const float lower = band.m_fLowerThreshold;
    const float slope = band.m_fSlope;
    const float envDecay = band.m_fEnvDecay;
    const float envWeight = band.m_fEnvWeight;
    const float detectGain = band.m_fDetectGain;
    float inner = band.m_fInnerState;
    float outer = band.m_fOuterState;
    float envelope = band.m_fEnvelope;
    float gain = band.m_fGain;

    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        const float t = (x - outer) * bandCoef;
        const float y = outer + t;  // allpass output
        const float v = x + t;
        const float u = (v - inner) * centerCoef;
        outer = inner + u;
        inner = v + u;
        const float h = 0.5f * (x + y);
        const float d = x - y;
        out[i] = d * gain + h;  // gain of the previous sample
        const float e = (x - h) - d * detectGain;
        envelope = std::fabs(e) * envWeight + envDecay * envelope;
        if (envelope <= lower) {
            gain = floorGain;
        } else if (envelope <= upper) {
            const float line = envelope * slope;
            gain = static_cast<float>(static_cast<double>(line) - kLineOffset);
            if (gain < floorGain) {
                gain = floorGain;
            }
        } else {
            gain = kPassGain;
        }
    }

    band.m_fInnerState = inner;
    band.m_fOuterState = outer;
    band.m_fEnvelope = envelope;
    band.m_fGain = gain;
    band.endBlock();
}

void TarvioMono::endBlock() noexcept
{
    if (!std::isfinite(m_fInnerState) || !std::isfinite(m_fOuterState) || !std::isfinite(m_fEnvelope)) {
        reset();
        return;
    }
    flushTinyState(m_fInnerState);
    flushTinyState(m_fOuterState);
}
