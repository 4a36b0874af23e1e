#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// The per-sample recipe of one notch band, shared by every scalar path so that they compute the
// same floats in the same order. The coefficients and gain law are read-only during a block;
// the running values are the band's states, envelope and the gain for the next sample. The
// allpass section runs in the band's precision T: float, or double for a wide band (a centre
// low against the rate, where float rounding would be heard); the rest runs in float.
template <class T>
struct TarvioMonoCoefsOf
{
    T band;            // bandwidth coefficient of the outer allpass section
    T centreDistance;  // 1 + the inner section's coefficient (−cos of the centre angle)
    float floorGain;
    float upperThreshold;
    float lowerThreshold;
    float slope;
    float envDecay;
    float envWeight;
    float detectGain;
};

template <class T>
struct TarvioMonoRunningOf
{
    T inner;
    T outer;
    float envelope;
    float gain;
};

// What a band hands out and takes back: a narrow band's values are floats held in double.
using TarvioMonoCoefs = TarvioMonoCoefsOf<double>;
using TarvioMonoRunning = TarvioMonoRunningOf<double>;

template <class T>
TarvioMonoCoefsOf<T> tarvioMonoIn(const TarvioMonoCoefs& k) noexcept
{
    return {static_cast<T>(k.band),
            static_cast<T>(k.centreDistance),
            k.floorGain,
            k.upperThreshold,
            k.lowerThreshold,
            k.slope,
            k.envDecay,
            k.envWeight,
            k.detectGain};
}

template <class T>
TarvioMonoRunningOf<T> tarvioMonoIn(const TarvioMonoRunning& s) noexcept
{
    return {static_cast<T>(s.inner), static_cast<T>(s.outer), s.envelope, s.gain};
}

template <class T>
TarvioMonoRunning tarvioMonoOut(const TarvioMonoRunningOf<T>& s) noexcept
{
    return {s.inner, s.outer, s.envelope, s.gain};
}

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
template <class T>
inline float tarvioMonoStep(const TarvioMonoCoefsOf<T>& k, TarvioMonoRunningOf<T>& s, float x)
{
    const T t = (static_cast<T>(x) - s.outer) * k.band;
    const float y = static_cast<float>(s.outer + t);  // allpass output
    const T v = static_cast<T>(x) + t;
    const T w = v - s.inner;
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

// A band's values through a block in its precision, for the paths that step bands one sample
// at a time: the precision is chosen per band, the branch taken the same way every sample.
class TarvioMonoVoice
{
public:
    TarvioMonoVoice() = default;
    TarvioMonoVoice(bool wide, const TarvioMonoCoefs& k, const TarvioMonoRunning& s) noexcept
        : m_bWide(wide), m_narrowCoefs(tarvioMonoIn<float>(k)), m_wideCoefs(k), m_narrow(tarvioMonoIn<float>(s)),
          m_wide(s)
    {
    }
    float step(float x) noexcept
    {
        return m_bWide ? tarvioMonoStep(m_wideCoefs, m_wide, x) : tarvioMonoStep(m_narrowCoefs, m_narrow, x);
    }
    void restart() noexcept
    {
        m_narrow = {0.0f, 0.0f, 0.0f, m_narrowCoefs.floorGain};
        m_wide = {0.0, 0.0, 0.0f, m_wideCoefs.floorGain};
    }
    TarvioMonoRunning running() const noexcept { return m_bWide ? m_wide : tarvioMonoOut(m_narrow); }

private:
    bool m_bWide = false;
    TarvioMonoCoefsOf<float> m_narrowCoefs{};
    TarvioMonoCoefs m_wideCoefs{};
    TarvioMonoRunningOf<float> m_narrow{};
    TarvioMonoRunning m_wide{};
};
