#include "effect/QDKorrinAlgo.h"
#include "tests/signal_utils/AllocationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace
{
struct Block
{
    Block(int channels, int frames) : data(channels, std::vector<float>(frames)), pointers(channels)
    {
        for (int c = 0; c < channels; ++c)
            pointers[c] = data[c].data();
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

Block noiseBlock(int channels, int frames, unsigned seed)
{
    Block block(channels, frames);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (auto& channel : block.data)
        for (float& sample : channel)
            sample = uniform(random);
    return block;
}

void process(QDKorrinAlgo& algo, Block& in, Block& out, int frames)
{
    algo.process(in.pointers.data(), out.pointers.data(), frames, false);
}

bool bandsSteady(const QDKorrinAlgo& algo)
{
    for (int band = 0; band < 3; ++band)
        if (algo.motion(band).isRunning() && !algo.motion(band).isSteady())
            return false;
    return true;
}

// Feeds noise until every running band has ended its move; then one more block must come out
// as the notches' own recipe gives it, the running bands in series from band 1.
void expectSteadyBlockFromNotchesInSeries(QDKorrinAlgo& algo, int rate)
{
    const int channels = algo.channelCount();
    for (unsigned seed = 100; !bandsSteady(algo); ++seed)
    {
        Block lead = noiseBlock(channels, 4096, seed);
        Block out(channels, 4096);
        process(algo, lead, out, 4096);
    }
    Block in = noiseBlock(channels, 5000, 3);
    Block out(channels, 5000);
    std::vector<std::vector<TarvioMono>> reference(channels);
    for (int c = 0; c < channels; ++c)
        for (int band = 0; band < 3; ++band)
            reference[c].push_back(algo.notch(c, band));
    process(algo, in, out, 5000);

    for (int c = 0; c < channels; ++c)
    {
        // One pass over the whole block per band: chunking must carry every notch's state.
        std::vector<float> expected = in.data[c];
        for (int band = 0; band < 3; ++band)
            if (algo.motion(band).isRunning())
                reference[c][band].m_pProcess(&reference[c][band], expected.data(), expected.data(), 5000);
        EXPECT_EQ(expected, out.data[c]) << rate << " Hz, channel " << c;
    }
}

constexpr double kPi = std::numbers::pi;

// Decay time of a band's resonance at centre hz, in frames.
double decayFrames(int rate, double hz)
{
    return 1.0 / std::tan(kPi * 0.05 * hz / rate);
}

// Amplitude of the hz component of y, by a least-squares fit of sine and cosine; t0 is the
// frame number of y[0].
double amplitudeAt(const std::vector<float>& y, long t0, double hz, int rate)
{
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t i = 0; i < y.size(); ++i)
    {
        const double w = 2.0 * kPi * hz * double(t0 + long(i)) / rate;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }
    const double det = ss * cc - sc * sc;
    return std::hypot((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det);
}

// A source of full-scale or quieter test signals, block by block: a tone, or uniform noise.
class Signal
{
public:
    Signal(double hz, int rate, double amplitude, unsigned seed = 17)
        : m_hz(hz), m_rate(rate), m_amplitude(amplitude), m_random(seed)
    {
    }
    void fill(std::vector<float>& block)
    {
        for (float& sample : block)
        {
            if (m_hz > 0.0)
                sample = float(m_amplitude * std::sin(2.0 * kPi * m_hz * double(m_frame) / m_rate));
            else
                sample = float(m_amplitude * m_uniform(m_random));
            ++m_frame;
        }
    }
    long frame() const { return m_frame; }

private:
    double m_hz;
    int m_rate;
    double m_amplitude;
    long m_frame = 0;
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_uniform{-1.0, 1.0};
};

// Runs frames of the signal through the algorithm's first channel; returns the output's peak
// and, when given, appends the output to keep and the input to keepInput.
float run(QDKorrinAlgo& algo, Signal& signal, long frames, float& inputPeak, std::vector<float>* keep = nullptr,
          std::vector<float>* keepInput = nullptr)
{
    Block in(1, 4096), out(1, 4096);
    float peak = 0.0f;
    for (long done = 0; done < frames;)
    {
        const int n = int(std::min<long>(4096, frames - done));
        in.data[0].resize(size_t(n));
        signal.fill(in.data[0]);
        in.pointers[0] = in.data[0].data();
        process(algo, in, out, n);
        for (int i = 0; i < n; ++i)
        {
            inputPeak = std::max(inputPeak, std::fabs(in.data[0][size_t(i)]));
            peak = std::max(peak, std::fabs(out.data[0][size_t(i)]));
        }
        if (keep)
            keep->insert(keep->end(), out.data[0].begin(), out.data[0].begin() + n);
        if (keepInput)
            keepInput->insert(keepInput->end(), in.data[0].begin(), in.data[0].begin() + n);
        done += n;
    }
    return peak;
}
}  // namespace

TEST(QDKorrinAlgo, PassesAudioUnchangedWhileNoBandIsOn)
{
    for (int rate : {22050, 44100, 48000, 96000})
    {
        QDKorrinAlgo algo(2, rate, 2, 5000);
        algo.resume();
        Block in = noiseBlock(2, 5000, 7);
        Block out(2, 5000);
        process(algo, in, out, 5000);
        EXPECT_EQ(in.data, out.data) << rate;
    }
}

TEST(QDKorrinAlgo, RunsSwitchedOnBandsInSeriesFromBandOne)
{
    struct Case
    {
        bool on[3];
        int channels;
    };
    const Case cases[] = {{{false, false, true}, 1}, {{true, true, false}, 2}, {{true, false, true}, 6},
                          {{true, true, true}, 1},   {{true, true, true}, 3},  {{true, true, true}, 6}};
    const float hz[3] = {200.0f, 1500.0f, 7000.0f};
    const float dB[3] = {-30.0f, -12.0f, -60.0f};
    for (const Case& test : cases)
    {
        QDKorrinAlgo algo(test.channels, 48000, test.channels, 5000);
        algo.resume();
        for (int band = 0; band < 3; ++band)
        {
            algo.setBandFrequency(hz[band], band);
            algo.setBandReduction(dB[band], band);
            algo.setBandOn(test.on[band] ? 1.0f : 0.0f, band);
        }
        expectSteadyBlockFromNotchesInSeries(algo, 48000);
    }
}

TEST(QDKorrinAlgo, BandSettersFollowTheirRules)
{
    QDKorrinAlgo algo(2, 44100, 2, 512);
    algo.setBandFrequency(5.0f, 0);
    EXPECT_FLOAT_EQ(algo.notch(1, 0).frequency(), 10.0f);
    EXPECT_FLOAT_EQ(algo.notch(1, 0).bandwidth(), 0.5f);
    algo.setBandFrequency(1000.0f, 1);
    EXPECT_FLOAT_EQ(algo.notch(0, 1).bandwidth(), 50.0f);

    algo.setBandReduction(0.0f, 2);
    EXPECT_FLOAT_EQ(algo.notch(0, 2).m_fFloorGain, 0.5f);
    algo.setBandReduction(12.0f, 2);  // no boost
    EXPECT_EQ(algo.notch(0, 2).m_fFloorGain, 0.5f);
    algo.setBandReduction(-100.0f, 2);
    EXPECT_FLOAT_EQ(algo.notch(1, 2).m_fFloorGain, 0.0001f);
    algo.setBandReduction(NAN, 2);
    EXPECT_FLOAT_EQ(algo.notch(1, 2).m_fFloorGain, 0.0001f);

    algo.setBandOn(0.49f, 0);
    EXPECT_FALSE(algo.isBandOn(0));
    algo.setBandOn(0.5f, 0);
    EXPECT_TRUE(algo.isBandOn(0));
    algo.setBandOn(NAN, 0);
    EXPECT_TRUE(algo.isBandOn(0));
}

TEST(QDKorrinAlgo, RecoversFromNonFiniteInput)
{
    QDKorrinAlgo algo(1, 44100, 1, 256);
    algo.resume();
    algo.setBandFrequency(1000.0f, 0);
    algo.setBandReduction(-40.0f, 0);
    algo.setBandOn(1.0f, 0);
    Block in = noiseBlock(1, 256, 9);
    Block out(1, 256);
    in.data[0][10] = NAN;
    process(algo, in, out, 256);
    Block clean = noiseBlock(1, 256, 11);
    process(algo, clean, out, 256);
    for (float sample : out.data[0])
        ASSERT_TRUE(std::isfinite(sample));
}

TEST(QDKorrinAlgo, BandSwitchesReadAnyStoredValueAsOnOrOff)
{
    // A chunk can bring any float for a switch: far outside 0..1 it must not overflow the
    // conversion, nor may one band cancel another in the switches' sum.
    struct Case
    {
        float value;
        bool on;
    };
    const Case cases[] = {{0.0f, false}, {0.49f, false}, {0.5f, true},   {1.0f, true},
                          {2.0f, true},  {1e30f, true},  {-2.0f, false}, {-1e30f, false}};
    for (const Case& test : cases)
    {
        QDKorrinAlgo algo(1, 48000, 1, 1024);
        algo.resume();
        algo.setBandOn(1.0f, 1);
        algo.setBandFrequency(1000.0f, 0);
        algo.setBandFrequency(3000.0f, 1);
        algo.setBandOn(test.value, 0);
        EXPECT_EQ(algo.isBandOn(0), test.on) << test.value;

        EXPECT_EQ(algo.motion(0).isRunning(), test.on) << test.value;
        EXPECT_TRUE(algo.motion(1).isRunning()) << test.value;
        expectSteadyBlockFromNotchesInSeries(algo, 48000);
    }
}

TEST(QDKorrinAlgo, BandSettingsOutsideTheFiltersRangeKeepTheOutputBounded)
{
    // A frequency entry reaches 20 kHz, above half of the lower host rates; chunks bring any float.
    struct Case
    {
        int rate;
        float hz;
        float dB;
    };
    const Case cases[] = {{22050, 20000.0f, -60.0f}, {32000, 20000.0f, -60.0f},   {44100, 1e30f, -60.0f},
                          {44100, NAN, NAN},         {44100, INFINITY, INFINITY}, {44100, -INFINITY, -INFINITY},
                          {48000, 24000.0f, 0.0f}};
    for (const Case& test : cases)
    {
        QDKorrinAlgo algo(1, test.rate, 1, 4096);
        algo.resume();
        for (int band = 0; band < 3; ++band)
        {
            algo.setBandFrequency(test.hz, band);
            algo.setBandReduction(test.dB, band);
            algo.setBandOn(1.0f, band);
        }
        Block in = noiseBlock(1, 4096, 13);
        for (int i = 0; i < 4096; i += 2)
            in.data[0][i] = 0.5f;  // a strong component at half the sample rate
        for (int i = 1; i < 4096; i += 2)
            in.data[0][i] = -0.5f + 0.1f * in.data[0][i];
        Block out(1, 4096);
        for (int block = 0; block < 8; ++block)
        {
            process(algo, in, out, 4096);
            for (float sample : out.data[0])
                ASSERT_TRUE(std::isfinite(sample) && std::fabs(sample) < 10.0f)
                    << test.rate << " Hz, band at " << test.hz << ": " << sample;
        }
    }
}

// A band set to any depth down to -60 dB cuts a quiet tone at its centre by that depth, from
// 20 Hz to 0.45 of the rate within 1 dB (10 Hz within 3 dB); at 1 kHz and above within 0.1 dB.
TEST(QDKorrinAlgo, BandsReachTheirSetDepth)
{
    struct Case
    {
        int rate;
        float hz;
        float dB;
        double toleranceDb;
    };
    std::vector<Case> cases;
    for (int rate : {44100, 48000, 96000, 192000})
    {
        for (float hz : {20.0f, 30.0f, 50.0f, 100.0f, 300.0f})
            cases.push_back({rate, hz, -60.0f, 1.0});
        for (float hz : {1000.0f, 5000.0f, 0.45f * float(rate)})
            cases.push_back({rate, hz, -60.0f, 0.1});
        cases.push_back({rate, 50.0f, -30.0f, 0.1});
        cases.push_back({rate, 10.0f, -60.0f, 3.0});
    }
    for (const Case& test : cases)
    {
        QDKorrinAlgo algo(1, test.rate, 1, 4096);
        algo.resume();
        algo.setBandFrequency(test.hz, 0);
        algo.setBandReduction(test.dB, 0);
        algo.setBandOn(1.0f, 0);
        const double amplitude = 0.1;  // quiet: the band stays at its full depth
        const double tau = decayFrames(test.rate, test.hz);
        Signal tone(test.hz, test.rate, amplitude);
        float inputPeak = 0.0f;
        run(algo, tone, long(algo.notch(0, 0).settleFrames() + algo.motion(0).fadeFrames() + 16.0 * tau), inputPeak);
        ASSERT_TRUE(algo.motion(0).isSteady());
        std::vector<float> tail;
        const long start = tone.frame();
        const long window = long(std::max(8.0 * test.rate / test.hz, 0.2 * test.rate));
        run(algo, tone, window, inputPeak, &tail);
        const double measured = 20.0 * std::log10(amplitudeAt(tail, start, test.hz, test.rate) / amplitude);
        EXPECT_NEAR(measured, test.dB, test.toleranceDb) << test.rate << " Hz, band at " << test.hz;
    }
}

// Settings given before any audio are taken at once: no old setting can ring, so the band cuts
// from the start instead of after a move; once audio has run, a change moves again.
TEST(QDKorrinAlgo, SettingsBeforeTheFirstBlockTakeEffectAtOnce)
{
    const int rate = 48000;
    const float hz = 50.0f;
    QDKorrinAlgo algo(1, rate, 1, 4096);
    algo.resume();
    algo.setBandFrequency(hz, 0);
    algo.setBandReduction(-60.0f, 0);
    algo.setBandOn(1.0f, 0);
    ASSERT_TRUE(algo.motion(0).isSteady()) << "no move before audio";

    // From rest the cut builds up with the resonance's decay time; a move would pass the tone
    // through for its whole settle (four decay times) first.
    const double amplitude = 0.1;
    const long tau = long(decayFrames(rate, hz));
    Signal tone(hz, rate, amplitude);
    float inputPeak = 0.0f;
    run(algo, tone, tau, inputPeak);
    std::vector<float> early;
    const long start = tone.frame();
    run(algo, tone, 2 * tau, inputPeak, &early);
    ASSERT_LT(3 * tau, long(algo.notch(0, 0).settleFrames()));
    EXPECT_LT(20.0 * std::log10(amplitudeAt(early, start, hz, rate) / amplitude), -10.0);

    algo.setBandFrequency(2.0f * hz, 0);
    EXPECT_FALSE(algo.motion(0).isSteady()) << "a change while audio plays moves";
}

// The frames a band needs after a change before it runs its plain recipe on settled states.
long settledFrames(int rate, float hz)
{
    QDKorrinAlgo algo(1, rate, 1, 64);
    algo.setBandFrequency(hz, 0);
    return long(algo.notch(0, 0).settleFrames() + algo.motion(0).fadeFrames() + 6.0 * decayFrames(rate, hz));
}

// Peak of what a band settled at hz (0: off) gives for the window of input.
float steadyPeak(int rate, float hz, const std::vector<float>& window)
{
    float peak = 0.0f;
    for (float x : window)
        peak = std::max(peak, std::fabs(x));
    if (hz <= 0.0f)
        return peak;
    QDKorrinAlgo algo(1, rate, 1, 4096);
    algo.resume();
    algo.setBandReduction(-60.0f, 0);
    algo.setBandFrequency(hz, 0);
    algo.setBandOn(1.0f, 0);
    Signal lead(0.0, rate, 1.0, 99);
    float leadPeak = 0.0f;
    run(algo, lead, settledFrames(rate, hz), leadPeak);
    Block in(1, int(window.size())), out(1, int(window.size()));
    in.data[0] = window;
    in.pointers[0] = in.data[0].data();
    process(algo, in, out, int(window.size()));
    peak = 0.0f;
    for (float y : out.data[0])
        peak = std::max(peak, std::fabs(y));
    return peak;
}

// A band that moves while full-scale audio plays (centre, width with it, switch) never lifts the
// output's peak more than 1 dB over the input's, nor over what the band gives settled at either
// end of the move (removing a wide band from noise alone raises its peaks), and ends its move on
// the plain recipe. Until the new setting has settled, a tone at the old centre stays cut as the
// settled band cut it (rows whose settle is long enough to measure it).
TEST(QDKorrinAlgo, MovingABandNeverBoosts)
{
    struct Case
    {
        int rate;
        float fromHz, toHz;  // 0: band off
        double toneHz;       // 0: noise
    };
    std::vector<Case> cases;
    const float moves[][2] = {{10.0f, 1000.0f},  {10.0f, 5000.0f},  {1000.0f, 20000.0f},
                              {1000.0f, 200.0f}, {20000.0f, 10.0f}, {50.0f, 52.0f},
                              {0.0f, 1000.0f},   {1000.0f, 0.0f},   {0.0f, 10.0f}};
    for (int rate : {44100, 48000, 96000, 192000})
        for (const auto& move : moves)
            for (double tone : {0.0, double(std::max(move[0], 10.0f)), 1.03 * double(std::max(move[1], 10.0f))})
                cases.push_back({rate, move[0], move[1], tone});
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::Message() << test.rate << " Hz: " << test.fromHz << " to " << test.toHz << " Hz, "
                                          << (test.toneHz > 0.0 ? "tone" : "noise") << " " << test.toneHz);
        QDKorrinAlgo algo(1, test.rate, 1, 4096);
        algo.resume();
        algo.setBandReduction(-60.0f, 0);
        algo.setBandFrequency(std::max(test.fromHz, 10.0f), 0);
        algo.setBandOn(test.fromHz > 0.0f ? 1.0f : 0.0f, 0);
        Signal signal(test.toneHz, test.rate, 1.0);
        float inputPeak = 0.0f;
        const auto settled = [&](float hz) { return settledFrames(test.rate, std::max(hz, 10.0f)); };
        std::vector<float> lead;
        run(algo, signal, test.fromHz > 0.0f ? settled(test.fromHz) : 4096, inputPeak, &lead);
        const long stepFrame = signal.frame();
        TarvioMono held = algo.notch(0, 0);
        if (test.toHz > 0.0f)
        {
            algo.setBandFrequency(test.toHz, 0);
            algo.setBandOn(1.0f, 0);
        }
        else
        {
            algo.setBandOn(0.0f, 0);
        }
        std::vector<float> window, moving;
        const float peak =
            run(algo, signal, settled(test.toHz) + algo.motion(0).fadeFrames(), inputPeak, &moving, &window);
        const float bound =
            std::max({inputPeak, steadyPeak(test.rate, test.fromHz, window), steadyPeak(test.rate, test.toHz, window)});
        EXPECT_LE(20.0 * std::log10(peak / bound), 1.0);

        if (test.fromHz > 0.0f && test.toHz > 0.0f)
        {
            // Until the new setting has settled, the old one goes on cutting as it did.
            const long settle = TarvioMono(test.toHz, float(test.rate), 0.05f * test.toHz).settleFrames();
            std::vector<float> expected(window.begin(), window.begin() + settle);
            held.m_pProcess(&held, expected.data(), expected.data(), int(settle));
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), moving.begin()));
            if (test.toneHz == double(test.fromHz) && double(settle) >= 8.0 * test.rate / test.toneHz)
            {
                const long tail = long(6.0 * decayFrames(test.rate, test.fromHz));  // settled part of the lead
                const std::vector<float> before(lead.end() - tail, lead.end());
                const std::vector<float> during(moving.begin(), moving.begin() + settle);
                const double levelBefore = amplitudeAt(before, stepFrame - tail, test.toneHz, test.rate);
                const double levelDuring = amplitudeAt(during, stepFrame, test.toneHz, test.rate);
                EXPECT_LE(20.0 * std::log10(levelDuring / levelBefore), 1.0)
                    << "tone at the old centre " << 20.0 * std::log10(levelBefore) << " dB settled, "
                    << 20.0 * std::log10(levelDuring) << " dB during the move";
            }
        }
        EXPECT_EQ(algo.motion(0).isRunning(), test.toHz > 0.0f);
        EXPECT_TRUE(!algo.motion(0).isRunning() || algo.motion(0).isSteady());
    }
}

// A quiet tone's level after a band settled at hz has cut it.
double settledToneLevel(int rate, float hz, double toneHz, double amplitude)
{
    QDKorrinAlgo algo(1, rate, 1, 4096);
    algo.resume();
    algo.setBandReduction(-60.0f, 0);
    algo.setBandFrequency(hz, 0);
    algo.setBandOn(1.0f, 0);
    Signal tone(toneHz, rate, amplitude);
    float inputPeak = 0.0f;
    run(algo, tone, settledFrames(rate, hz), inputPeak);
    std::vector<float> tail;
    const long start = tone.frame();
    run(algo, tone, long(8.0 * rate / toneHz), inputPeak, &tail);
    return amplitudeAt(tail, start, toneHz, rate);
}

// A band moved on and on in small steps (an automation ramp, the editor's band picking on every
// mouse move) keeps a settled notch cutting: a quiet tone that every setting on the path cuts
// stays cut, in every window of the movement and after it, about as deep as the band settled at
// the path's ends cuts it, and the output never rises over the input.
TEST(QDKorrinAlgo, ABandMovedInSmallStepsKeepsCutting)
{
    struct Case
    {
        int rate;
        float toneHz;
        float spanHz;  // the path runs from toneHz - span to toneHz + span
        int steps;     // one per block of kStepFrames
        bool jitter;   // to and fro between the ends instead of a sweep
    };
    constexpr int kStepFrames = 512;
    const Case cases[] = {{48000, 50.0f, 0.1f, 100, false},   {48000, 50.0f, 0.05f, 200, true},
                          {44100, 1000.0f, 2.0f, 100, false}, {192000, 1000.0f, 2.0f, 400, true},
                          {48000, 50.0f, 0.01f, 200, true},   {96000, 10.0f, 0.02f, 100, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::Message() << test.rate << " Hz: " << test.steps << (test.jitter ? " jitters" : " steps")
                                          << " around " << test.toneHz << " Hz");
        const float low = test.toneHz - test.spanHz, high = test.toneHz + test.spanHz;
        const double amplitude = 0.1;
        const double ends = std::max(settledToneLevel(test.rate, low, test.toneHz, amplitude),
                                     settledToneLevel(test.rate, high, test.toneHz, amplitude));

        QDKorrinAlgo algo(1, test.rate, 1, 4096);
        algo.resume();
        algo.setBandReduction(-60.0f, 0);
        algo.setBandFrequency(low, 0);
        algo.setBandOn(1.0f, 0);
        Signal tone(test.toneHz, test.rate, amplitude);
        float inputPeak = 0.0f;
        run(algo, tone, settledFrames(test.rate, low), inputPeak);
        const long start = tone.frame();
        std::vector<float> moving;
        float peak = 0.0f;
        for (int k = 1; k <= test.steps; ++k)
        {
            const float target = test.jitter ? (k % 2 ? high : low) : low + (high - low) * float(k) / float(test.steps);
            algo.setBandFrequency(target, 0);
            peak = std::max(peak, run(algo, tone, kStepFrames, inputPeak, &moving));
        }
        const float last = test.jitter && test.steps % 2 == 0 ? low : high;
        peak = std::max(peak, run(algo, tone, 2 * settledFrames(test.rate, last), inputPeak, &moving));
        EXPECT_LE(20.0 * std::log10(peak / inputPeak), 1.0);
        EXPECT_TRUE(algo.motion(0).isSteady());
        EXPECT_EQ(algo.notch(0, 0).frequency(), last);

        const size_t window = size_t(std::max(8.0 * test.rate / test.toneHz, 0.05 * test.rate));
        double worst = 0.0;
        for (size_t at = 0; at + window <= moving.size(); at += window)
        {
            const std::vector<float> part(moving.begin() + long(at), moving.begin() + long(at + window));
            worst = std::max(worst, amplitudeAt(part, start + long(at), test.toneHz, test.rate));
        }
        EXPECT_LE(20.0 * std::log10(worst / ends), 1.0)
            << "settled at the path's ends " << 20.0 * std::log10(ends / amplitude) << " dB, worst window "
            << 20.0 * std::log10(worst / amplitude) << " dB";
    }
}

// Settings that arrive while a band moves: back to the held setting ends the move at once (that
// setting never stopped its recipe); a switch-off fades the held setting out; anything else is
// taken when the move ends, and the band ends on the latest setting.
TEST(QDKorrinAlgo, SettingsArrivingDuringAMoveAreTakenInTurn)
{
    struct Case
    {
        bool startOn;
        float nextHz;  // set 1000 frames into the move; 0: switch off
        bool steadyAtOnce;
    };
    const Case cases[] = {{true, 1000.0f, true},
                          {true, 3000.0f, false},
                          {false, 3000.0f, false},
                          {true, 0.0f, false},
                          {false, 0.0f, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::Message() << (test.startOn ? "on" : "off") << ", then " << test.nextHz << " Hz");
        QDKorrinAlgo algo(2, 48000, 2, 1000);
        algo.resume();
        algo.setBandFrequency(1000.0f, 0);
        algo.setBandOn(test.startOn ? 1.0f : 0.0f, 0);
        Block in = noiseBlock(2, 1000, 41);
        Block out(2, 1000);
        for (int block = 0; block < 10; ++block)
            process(algo, in, out, 1000);
        algo.setBandFrequency(200.0f, 0);
        algo.setBandOn(1.0f, 0);
        process(algo, in, out, 1000);
        ASSERT_FALSE(algo.motion(0).isSteady());
        if (test.nextHz > 0.0f)
            algo.setBandFrequency(test.nextHz, 0);
        else
            algo.setBandOn(0.0f, 0);
        EXPECT_EQ(algo.motion(0).isSteady(), test.steadyAtOnce);
        expectSteadyBlockFromNotchesInSeries(algo, 48000);
        EXPECT_EQ(algo.motion(0).isRunning(), test.nextHz > 0.0f);
        if (test.nextHz > 0.0f)
        {
            EXPECT_EQ(algo.notch(0, 0).frequency(), test.nextHz);
        }
    }
}

// At rates below 40 kHz the frequency entry reaches past half the rate: such a band passes the
// audio through, and cuts again once moved below.
TEST(QDKorrinAlgo, BandAtOrAboveHalfTheRatePassesItsInput)
{
    for (auto [rate, hz] : {std::pair{22050, 15000.0f}, std::pair{22050, 11025.0f}, std::pair{32000, 20000.0f}})
    {
        QDKorrinAlgo algo(2, rate, 2, 4096);
        algo.resume();
        algo.setBandFrequency(hz, 1);
        algo.setBandReduction(-60.0f, 1);
        algo.setBandOn(1.0f, 1);
        Block in = noiseBlock(2, 4096, 21);
        Block out(2, 4096);
        process(algo, in, out, 4096);
        EXPECT_EQ(in.data, out.data) << rate << " Hz, band at " << hz;
        algo.setBandFrequency(0.3f * float(rate), 1);
        expectSteadyBlockFromNotchesInSeries(algo, rate);
        EXPECT_TRUE(algo.motion(1).isSteady());
    }
}

// The audio thread never allocates: not while the bands run steady on every path, nor while
// they move, switch or rest.
TEST(QDKorrinAlgo, FilteringMakesNoHeapCall)
{
    for (int channels : {1, 3, 6})
    {
        QDKorrinAlgo algo(channels, 48000, channels, 512);
        algo.resume();
        for (int band = 0; band < 3; ++band)
        {
            algo.setBandFrequency(300.0f * float(band + 1), band);
            algo.setBandOn(1.0f, band);
        }
        Block in = noiseBlock(channels, 512, 31);
        Block out(channels, 512);
        bool allocated = false;
        {
            probe::ScopedAllocationFailure anyAllocation(0);
            try
            {
                for (int block = 0; block < 400; ++block)
                {
                    if (block == 150)
                        algo.setBandFrequency(2000.0f, 1);
                    if (block == 250)
                        algo.setBandOn(0.0f, 2);
                    process(algo, in, out, 512);
                }
            }
            catch (const std::bad_alloc&)
            {
                allocated = true;
            }
        }
        EXPECT_FALSE(allocated) << channels << " channels";
        EXPECT_TRUE(bandsSteady(algo));
    }
}
