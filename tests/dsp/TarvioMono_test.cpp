#include "dsp/TarvioMono.h"

#include "dsp/DenormalGuard.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void run(TarvioMono& band, const std::vector<float>& in, std::vector<float>& out)
{
    out.assign(in.size(), 0.0f);
    band.m_pProcess(&band, in.data(), out.data(), static_cast<int>(in.size()));
}

std::vector<float> run(TarvioMono& band, const std::vector<float>& in)
{
    std::vector<float> out;
    run(band, in, out);
    return out;
}

std::vector<float> sine(double hz, double sampleRate, int frames, double amplitude = 1.0)
{
    std::vector<float> x(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        x[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * i / sampleRate));
    }
    return x;
}

std::vector<float> noise(int frames, unsigned seed, float amplitude = 1.0f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> x(static_cast<size_t>(frames));
    for (float& v : x)
    {
        v = dist(rng);
    }
    return x;
}

// Amplitude of the hz component of y[from..], by a least-squares fit of sine and cosine.
double amplitudeAt(const std::vector<float>& y, int from, double hz, double sampleRate)
{
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t i = static_cast<size_t>(from); i < y.size(); ++i)
    {
        const double w = 2.0 * kPi * hz * static_cast<double>(i) / sampleRate;
        const double s = std::sin(w);
        const double c = std::cos(w);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    return std::hypot(a, b);
}

// The notch as designed: a second-order allpass A nested from two first-order sections,
// H = (1 + A)/2 + g·(1 − A).
double analyticMagnitude(double f0, double bw, double fs, double g, double hz)
{
    const double k1 = -std::cos(2.0 * kPi * f0 / fs);
    const double t = std::tan(kPi * bw / fs);
    const double k2 = (1.0 - t) / (1.0 + t);
    const std::complex<double> zInv = std::polar(1.0, -2.0 * kPi * hz / fs);
    const std::complex<double> a1 = (k1 + zInv) / (1.0 + k1 * zInv);
    const std::complex<double> a = (k2 + zInv * a1) / (1.0 + k2 * zInv * a1);
    return std::abs((1.0 + a) / 2.0 + g * (1.0 - a));
}

// Frequency between lo and hi where the full cut (g = 0) passes 1/√2, by bisection.
double halfPowerPoint(double f0, double bw, double fs, double lo, double hi)
{
    const double target = std::sqrt(0.5);
    const bool risingTowardsHi = analyticMagnitude(f0, bw, fs, 0.0, hi) > analyticMagnitude(f0, bw, fs, 0.0, lo);
    for (int i = 0; i < 200; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        const bool above = analyticMagnitude(f0, bw, fs, 0.0, mid) > target;
        if (above == risingTowardsHi)
        {
            hi = mid;
        }
        else
        {
            lo = mid;
        }
    }
    return 0.5 * (lo + hi);
}

// A band with the product's gain law and the given depth, at rest.
TarvioMono productBand(float f0, float fs, float bw, float floorGain)
{
    TarvioMono band(f0, fs, bw);
    band.m_fUpperThreshold = 3.0f;
    band.m_fLowerThreshold = 0.333f;
    band.m_fSlope = 0.187228f;
    band.m_fFloorGain = floorGain;
    band.reset();
    return band;
}

// A band held at its floor gain whatever the level.
TarvioMono fixedGainBand(float f0, float fs, float bw, float gain)
{
    TarvioMono band(f0, fs, bw);
    band.m_fFloorGain = gain;
    band.m_fLowerThreshold = FLT_MAX;
    band.reset();
    return band;
}

}  // namespace

TEST(TarvioMono, FollowsAnalyticNotchResponse)
{
    struct Case
    {
        float fs, f0, bw, gain;
    };
    const Case cases[] = {
        {48000.0f, 1000.0f, 200.0f, 0.0f},
        {48000.0f, 5000.0f, 500.0f, 0.01f},
        {44100.0f, 12000.0f, 1200.0f, 0.25f},
        {96000.0f, 300.0f, 60.0f, 0.1f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.fs << " Hz, notch " << c.f0 << "/" << c.bw << ", gain " << c.gain);
        const double low = halfPowerPoint(c.f0, c.bw, c.fs, 0.5 * c.f0, c.f0);
        const double high = halfPowerPoint(c.f0, c.bw, c.fs, c.f0, std::min(2.0 * c.f0, 0.5 * c.fs));
        // The designed −3 dB width of the full cut is the bandwidth; the centre gives 2·g.
        EXPECT_NEAR(high - low, c.bw, 1e-6 * c.bw);
        EXPECT_NEAR(analyticMagnitude(c.f0, c.bw, c.fs, c.gain, c.f0), 2.0 * c.gain, 1e-9);

        const int settle = static_cast<int>(20.0 * c.fs / (kPi * c.bw));
        for (double hz : {static_cast<double>(c.f0), low, high, 0.5 * c.f0, 1.6 * c.f0, 0.5 * (c.f0 + high)})
        {
            SCOPED_TRACE(hz);
            TarvioMono band = fixedGainBand(c.f0, c.fs, c.bw, c.gain);
            const std::vector<float> out = run(band, sine(hz, c.fs, settle + 20000));
            const double expected = analyticMagnitude(c.f0, c.bw, c.fs, c.gain, hz);
            EXPECT_NEAR(amplitudeAt(out, settle, hz, c.fs), expected, 2e-3);
            if (hz == c.f0)
            {
                EXPECT_NEAR(amplitudeAt(out, settle, hz, c.fs), 2.0 * c.gain, 2e-3);
            }
            if (c.gain == 0.0f && (hz == low || hz == high))
            {
                EXPECT_NEAR(amplitudeAt(out, settle, hz, c.fs), std::sqrt(0.5), 2e-3);
            }
        }
    }
}

TEST(TarvioMono, PassGainLeavesSignalUnchanged)
{
    TarvioMono band = fixedGainBand(2000.0f, 48000.0f, 100.0f, 0.5f);
    const std::vector<float> in = noise(4096, 1);
    const std::vector<float> out = run(band, in);
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_NEAR(out[i], in[i], 1e-6f) << i;
    }
}

// A centre tone whose in-band level stays low is cut to 2 × floor gain; a loud one backs the
// band off to no cut. Envelope of a centre tone of amplitude A is about 0.98 · 2/π · A.
TEST(TarvioMono, GainFollowsInBandLevel)
{
    struct Case
    {
        const char* name;
        float upper, lower, slope;
        double amplitude;
        double expectedRatio;
    };
    const Case cases[] = {
        {"quiet, default law", 0.03f, 0.00333f, 18.7228f, 1e-3, 0.02},
        {"loud, default law", 0.03f, 0.00333f, 18.7228f, 1.0, 1.0},
        {"quiet, product law", 3.0f, 0.333f, 0.187228f, 0.1, 0.02},
        {"loud, product law", 3.0f, 0.333f, 0.187228f, 8.0, 1.0},
    };
    const float fs = 48000.0f;
    const float f0 = 1000.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvioMono band(f0, fs, 100.0f);
        band.m_fUpperThreshold = c.upper;
        band.m_fLowerThreshold = c.lower;
        band.m_fSlope = c.slope;
        const int settle = 20000;
        const std::vector<float> out = run(band, sine(f0, fs, settle + 9600, c.amplitude));
        EXPECT_NEAR(amplitudeAt(out, settle, f0, fs) / c.amplitude, c.expectedRatio, 2e-3);
    }
}

// Thresholds placed exactly on the envelope a block leaves behind select the branch of the
// gain law that acts on the next sample.
TEST(TarvioMono, GainLawThresholdEdges)
{
    const std::vector<float> block = sine(1000.0, 48000.0, 300, 0.5);
    TarvioMono probe(1000.0f, 48000.0f, 100.0f);
    run(probe, block);
    const float e = probe.envelope();
    ASSERT_GT(e, 0.0f);
    const float below = std::nextafter(e, 0.0f);
    const float slope = 0.4f / e;
    const float line = static_cast<float>(static_cast<double>(e * slope) - 0.06168539);

    struct Case
    {
        const char* name;
        float lower, upper, floorGain;
        float expected;
    };
    const Case cases[] = {
        {"at the lower threshold: floor", e, 2.0f * e, 0.02f, 0.02f},
        {"just above the lower one: line", below, 2.0f * e, 0.02f, line},
        {"at the upper threshold: line, not 0.5", below, e, 0.02f, line},
        {"line below the floor: floor", below, e, 0.45f, 0.45f},
        {"above the upper threshold: no cut", 0.0f, below, 0.02f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvioMono band(1000.0f, 48000.0f, 100.0f);
        band.m_fLowerThreshold = c.lower;
        band.m_fUpperThreshold = c.upper;
        band.m_fSlope = slope;
        band.m_fFloorGain = c.floorGain;
        band.reset();
        run(band, block);
        ASSERT_EQ(band.envelope(), e);
        EXPECT_EQ(band.gain(), c.expected);
    }
}

TEST(TarvioMono, InPlaceEqualsSeparateBuffers)
{
    const std::vector<float> in = noise(3000, 2);
    TarvioMono separate(3000.0f, 44100.0f, 150.0f);
    TarvioMono inPlace(3000.0f, 44100.0f, 150.0f);
    const std::vector<float> expected = run(separate, in);
    std::vector<float> buffer = in;
    inPlace.m_pProcess(&inPlace, buffer.data(), buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(buffer, expected);
}

TEST(TarvioMono, SettersTakeEffectAtOnceAndRefuseNonFiniteValues)
{
    const std::vector<float> in = noise(2000, 3);
    struct Case
    {
        const char* name;
        float frequency, bandwidth;  // applied through the setters
        float expectFrequency, expectBandwidth;
    };
    const Case cases[] = {
        {"same values", 1000.0f, 50.0f, 1000.0f, 50.0f},        {"new frequency", 2500.0f, 50.0f, 2500.0f, 50.0f},
        {"new bandwidth", 1000.0f, 400.0f, 1000.0f, 400.0f},    {"NaN frequency", kNaN, 50.0f, 1000.0f, 50.0f},
        {"infinite frequency", kInf, 50.0f, 1000.0f, 50.0f},    {"NaN bandwidth", 1000.0f, kNaN, 1000.0f, 50.0f},
        {"infinite bandwidth", 1000.0f, -kInf, 1000.0f, 50.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvioMono band(1000.0f, 48000.0f, 50.0f);
        band.setFrequency(c.frequency);
        band.setBandwidth(c.bandwidth);
        EXPECT_EQ(band.frequency(), c.expectFrequency);
        EXPECT_EQ(band.bandwidth(), c.expectBandwidth);
        TarvioMono reference(c.expectFrequency, 48000.0f, c.expectBandwidth);
        EXPECT_EQ(run(band, in), run(reference, in));
    }
}

// A centre at or above half the sample rate has nothing to cut below it: the band passes its
// input through and its states stay at rest; just below, it cuts.
TEST(TarvioMono, PassesThroughAtOrAboveHalfTheRate)
{
    struct Case
    {
        float frequency, sampleRate;
        bool passes;
    };
    const Case cases[] = {{11025.0f, 22050.0f, true}, {15000.0f, 22050.0f, true},  {20000.0f, 32000.0f, true},
                          {1e30f, 48000.0f, true},    {11024.0f, 22050.0f, false}, {15000.0f, 32000.0f, false}};
    const std::vector<float> in = noise(4000, 5);
    for (const Case& c : cases)
    {
        for (bool viaSetter : {false, true})
        {
            SCOPED_TRACE(::testing::Message()
                         << c.frequency << " Hz at " << c.sampleRate << (viaSetter ? ", set later" : ""));
            TarvioMono band =
                viaSetter ? TarvioMono(1000.0f, c.sampleRate, 50.0f) : TarvioMono(c.frequency, c.sampleRate, 50.0f);
            band.setFrequency(c.frequency);
            EXPECT_EQ(band.passesThrough(), c.passes);
            const std::vector<float> out = run(band, in);
            EXPECT_EQ(out == in, c.passes);
            EXPECT_EQ(band.innerState() == 0.0f && band.envelope() == 0.0f, c.passes);
        }
    }
}

// States are linear in the input: a block scaled by 2^40 gives exactly 2^40 times the states
// a tiny block would have without the flush.
TEST(TarvioMono, FlushesOnlyStatesBelowLimitAfterBlock)
{
    const float scale = std::ldexp(1.0f, 40);
    // At fs/12 the centre coefficient is −cos(π/6): after one sample the outer state is about
    // −0.87·v and the inner one 0.13·v, v = x·(1 + bandCoef).
    for (float x : {1e-31f, 6e-31f, 1e-30f, 2e-30f, 1e-29f, 1e-20f})
    {
        SCOPED_TRACE(x);
        TarvioMono big(4000.0f, 48000.0f, 1000.0f);
        run(big, {x * scale});
        TarvioMono band(4000.0f, 48000.0f, 1000.0f);
        run(band, {x});
        for (auto [state, reference] :
             {std::pair{band.innerState(), big.innerState()}, std::pair{band.outerState(), big.outerState()}})
        {
            const float unflushed = reference / scale;
            EXPECT_EQ(state, std::fabs(unflushed) < 1e-30f ? 0.0f : unflushed);
        }
    }
}

TEST(TarvioMono, EmptyBlockWritesNothingAndKeepsRunningValues)
{
    TarvioMono band(700.0f, 48000.0f, 35.0f);
    run(band, sine(700.0, 48000.0, 500, 0.01));
    const float inner = band.innerState();
    const float outer = band.outerState();
    const float envelope = band.envelope();
    const float gain = band.gain();
    ASSERT_NE(inner, 0.0f);
    float sentinel[2] = {7.0f, 7.0f};
    for (int n : {0, -3})
    {
        band.m_pProcess(&band, sentinel, sentinel, n);
    }
    EXPECT_EQ(sentinel[0], 7.0f);
    EXPECT_EQ(band.innerState(), inner);
    EXPECT_EQ(band.outerState(), outer);
    EXPECT_EQ(band.envelope(), envelope);
    EXPECT_EQ(band.gain(), gain);
}

TEST(TarvioMono, NonFiniteGainLawFieldsFallBackToDefaults)
{
    const std::vector<float> in = sine(1000.0, 48000.0, 4000, 0.05);
    TarvioMono reference(1000.0f, 48000.0f, 50.0f);
    const std::vector<float> expected = run(reference, in);
    for (float bad : {kNaN, kInf, -kInf})
    {
        for (int field = 0; field < 4; ++field)
        {
            for (bool thenReset : {false, true})
            {
                SCOPED_TRACE(::testing::Message() << "field " << field << " = " << bad << (thenReset ? ", reset" : ""));
                TarvioMono band(1000.0f, 48000.0f, 50.0f);
                float* fields[] = {&band.m_fFloorGain, &band.m_fUpperThreshold, &band.m_fLowerThreshold,
                                   &band.m_fSlope};
                *fields[field] = bad;
                if (thenReset)
                {
                    band.reset();  // takes the floor gain as the running gain
                }
                EXPECT_EQ(run(band, in), expected);
            }
        }
    }
}

// Settings outside the stable range (centre at or above half the sample rate, bandwidth not
// between 0 and half the sample rate, no usable sample rate) keep the output bounded, also
// under a strong component at half the sample rate.
TEST(TarvioMono, OutOfRangeSettingsStayStable)
{
    struct Case
    {
        float frequency, sampleRate, bandwidth;
    };
    const Case cases[] = {
        {24000.0f, 48000.0f, 100.0f},  {23999.0f, 48000.0f, 100.0f}, {48000.0f, 48000.0f, 100.0f},
        {1e30f, 48000.0f, 100.0f},     {-500.0f, 48000.0f, 100.0f},  {1000.0f, 48000.0f, 24000.0f},
        {1000.0f, 48000.0f, 30000.0f}, {1000.0f, 48000.0f, 0.0f},    {1000.0f, 48000.0f, -50.0f},
        {1000.0f, 48000.0f, 1e30f},    {10.0f, 352800.0f, 0.5f},     {1000.0f, 0.0f, 50.0f},
        {1000.0f, -48000.0f, 50.0f},
    };
    std::vector<float> in = noise(100000, 4, 0.5f);
    for (size_t i = 0; i < in.size(); ++i)
    {
        in[i] += (i % 2 == 0) ? 0.5f : -0.5f;
    }
    for (const Case& c : cases)
    {
        for (bool viaSetters : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << c.frequency << " Hz at " << c.sampleRate << " Hz, width "
                                              << c.bandwidth << (viaSetters ? ", set later" : ""));
            TarvioMono band = viaSetters ? TarvioMono(1000.0f, c.sampleRate, 50.0f)
                                         : TarvioMono(c.frequency, c.sampleRate, c.bandwidth);
            band.setFrequency(c.frequency);
            band.setBandwidth(c.bandwidth);
            band.m_fFloorGain = 0.0f;
            band.m_fLowerThreshold = FLT_MAX;
            band.reset();
            float peak = 0.0f;
            for (size_t from = 0; from < in.size(); from += 1000)
            {
                std::vector<float> block(in.begin() + static_cast<long>(from),
                                         in.begin() + static_cast<long>(from) + 1000);
                for (float y : run(band, block))
                {
                    peak = std::isfinite(y) ? std::max(peak, std::fabs(y)) : FLT_MAX;
                }
            }
            EXPECT_LT(peak, 8.0f);
            EXPECT_LT(std::fabs(band.innerState()), 1e4f);
            EXPECT_LT(std::fabs(band.outerState()), 1e4f);
        }
    }
}

namespace
{

// Golden model: the band's recipe written out plainly, one field per value, in the order the
// arithmetic runs. The inner section works on its coefficient's distance from −1. A centre below
// 1/128 of the rate runs the allpass section in double, else in float.
struct PlainNotch
{
    PlainNotch(float f, float fs, float bw) : sampleRate(fs), bandwidth(bw) { setFrequency(f); }
    void setFrequency(float f)
    {
        wide = static_cast<double>(f) < static_cast<double>(sampleRate) / 128.0;
        const double half = std::sin(kPi * static_cast<double>(f) / static_cast<double>(sampleRate));
        distance = 2.0 * half * half;
        if (!wide)
        {
            distance = static_cast<float>(distance);
            inner = static_cast<float>(inner);
            outer = static_cast<float>(outer);
        }
        setBandwidth(bandwidth);
    }
    void setBandwidth(float bw)
    {
        bandwidth = bw;
        const double angle = static_cast<double>(bw) * kPi / static_cast<double>(sampleRate);
        if (wide)
        {
            band = (1.0 - std::tan(angle)) / (1.0 + std::tan(angle));
        }
        else
        {
            const float t = std::tan(static_cast<float>(angle));
            band = (1.0f - t) / (1.0f + t);
        }
    }
    float allpass(float x)
    {
        if (wide)
        {
            const double t = (x - outer) * band;
            const double y = outer + t;
            const double v = x + t;
            const double w = v - inner;
            inner = inner + w * distance;
            outer = inner - w;
            return static_cast<float>(y);
        }
        const float t = (x - static_cast<float>(outer)) * static_cast<float>(band);
        const float y = static_cast<float>(outer) + t;
        const float v = x + t;
        const float w = v - static_cast<float>(inner);
        inner = static_cast<float>(inner) + w * static_cast<float>(distance);
        outer = static_cast<float>(inner) - w;
        return y;
    }
    void process(const float* in, float* out, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const float x = in[i];
            const float y = allpass(x);
            const float h = 0.5f * (x + y);
            const float d = x - y;
            out[i] = d * gain + h;
            const float e = (x - h) - d * 0.01f;
            envelope = std::fabs(e) * (1.0f - 0.993f) + 0.993f * envelope;
            if (envelope <= lower)
            {
                gain = floorGain;
            }
            else if (envelope <= upper)
            {
                gain = static_cast<float>(static_cast<double>(envelope * slope) - 0.06168539);
                gain = gain < floorGain ? floorGain : gain;
            }
            else
            {
                gain = 0.5f;
            }
        }
        for (double* state : {&inner, &outer})
        {
            if (std::fabs(*state) < 1e-30f)
            {
                *state = 0.0;
            }
        }
    }

    float sampleRate, bandwidth;
    bool wide = false;
    double distance = 0.0, band = 0.0, inner = 0.0, outer = 0.0;
    float envelope = 0.0f;
    float floorGain = 0.01f, upper = 0.03f, lower = 0.00333f, slope = 18.7228f, gain = 0.01f;
};

}  // namespace

// Finite audio at settings inside the stable range gives the golden model's floats bit for bit: a
// rising and falling tone crosses both thresholds, blocks of uneven length (0 included) end in
// the state flush, and the settings change between blocks.
TEST(TarvioMono, SameFloatsAsThePlainRecipe)
{
    struct Case
    {
        const char* name;
        float fs, f0, bw;
        float upper, lower, slope;
        float floorDb;
        double toneAmplitude;
        float laterFrequency, laterBandwidth, laterFloorDb;
        bool endsFlushed;  // the silence outlasts the resonance's decay to below the flush limit
    };
    const Case cases[] = {
        {"default law", 48000.0f, 1000.0f, 50.0f, 0.03f, 0.00333f, 18.7228f, -34.0f, 0.2, 1300.0f, 65.0f, -20.0f, true},
        {"product law, hum", 44100.0f, 50.0f, 2.5f, 3.0f, 0.333f, 0.187228f, -60.0f, 12.0, 100.0f, 5.0f, -6.0f, true},
        {"product law, high band", 96000.0f, 18000.0f, 900.0f, 3.0f, 0.333f, 0.187228f, -12.0f, 9.0, 20000.0f, 1000.0f,
         0.0f, true},
        {"product law, lowest band", 192000.0f, 10.0f, 0.5f, 3.0f, 0.333f, 0.187228f, -60.0f, 5.0, 20.0f, 1.0f, -40.0f,
         false},
        {"from double to float", 48000.0f, 300.0f, 15.0f, 3.0f, 0.333f, 0.187228f, -30.0f, 8.0, 600.0f, 30.0f, -30.0f,
         true},
        {"from float to double", 96000.0f, 1000.0f, 50.0f, 3.0f, 0.333f, 0.187228f, -30.0f, 8.0, 500.0f, 25.0f, -30.0f,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvioMono band(c.f0, c.fs, c.bw);
        PlainNotch plain(c.f0, c.fs, c.bw);
        band.m_fUpperThreshold = plain.upper = c.upper;
        band.m_fLowerThreshold = plain.lower = c.lower;
        band.m_fSlope = plain.slope = c.slope;

        // Up and down in level, then silence long enough for the states to fall below the flush.
        const int frames = 340000;
        std::vector<float> in(static_cast<size_t>(frames), 0.0f);
        for (int i = 0; i < 40000; ++i)
        {
            const double level = c.toneAmplitude * std::sin(kPi * i / 40000.0);
            in[i] = static_cast<float>(level * std::sin(2.0 * kPi * c.f0 * i / c.fs));
        }
        std::vector<float> got(in.size(), 0.0f), expected(in.size(), 0.0f);
        std::mt19937 rng(9);
        std::uniform_int_distribution<int> length(0, 700);
        int block = 0;
        for (int pos = 0; pos < frames; ++block)
        {
            const bool later = pos > 20000;
            const float floorGain =
                static_cast<float>(0.5 * std::pow(10.0, (later ? c.laterFloorDb : c.floorDb) / 20.0));
            band.m_fFloorGain = plain.floorGain = floorGain;
            if (later)
            {
                band.setFrequency(c.laterFrequency);
                band.setBandwidth(c.laterBandwidth);
                plain.setFrequency(c.laterFrequency);
                plain.setBandwidth(c.laterBandwidth);
            }
            const int n = std::min(length(rng), frames - pos);
            band.m_pProcess(&band, in.data() + pos, got.data() + pos, n);
            plain.process(in.data() + pos, expected.data() + pos, n);
            ASSERT_EQ(band.gain(), plain.gain) << "after block " << block;
            ASSERT_EQ(band.innerState(), plain.inner) << "after block " << block;
            ASSERT_EQ(band.outerState(), plain.outer) << "after block " << block;
            pos += n;
        }
        EXPECT_EQ(got, expected);
        if (c.endsFlushed)
        {
            EXPECT_EQ(band.innerState(), 0.0f) << "the silence ends in flushed states";
            EXPECT_EQ(band.outerState(), 0.0f);
        }
    }
}

// A sample that is not finite or beyond the input limit passes unchanged and the band goes on
// from rest: the rest of the block and the next one come out as from a fresh band, and a tone
// at the centre is cut again 50 ms later. Samples up to the limit follow the recipe as always.
TEST(TarvioMono, RestartsAfterUnusableInput)
{
    const float limit = kTarvioMonoInputLimit;
    struct Case
    {
        float sample;
        bool usable;
    };
    const Case cases[] = {
        {kNaN, false},
        {kInf, false},
        {-kInf, false},
        {3e38f, false},
        {1e30f, false},
        {-1e8f, false},
        {std::nextafter(limit, kInf), false},
        {limit, true},
        {-limit, true},
        {1e4f, true},
    };
    const int at = 100;
    const int frames = 48000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sample);
        std::vector<float> in = sine(1000.0, 48000.0, frames, 0.1);
        in[at] = c.sample;
        TarvioMono band = productBand(1000.0f, 48000.0f, 50.0f, 0.0005f);
        std::vector<float> out(in.size());
        band.m_pProcess(&band, in.data(), out.data(), 4800);
        band.m_pProcess(&band, in.data() + 4800, out.data() + 4800, frames - 4800);
        if (c.usable)
        {
            PlainNotch plain(1000.0f, 48000.0f, 50.0f);
            plain.upper = 3.0f;
            plain.lower = 0.333f;
            plain.slope = 0.187228f;
            plain.floorGain = plain.gain = 0.0005f;
            std::vector<float> expected(in.size());
            plain.process(in.data(), expected.data(), 4800);
            plain.process(in.data() + 4800, expected.data() + 4800, frames - 4800);
            EXPECT_EQ(out, expected);
            continue;
        }
        TarvioMono fresh = productBand(1000.0f, 48000.0f, 50.0f, 0.0005f);
        std::vector<float> rest(frames - at - 1);
        fresh.m_pProcess(&fresh, in.data() + at + 1, rest.data(), 4800 - at - 1);
        fresh.m_pProcess(&fresh, in.data() + 4800, rest.data() + 4800 - at - 1, frames - 4800);
        EXPECT_EQ(std::vector<float>(out.begin() + at + 1, out.end()), rest);
        EXPECT_TRUE(std::isnan(c.sample) ? std::isnan(out[at]) : out[at] == c.sample);
        float peak = 0.0f;
        for (int i = at + 2400; i < frames; ++i)
        {
            peak = std::max(peak, std::fabs(out[static_cast<size_t>(i)]));
        }
        EXPECT_LT(peak, 1e-3f) << "at least 40 dB cut from 50 ms on";
    }
}

// The band's rounding noise stays 90 dB under its input for every centre from 10 Hz and every
// rate up to 192 kHz (the product's width, -60 dB, a -20 dBFS tone at the centre): its output
// against the same recipe in long double. The lowest float centre (just above 1/128 of the
// rate) is the narrow recipe's worst case.
TEST(TarvioMono, RoundingNoiseStaysFarBelowTheInput)
{
    struct Reference
    {
        long double band, distance, inner = 0.0L, outer = 0.0L;
        long double step(float x, float gain)
        {
            const long double t = (x - outer) * band;
            const long double y = outer + t;
            const long double w = x + t - inner;
            inner += w * distance;
            outer = inner - w;
            return 0.5L * (x + y) + gain * (x - y);
        }
    };
    const float gain = 0.0005f;
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f})
    {
        for (float centre : {10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, rate / 127.0f, 1000.0f, 2000.0f, 5000.0f,
                             10000.0f, 20000.0f})
        {
            SCOPED_TRACE(::testing::Message() << centre << " Hz at " << rate << " Hz");
            const float width = 0.05f * centre;
            TarvioMono band = productBand(centre, rate, width, gain);
            const long double half = std::sin(kPi * centre / rate);
            const long double t = std::tan(kPi * width / rate);
            Reference reference{(1.0L - t) / (1.0L + t), 2.0L * half * half};
            const int frames = static_cast<int>(rate);
            const std::vector<float> in = sine(centre, rate, frames, 0.1);
            const std::vector<float> out = run(band, in);
            double noise = 0.0, input = 0.0;
            for (int i = 0; i < frames; ++i)
            {
                const long double expected = reference.step(in[static_cast<size_t>(i)], gain);
                if (i >= frames / 4)
                {
                    noise += std::pow(static_cast<double>(out[static_cast<size_t>(i)] - expected), 2.0);
                    input += std::pow(static_cast<double>(in[static_cast<size_t>(i)]), 2.0);
                }
            }
            EXPECT_LT(10.0 * std::log10(noise / input), -90.0);
        }
    }
}

#if DSP_DENORMAL_GUARD_MXCSR
// After a tone the envelope decays by 0.993 a sample, which the state flush does not touch: with
// gradual underflow it ends on the smallest subnormal for ever; under the audio thread's
// denormal guard it reaches 0, and the audio of the tone is the same either way.
TEST(TarvioMono, EnvelopeLeavesSubnormalsUnderTheDenormalGuard)
{
    std::vector<float> in = sine(1000.0, 48000.0, 4800, 0.5);
    in.resize(40000, 0.0f);
    TarvioMono plain(1000.0f, 48000.0f, 50.0f);
    const std::vector<float> expected = run(plain, in);
    EXPECT_GT(plain.envelope(), 0.0f);
    EXPECT_LT(plain.envelope(), FLT_MIN);

    TarvioMono guarded(1000.0f, 48000.0f, 50.0f);
    std::vector<float> out;
    {
        DenormalGuard guard;
        run(guarded, in, out);
    }
    EXPECT_EQ(guarded.envelope(), 0.0f);
    for (size_t i = 0; i < 4800; ++i)
    {
        ASSERT_EQ(out[i], expected[i]) << i;
    }
}
#endif
