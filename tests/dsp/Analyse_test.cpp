/*
 * Tests the spectrum analyser by feeding it audio, or ready-made spectra, and reading back its
 * rows of power values. In the full band a block of 2048 samples yields two frames 1024 samples
 * apart, and many expected counts follow from that. Expected values come from a direct transform,
 * from hand-worked window figures, or from a second analyser fed in another way. Taking the
 * history sets the frame count back to 0, so counts and the overflow flag have to be checked
 * before the rows are taken.
 */
#include "dsp/Analyse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr int kHop = kAnalysisFftSize / 2;

std::unique_ptr<Analyse> productAnalyser(int sampleRate = kAnalysisSampleRate)
{
    return std::make_unique<Analyse>(OverlapMode::kWindowedOverlapSave, 1, kAnalysisFftSize, OverlapWindow::kBlackman,
                                     -1, -1, sampleRate);
}

// Passes the same pointer as input and output, so the analyser works in place on samples. Tests
// that need the signal again keep their own copy.
void feed(Analyse& analyser, std::vector<float>& samples, int offset, int count)
{
    float* channel[1] = {samples.data() + offset};
    analyser.process(channel, channel, count, 0);
}

// Takes the samples by value: the in-place processing touches the copy and the caller's vector can
// feed a second analyser.
void feedAll(Analyse& analyser, std::vector<float> samples)
{
    feed(analyser, samples, 0, int(samples.size()));
}

// The phase is 0 at the first sample. A frequency of b / kAnalysisFftSize cycles per sample falls
// exactly on bin b.
std::vector<float> sine(int frames, double cyclesPerSample, double amplitude)
{
    std::vector<float> x(size_t(frames), 0.0f);
    for (int t = 0; t < frames; ++t)
        x[size_t(t)] = float(amplitude * std::sin(kTwoPi * cyclesPerSample * t));
    return x;
}

std::vector<std::vector<float>> rows(Analyse& analyser)
{
    // Has to be read before takeHistory, which resets the count to 0.
    const int frames = analyser.m_nFrames;
    SpectrumHistory history = analyser.takeHistory();
    std::vector<std::vector<float>> out;
    // Copies the rows out, because takeHistory hands back the same table every time and later
    // frames overwrite it.
    for (int r = 0; r < frames; ++r)
        out.emplace_back(history[r], history[r] + analyser.m_nBins);
    return out;
}

// Power row of one frame (Blackman with 1/N, one-sided), computed directly in double.
std::vector<double> referencePower(const std::vector<float>& frame)
{
    const int n = int(frame.size());
    std::vector<double> power(size_t(n / 2 + 1));
    std::vector<std::complex<double>> roots(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t)
        roots[size_t(t)] = std::polar(1.0, -kTwoPi * t / n);
    for (int k = 0; k <= n / 2; ++k)
    {
        std::complex<double> sum = 0;
        for (int t = 0; t < n; ++t)
        {
            const double w = (0.42 - 0.5 * std::cos(kTwoPi * t / n) + 0.08 * std::cos(2 * kTwoPi * t / n)) / n;
            // The root depends on k x t modulo n only, so one table of n roots serves every bin:
            // with n = 2048, k = 3 and t = 1000 the index is 3000 - 2048 = 952.
            sum += double(frame[size_t(t)]) * w * roots[size_t((long(k) * t) % n)];
        }
        // Bins strictly between 0 and n / 2 have a mirror image of equal power, which the factor 2
        // adds. The two end bins have none.
        power[size_t(k)] = std::norm(sum) * ((k == 0 || k == n / 2) ? 1.0 : 2.0);
    }
    return power;
}

// Pins the defaults that other tests build on; the factor 11, for example, enters the expected bin
// of the low tone.
TEST(Analyse, ProductConfiguration)
{
    auto analyser = productAnalyser();
    EXPECT_EQ(analyser->m_nBins, kSpectrumBins);
    EXPECT_EQ(analyser->getLatency(), 2561);
    EXPECT_EQ(analyser->historySize(), kSpectrumHistorySize);
    EXPECT_EQ(analyser->decimation(), 11);
    EXPECT_STREQ(analyser->name(), "OlsWindowMono");
}

TEST(Analyse, EachBlockGivesThePreviousHopFrameThenItsOwn)
{
    auto analyser = productAnalyser();
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(2048);
    for (float& v : x)
        v = dist(rng);
    std::vector<float> input = x;

    // One sample short of a block must give no frame; the next single sample completes the block
    // and brings both frames at once.
    feed(*analyser, input, 0, 2047);
    EXPECT_EQ(analyser->m_nFrames, 0);
    feed(*analyser, input, 2047, 1);
    ASSERT_EQ(analyser->m_nFrames, 2);
    EXPECT_EQ(input, x) << "the audio passes unchanged";

    // The first frame straddles the start of the stream: 1024 zeros for the hop before it, then
    // the first 1024 samples. The second frame is the block itself.
    std::vector<float> first(2048, 0.0f);
    std::copy(x.begin(), x.begin() + kHop, first.begin() + kHop);
    const auto got = rows(*analyser);
    const std::vector<double> expected[2] = {referencePower(first), referencePower(x)};
    for (int f = 0; f < 2; ++f)
    {
        double peak = 0.0;
        for (double p : expected[f])
            peak = std::max(peak, p);
        // The tolerance scales with the frame's largest bin, since single-precision rounding error
        // follows the strongest content and not the bin being compared.
        for (int k = 0; k < kSpectrumBins; ++k)
            ASSERT_NEAR(got[size_t(f)][size_t(k)], expected[f][size_t(k)], 1e-4 * peak)
                << "frame " << f << " bin " << k;
    }
}

// 6144 samples are three blocks, hence six frames. The split ends one call inside a block (1000),
// includes an empty call, and lets the 3000 and 2144 sample calls each run across a block
// boundary. The rows must match exactly, without a tolerance.
TEST(Analyse, CallSplitDoesNotChangeTheFrames)
{
    const std::vector<float> x = sine(6144, 0.0123, 0.7);
    auto whole = productAnalyser();
    auto pieces = productAnalyser();
    feedAll(*whole, x);
    std::vector<float> copy = x;
    int pos = 0;
    for (int count : {1000, 0, 3000, 2144})
    {
        feed(*pieces, copy, pos, count);
        pos += count;
    }
    EXPECT_EQ(whole->m_nFrames, 6);
    EXPECT_EQ(rows(*whole), rows(*pieces));
}

TEST(Analyse, ClearBuffersForgetsTheCollectedSignal)
{
    const std::vector<float> x = sine(2048, 0.031, 0.8);
    auto fresh = productAnalyser();
    feedAll(*fresh, x);
    auto used = productAnalyser();
    // 3000 samples are one whole block plus 952 samples of the next, so both the partial block and
    // the earlier rows have to go before x is fed again.
    feedAll(*used, sine(3000, 0.2, 1.0));  // leaves a partial block and a previous hop
    used->clearBuffers();
    used->clearHistory();
    feedAll(*used, x);
    EXPECT_EQ(rows(*used), rows(*fresh));
}

TEST(Analyse, PowerLevelsMatchAnalyticValues)
{
    const double a = 0.5;
    {
        auto analyser = productAnalyser();
        // Four blocks give eight frames, with the tone exactly on bin 100 so that its energy stays
        // within two bins on either side.
        feedAll(*analyser, sine(8192, 100.0 / kAnalysisFftSize, a));
        const auto got = rows(*analyser);
        ASSERT_EQ(got.size(), 8u);
        // Frames from the second on lie wholly inside the signal. The Blackman window puts
        // 0.21 A, 0.125 A and 0.02 A of amplitude into the bin and its neighbours.
        const struct
        {
            int offset;
            double power;
        } bins[] = {{0, 2 * 0.21 * 0.21}, {1, 2 * 0.125 * 0.125}, {2, 2 * 0.02 * 0.02}, {3, 0.0}, {50, 0.0}};
        // Frame 0 is left out because its first half is the silence before the stream. For offset
        // 0 the expected power is 2 x 0.21 x 0.21 x 0.25 = 0.02205, and both sides then test the
        // same bin 100.
        for (size_t f = 1; f < got.size(); ++f)
            for (const auto& b : bins)
                for (int side : {-1, 1})
                    EXPECT_NEAR(got[f][size_t(100 + side * b.offset)], b.power * a * a, 2e-6)
                        << "frame " << f << " bin " << 100 + side * b.offset;
    }
    {
        auto analyser = productAnalyser();
        feedAll(*analyser, std::vector<float>(4096, -2.0f));
        const auto got = rows(*analyser);
        for (size_t f = 1; f < got.size(); ++f)
        {
            // A constant of -2 leaves the window mean 0.42 times 2 in bin 0, and 0.84 squared is
            // 0.1764 x 4 = 0.7056, not doubled. Bin 5 lies outside the two-bin reach of the window
            // and stays at 0.
            EXPECT_NEAR(got[f][0], 0.1764 * 4.0, 1e-5);
            EXPECT_NEAR(got[f][5], 0.0, 1e-9);
        }
    }
    {
        // White noise of variance s2: each one-sided bin holds 2 s2 sum(w^2) on average, with
        // sum(w^2) = (0.42^2 + 0.5^2/2 + 0.08^2/2) / N.
        const double s2 = 0.25;
        auto analyser = productAnalyser();
        std::mt19937 rng(7);
        std::normal_distribution<float> dist(0.0f, float(std::sqrt(s2)));
        std::vector<float> x(2048 * 20);
        for (float& v : x)
            v = dist(rng);
        feedAll(*analyser, x);
        const auto got = rows(*analyser);
        ASSERT_EQ(got.size(), 40u);
        double mean = 0.0;
        int count = 0;
        for (size_t f = 1; f < got.size(); ++f)
            for (int k = 1; k < kSpectrumBins - 1; ++k, ++count)
                mean += got[f][size_t(k)];
        mean /= count;
        const double expected = 2.0 * s2 * (0.42 * 0.42 + 0.125 + 0.0032) / kAnalysisFftSize;
        // Single noise bins scatter widely; the mean over 39 frames is steady enough for a 3 %
        // limit, and the fixed seed makes the result repeatable.
        EXPECT_NEAR(mean, expected, 0.03 * expected);
    }
    {
        auto analyser = productAnalyser();
        feedAll(*analyser, std::vector<float>(4096, 0.0f));
        // Silence must come out as exact zeros, with no small offset added to the power.
        for (const auto& row : rows(*analyser))
            for (float p : row)
                ASSERT_EQ(p, 0.0f);
    }
}

// Spectrum arrays whose bin 0 carries a frame number, so rows can be told apart.
struct NumberedSpectrum
{
    explicit NumberedSpectrum(int bins) : re(size_t(bins), 0.0f), im(size_t(bins), 0.0f) {}
    void add(Analyse& analyser, float number)
    {
        // The imaginary part stays 0 and bin 0 is not doubled, so the stored value is the number
        // squared: frame 3 reads 9.
        re[0] = number;
        float* r[1] = {re.data()};
        float* i[1] = {im.data()};
        analyser.addPowerSpectrum(r, i);
    }
    std::vector<float> re, im;
};

// Forty frames fill the table without an overflow. The 41st goes to row 0, sets the count to 1 and
// raises the flag, while rows 1 to 39 still hold the squares of 2 to 40. Taking the history resets
// count and flag but not the values.
TEST(Analyse, HistoryOverflowRestartsAtRowZero)
{
    auto analyser = productAnalyser();
    NumberedSpectrum spectrum(analyser->m_nBins);
    for (int f = 1; f <= 40; ++f)
        spectrum.add(*analyser, float(f));
    EXPECT_EQ(analyser->m_nFrames, 40);
    EXPECT_FALSE(analyser->overflowed());

    spectrum.add(*analyser, 41.0f);
    EXPECT_EQ(analyser->m_nFrames, 1);
    EXPECT_TRUE(analyser->overflowed());
    SpectrumHistory history = analyser->takeHistory();
    EXPECT_EQ(history[0][0], 41.0f * 41.0f);
    for (int r = 1; r < 40; ++r)
        EXPECT_EQ(history[r][0], float((r + 1) * (r + 1))) << "row " << r;
    EXPECT_EQ(analyser->m_nFrames, 0);
    EXPECT_FALSE(analyser->overflowed());
    EXPECT_EQ(analyser->takeHistory(), history) << "the same table every time";
    EXPECT_EQ(history[0][0], 41.0f * 41.0f) << "taking leaves the values";
}

TEST(Analyse, CopyHistoryMarksAnOverflowWithOnes)
{
    auto analyser = productAnalyser();
    NumberedSpectrum spectrum(analyser->m_nBins);
    // Filled with -1, which no power can be, so an element that was not copied would show.
    std::vector<std::vector<float>> copies(40, std::vector<float>(size_t(analyser->m_nBins), -1.0f));
    std::vector<float*> table;
    for (auto& row : copies)
        table.push_back(row.data());

    for (int f = 1; f <= 3; ++f)
        spectrum.add(*analyser, float(f));
    int count = -1;
    EXPECT_EQ(analyser->copyHistory(table.data(), &count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(copies[2][0], 9.0f);

    // The count ends at 1 only if the copy above emptied the history: going on from 3 rows, 41
    // more frames would end at 4.
    for (int f = 1; f <= 41; ++f)
        spectrum.add(*analyser, float(f));
    EXPECT_EQ(analyser->copyHistory(table.data(), &count), 1);
    EXPECT_EQ(count, 1);
    // After an overflow the one reported row is all ones instead of the stored 41 x 41 in bin 0,
    // which is how a reader of the copy can tell.
    for (float v : copies[0])
        ASSERT_EQ(v, 1.0f);
    EXPECT_EQ(analyser->m_nFrames, 0);
    EXPECT_FALSE(analyser->overflowed());
}

TEST(Analyse, LowBandHistoryHoldsTenRows)
{
    auto analyser = productAnalyser();
    NumberedSpectrum spectrum(analyser->m_nBins);
    for (int f = 1; f <= 12; ++f)
        spectrum.add(*analyser, float(f));
    analyser->setMode(0);
    EXPECT_EQ(analyser->historySize(), 10);
    EXPECT_EQ(analyser->m_nFrames, 12) << "switching keeps the count";
    // In this mode clearing reaches the ten rows in use; rows 10 and 11 keep 11 x 11 and 12 x 12
    // from the full band.
    analyser->clearHistory();
    SpectrumHistory history = analyser->takeHistory();
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(history[r][0], 0.0f) << r;
    EXPECT_EQ(history[10][0], 121.0f);
    EXPECT_EQ(history[11][0], 144.0f);
    // The count is 0 again after takeHistory, so ten frames fill the table and the eleventh wraps
    // to row 0.
    for (int f = 1; f <= 11; ++f)
        spectrum.add(*analyser, float(f));
    EXPECT_EQ(analyser->m_nFrames, 1);
    EXPECT_TRUE(analyser->overflowed());
}

// A real part of 1 gives power 2 in inner bins and 1 in the end bins. On the low band each row is
// the mean of the new power and the previous average, which starts from 0 and not from the
// full-band row: bin 5 goes (0 + 2) / 2 = 1, then (1 + 2) / 2 = 1.5.
TEST(Analyse, AveragedSpectrumOnTheLowBand)
{
    auto analyser = productAnalyser();
    std::vector<float> re(size_t(analyser->m_nBins), 1.0f), im(size_t(analyser->m_nBins), 0.0f);
    float* r[1] = {re.data()};
    float* i[1] = {im.data()};
    analyser->addPowerSpectrumAveraged(r, i);  // full band: the plain power
    analyser->setMode(0);
    analyser->addPowerSpectrumAveraged(r, i);
    analyser->addPowerSpectrumAveraged(r, i);
    SpectrumHistory history = analyser->takeHistory();
    EXPECT_EQ(history[0][5], 2.0f);
    EXPECT_EQ(history[1][0], 0.5f);
    EXPECT_EQ(history[1][5], 1.0f);
    EXPECT_EQ(history[2][5], 1.5f);
    EXPECT_EQ(history[2][kSpectrumBins - 1], 0.75f);
}

TEST(Analyse, SwitchingPathsMidBlockDropsThePartialBlock)
{
    auto analyser = productAnalyser();
    std::vector<float> x = sine(20000, 0.01, 0.5);
    feed(*analyser, x, 0, 1500);  // more than the low band's block of 1024
    analyser->setMode(0);
    feed(*analyser, x, 1500, 100);
    analyser->setMode(1);
    // Had the first 1500 samples been kept, 548 more would have completed a block. No frame after
    // 2047 shows that collecting began anew at the switch.
    feed(*analyser, x, 1600, 2047);
    EXPECT_EQ(analyser->m_nFrames, 0);
    feed(*analyser, x, 3647, 1);
    EXPECT_EQ(analyser->m_nFrames, 2);
}

TEST(Analyse, DecimationGridRunsOnAcrossCalls)
{
    auto analyser = productAnalyser();
    std::vector<float> in(1024), out(1024, 0.0f);
    for (int j = 0; j < 1024; ++j)
        in[size_t(j)] = float(j);
    int kept = 0;
    // Every 11th sample is kept from index 0 on: 0, 11, up to 93 x 11 = 1023, which makes 94.
    EXPECT_EQ(analyser->decimate(in.data(), out.data(), 1024, &kept), 94);
    EXPECT_EQ(kept, 94);
    EXPECT_EQ(out[93], 1023.0f);
    // The next grid point after 1023 is 1034, index 10 of this second call. Indices 10, 21, up to
    // 1022 make 93 values.
    EXPECT_EQ(analyser->decimate(in.data(), in.data(), 1024, &kept), 93);  // in place
    EXPECT_EQ(in[0], 10.0f);
    EXPECT_EQ(in[1], 21.0f);
}

// The factor grows with the rate but is 48 for both 192000 and 384000. The low-band latency is two
// transform lengths times the factor, so 4096 x 11 = 45056 at 40000.
TEST(Analyse, RateClassesAndLowBandLatency)
{
    const struct
    {
        int rate;
        int factor;
    } cases[] = {{8000, 3}, {40000, 11}, {48000, 12}, {96000, 24}, {192000, 48}, {384000, 48}};
    for (const auto& c : cases)
    {
        auto analyser = productAnalyser(c.rate);
        EXPECT_EQ(analyser->decimation(), c.factor) << c.rate;
        analyser->setMode(0);
        EXPECT_EQ(analyser->getLatency(), 2 * kAnalysisFftSize * c.factor) << c.rate;
    }
}

TEST(Analyse, LowBandPathFindsALowTone)
{
    // 500 Hz at 40 kHz, decimated by 11: bin 500 / (40000 / 11) * 2048 = 281.6.
    auto analyser = productAnalyser();
    analyser->setMode(0);
    analyser->connectOlaLow();
    feedAll(*analyser, sine(100000, 500.0 / 40000.0, 0.5));
    // Row 1 is read below, so the test stops here unless two rows were written.
    ASSERT_GE(analyser->m_nFrames, 2);
    SpectrumHistory history = analyser->takeHistory();
    const float* row = history[1];
    const int peak = int(std::max_element(row, row + kSpectrumBins) - row);
    // The tone lies between bins 281 and 282, and the margin of 1 admits either as the peak.
    EXPECT_NEAR(peak, 281.6, 1.0);
}
}  // namespace

// With deferred steps a full block waits for two calls by the owner: transformPending computes its
// rows, publishPending adds them to the history. The frame count moves at the second call only.
TEST(Analyse, DeferredStepsGiveTheSameRowsWhenTheOwnerRunsThem)
{
    const std::vector<float> x = sine(3 * 2048, 0.017, 0.6);
    auto immediate = productAnalyser();
    feedAll(*immediate, x);

    // The owner runs the steps of the first block; the later two complete while waiting.
    auto deferred = productAnalyser();
    deferred->setDeferredSteps(true);
    std::vector<float> copy = x;
    feed(*deferred, copy, 0, 2048);
    EXPECT_TRUE(deferred->transformWaiting());
    EXPECT_EQ(deferred->m_nFrames, 0);
    deferred->transformPending();
    EXPECT_FALSE(deferred->transformWaiting());
    EXPECT_TRUE(deferred->rowsWaiting());
    EXPECT_EQ(deferred->m_nFrames, 0);
    deferred->publishPending();
    EXPECT_FALSE(deferred->rowsWaiting());
    EXPECT_EQ(deferred->m_nFrames, 2);
    // Completes blocks two and three in one call. The second is finished on the way, which gives
    // four frames, and the third is left waiting.
    feed(*deferred, copy, 2048, 2 * 2048);
    EXPECT_EQ(deferred->m_nFrames, 4) << "the second block's steps ran when the third completed";
    EXPECT_EQ(deferred->samplesToBlockEnd(), 2048);
    // Called without transformPending, and the comparison still needs all six rows, so publishing
    // must also carry out a transform that is waiting.
    deferred->publishPending();
    EXPECT_EQ(rows(*deferred), rows(*immediate));

    deferred->clearBuffers();
    EXPECT_FALSE(deferred->rowsWaiting()) << "cleared buffers drop a waiting block";
}
