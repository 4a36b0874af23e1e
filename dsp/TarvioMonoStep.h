#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// The per-sample recipe of one notch band, shared by every scalar path so that they compute the
// same floats in the same order. The coefficients and gain law are read-only during a block;
// the running values are the band's states, envelope and the gain for the next sample.
struct TarvioMonoCoefs
{
    float band;            // bandwidth coefficient of the outer allpass section
    float centreDistance;  // 1 + the inner section's coefficient (−cos of the centre angle)
    float floorGain;
    float upperThreshold;
    float lowerThreshold;
    float slope;
    float envDecay;
    float envWeight;
    float detectGain;
};

struct TarvioMonoRunning
{
    float inner;
    float outer;
    float envelope;
    float gain;
};

inline constexpr float kTarvioMonoPassGain = 0.5f;
// Input beyond ±1e5 (+100 dBFS) is no signal: like a non-finite sample it passes unchanged and
// the band starts again from rest after it, instead of ringing from states far out of scale.
inline constexpr float kTarvioMonoInputLimit = 1e5f;
inline constexpr double kTarvioMonoLineOffset = 0.06168539;  // fixed intercept of the gain law's line

inline bool tarvioMonoUsable(float x) noexcept
{
    return std::fabs(x) <= kTarvioMonoInputLimit;  // false for NaN
}

// Index of the first sample of x[0..n) that is not usable, n when all are. Whole chunks are
// tested first on the magnitudes' bit patterns (ordered as the magnitudes, NaN above infinity),
// with no early exit, so that the test runs in vector registers.
inline int tarvioMonoFirstUnusable(const float* x, int n) noexcept
{
    constexpr int kChunk = 16;
    constexpr std::int32_t kLimitBits = std::bit_cast<std::int32_t>(kTarvioMonoInputLimit);
    int i = 0;
    for (; i + kChunk <= n; i += kChunk)
    {
        std::int32_t beyond = 0;  // sign bit set where a magnitude exceeds the limit
        for (int j = 0; j < kChunk; ++j)
        {
            beyond |= kLimitBits - (std::bit_cast<std::int32_t>(x[i + j]) & 0x7FFFFFFF);
        }
        if (beyond < 0)
        {
            break;
        }
    }
    for (; i < n && tarvioMonoUsable(x[i]); ++i)
    {
    }
    return i;
}

// One sample: returns the band's output for x and advances the running values. The inner
// section works on its coefficient's distance from −1 (w·(c) = w·(k − 1) rearranged), so a low
// centre keeps its full precision.
inline float tarvioMonoStep(const TarvioMonoCoefs& k, TarvioMonoRunning& s, float x)
{
    const float t = (x - s.outer) * k.band;
    const float y = s.outer + t;  // allpass output
    const float v = x + t;
    const float w = v - s.inner;
    s.inner = s.inner + w * k.centreDistance;
    s.outer = s.inner - w;
    const float h = 0.5f * (x + y);
    const float d = x - y;
    const float out = d * s.gain + h;  // gain of the previous sample
    const float e = (x - h) - d * k.detectGain;
    s.envelope = std::fabs(e) * k.envWeight + k.envDecay * s.envelope;
    if (s.envelope <= k.lowerThreshold)
    {
        s.gain = k.floorGain;
    }
    else if (s.envelope <= k.upperThreshold)
    {
        const float line = s.envelope * k.slope;
        s.gain = static_cast<float>(static_cast<double>(line) - kTarvioMonoLineOffset);
        if (s.gain < k.floorGain)
        {
            s.gain = k.floorGain;
        }
    }
    else
    {
        s.gain = kTarvioMonoPassGain;
    }
    return out;
}
