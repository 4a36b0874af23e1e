#include "effect/QDKorrinAlgo.h"
#include "tests/signal_utils/AllocationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <random>
#include <vector>

namespace
{
constexpr float kBinHz = float(kAnalysisSampleRate) / float(kAnalysisFftSize);

// Runs seconds of a signal through a two-channel algorithm in host blocks, taking the averaged
// spectra after every block as the editor would, and sums the rows taken while collecting.
class AnalysisRun
{
public:
    AnalysisRun(int rate, int block) : m_algo(2, rate, 2, block), m_nRate(rate), m_nBlock(block)
    {
        m_algo.resume();
        m_in.assign(2, std::vector<float>(block));
        m_out.assign(2, std::vector<float>(block));
    }

    template <typename Signal>
    void feed(double seconds, Signal signal, bool collect)
    {
        const long total = long(seconds * m_nRate);
        for (long done = 0; done < total; done += m_nBlock)
        {
            for (int i = 0; i < m_nBlock; ++i)
            {
                const float sample = signal(m_nPosition + i);
                m_in[0][i] = sample;
                m_in[1][i] = sample;
            }
            m_nPosition += m_nBlock;
            float* inputs[2] = {m_in[0].data(), m_in[1].data()};
            float* outputs[2] = {m_out[0].data(), m_out[1].data()};
            m_algo.process(inputs, outputs, m_nBlock, false);
            const int frames = m_algo.getFrameCount();
            float** rows = m_algo.getAveragedSpectra();
            for (int r = 0; collect && r < frames; ++r, ++m_nRows)
                for (int b = 0; b < kSpectrumBins; ++b)
                    m_sum[b] += rows[r][b];
        }
    }

    // Mean of the rows collected, bin by bin.
    std::vector<double> meanSpectrum() const
    {
        std::vector<double> mean(m_sum);
        for (double& bin : mean)
            bin /= std::max(m_nRows, 1);
        return mean;
    }

    int rowsCollected() const { return m_nRows; }
    QDKorrinAlgo& algo() { return m_algo; }
    int rate() const { return m_nRate; }

private:
    QDKorrinAlgo m_algo;
    int m_nRate;
    int m_nBlock;
    long m_nPosition = 0;
    int m_nRows = 0;
    std::vector<double> m_sum = std::vector<double>(kSpectrumBins, 0.0);
    std::vector<std::vector<float>> m_in, m_out;
};

// Above the analysis rate the m bins up to 20 kHz are stretched onto all 1025, so a tone lands
// where its host-rate bin is carried by that stretch.
double stretchedBinWidth(int rate);

double expectedBin(double hz, int rate)
{
    if (rate <= kAnalysisSampleRate)
        return hz / kBinHz;
    return hz * kAnalysisFftSize / rate * stretchedBinWidth(rate);
}

// Output bins between two stretched host bins: the resolution a tone's peak has there.
double stretchedBinWidth(int rate)
{
    if (rate <= kAnalysisSampleRate)
        return 0.0;
    const int stretched = int(float(kAnalysisSampleRate) / float(rate) * float(kSpectrumBins));
    return double(kSpectrumBins - 1) / double(stretched - 1);
}

int peakBin(const std::vector<double>& spectrum)
{
    return int(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
}

double bandPowerDb(const std::vector<double>& spectrum, double fromHz, double toHz)
{
    double sum = 0.0;
    int count = 0;
    for (int b = int(fromHz / kBinHz); b <= int(toHz / kBinHz); ++b, ++count)
        sum += spectrum[b];
    return 10.0 * std::log10(sum / count);
}
}  // namespace

TEST(QDKorrinAnalysis, SinesLandInTheirBinsAtEveryHostRate)
{
    const int rates[] = {22050, 32000, 40000, 44100, 48000, 96000, 192000};
    for (int rate : rates)
    {
        for (double hz : {1000.0, 15000.0})
        {
            if (hz > 0.45 * rate)
                continue;
            AnalysisRun run(rate, 512);
            const double step = 2.0 * std::numbers::pi * hz / rate;
            auto sine = [step](long n) { return float(0.5 * std::sin(step * double(n))); };
            run.feed(0.5, sine, false);
            run.feed(0.5, sine, true);
            ASSERT_GT(run.rowsCollected(), 0) << rate;
            EXPECT_NEAR(peakBin(run.meanSpectrum()), expectedBin(hz, rate), 1.0 + stretchedBinWidth(rate))
                << rate << " Hz host rate, tone " << hz;
        }
    }
}

TEST(QDKorrinAnalysis, WhiteNoiseGivesAFlatSpectrum)
{
    for (int rate : {22050, 44100, 48000, 96000})
    {
        AnalysisRun run(rate, 1000);
        std::mt19937 random(5);
        std::normal_distribution<float> gauss(0.0f, 0.1f);
        auto noise = [&](long) { return gauss(random); };
        run.feed(0.3, noise, false);
        run.feed(3.0, noise, true);
        const std::vector<double> spectrum = run.meanSpectrum();
        const double top = std::min(18000.0, 0.4 * rate);
        const double reference = bandPowerDb(spectrum, 500.0, 1500.0);
        for (double from = 1500.0; from + 1000.0 <= top; from += 1000.0)
            EXPECT_NEAR(bandPowerDb(spectrum, from, from + 1000.0), reference, 0.5) << rate << " at " << from;
    }
}

TEST(QDKorrinAnalysis, AveragesTheChannelsAndResetsEveryHistory)
{
    QDKorrinAlgo algo(2, 44100, 2, 2048);
    algo.resume();
    std::vector<float> left(2048, 0.25f), right(2048, 0.75f), out0(2048), out1(2048);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    for (int block = 0; block < 4; ++block)
        algo.process(inputs, outputs, 2048, false);
    ASSERT_GT(algo.getFrameCount(), 0);
    // The averaged row of two constants holds the mean of their two powers at DC.
    QDKorrinAlgo leftOnly(1, 44100, 1, 2048), rightOnly(1, 44100, 1, 2048);
    leftOnly.resume();
    rightOnly.resume();
    for (int block = 0; block < 4; ++block)
    {
        leftOnly.process(&inputs[0], &outputs[0], 2048, false);
        rightOnly.process(&inputs[1], &outputs[1], 2048, false);
    }
    const float leftDc = leftOnly.getAveragedSpectra()[0][0];
    const float rightDc = rightOnly.getAveragedSpectra()[0][0];
    EXPECT_FLOAT_EQ(algo.getAveragedSpectra()[0][0], (leftDc + rightDc) * 0.5f);
    EXPECT_EQ(algo.getFrameCount(), 0);
    EXPECT_NE(algo.getAveragedSpectra(), nullptr) << "no frames: the rows, nothing averaged";
    EXPECT_EQ(algo.getBinCount(), kSpectrumBins);
}

TEST(QDKorrinAnalysis, KeepsTheChannelsRowsInStepFromOneTakeToTheNext)
{
    // Every take must restart every channel's history, or later averages pair rows of
    // different times.
    QDKorrinAlgo stereo(2, 48000, 2, 3000), left(1, 48000, 1, 3000), right(1, 48000, 1, 3000);
    for (QDKorrinAlgo* algo : {&stereo, &left, &right})
        algo->resume();
    std::vector<float> a(3000), b(3000), out0(3000), out1(3000);
    float* inputs[2] = {a.data(), b.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    long position = 0;
    for (int take = 0; take < 4; ++take)
    {
        for (int block = 0; block <= take; ++block, position += 3000)
        {
            for (int i = 0; i < 3000; ++i)
            {
                a[i] = float(std::sin(double(position + i) * 0.01 * (take + 1)));
                b[i] = float(0.5 * std::cos(double(position + i) * 0.3));
            }
            stereo.process(inputs, outputs, 3000, false);
            left.process(&inputs[0], &outputs[0], 3000, false);
            right.process(&inputs[1], &outputs[1], 3000, false);
        }
        const int frames = stereo.getFrameCount();
        ASSERT_GT(frames, 0) << take;
        ASSERT_EQ(left.getFrameCount(), frames);
        float** mean = stereo.getAveragedSpectra();
        float** leftRows = left.getAveragedSpectra();
        float** rightRows = right.getAveragedSpectra();
        // Stretching the mean and averaging the stretched rows differ only by rounding.
        for (int r = 0; r < frames; ++r)
            for (int bin = 0; bin < kSpectrumBins; ++bin)
            {
                const float expected = (leftRows[r][bin] + rightRows[r][bin]) * 0.5f;
                ASSERT_NEAR(mean[r][bin], expected, 1e-5f * std::fabs(expected) + 1e-12f)
                    << take << " " << r << " " << bin;
            }
    }
}

// Every averaged row the analysis delivers, block by block, for two channels of a two-tone signal.
std::vector<std::vector<float>> deliveredRows(int rate, int block, long total)
{
    QDKorrinAlgo algo(2, rate, 2, block);
    algo.resume();
    std::vector<std::vector<float>> in(2, std::vector<float>(block)), out(2, std::vector<float>(block));
    std::vector<std::vector<float>> rows;
    for (long done = 0; done + block <= total; done += block)
    {
        for (int i = 0; i < block; ++i)
        {
            const double n = double(done + i);
            in[0][i] = float(0.3 * std::sin(n * 0.05) + 0.1 * std::sin(n * 1.3));
            in[1][i] = float(0.2 * std::cos(n * 0.11));
        }
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        algo.process(inputs, outputs, block, false);
        const int frames = algo.getFrameCount();
        float** taken = algo.getAveragedSpectra();
        for (int r = 0; r < frames; ++r)
            rows.emplace_back(taken[r], taken[r] + kSpectrumBins);
    }
    return rows;
}

TEST(QDKorrinAnalysis, DeliversTheSameFramesWhateverTheHostBlockLength)
{
    // Long host blocks reach the converter as chunks that convert to more than one analysis
    // buffer: their frames must come with the block that completes them, in order, none twice.
    constexpr long kTotal = 8192L * 12;
    for (int rate : {22050, 32000, 44100, 96000})
    {
        const auto shortBlocks = deliveredRows(rate, 256, kTotal);
        const auto longBlocks = deliveredRows(rate, 8192, kTotal);
        ASSERT_GT(shortBlocks.size(), 20u) << rate;
        // Short blocks may still hold back the last block's two rows: its channels' transforms
        // are spread over the blocks that follow.
        ASSERT_LE(shortBlocks.size(), longBlocks.size()) << rate;
        EXPECT_GE(shortBlocks.size() + 2, longBlocks.size()) << rate;
        EXPECT_TRUE(std::equal(shortBlocks.begin(), shortBlocks.end(), longBlocks.begin())) << rate;
    }
}

TEST(QDKorrinAnalysis, ConvertsLongChunksWhole)
{
    // Below the analysis rate one host chunk of 2048 frames converts to more than one analysis
    // buffer; every frame must still reach the analysers: 40 kHz frames arrive every 1024 samples.
    AnalysisRun run(32000, 8192);
    run.feed(
        2.0, [](long n) { return float(std::sin(double(n) * 0.2)); }, true);
    const int framesOfTwoSeconds = 2 * kAnalysisSampleRate / 1024;
    EXPECT_NEAR(run.rowsCollected(), framesOfTwoSeconds, 3);
}

namespace
{
// FNV-1a over the bits of the first `rows` averaged rows six channels of noise deliver, fed in
// host blocks of changing lengths.
std::uint64_t deliveredRowsDigest(int rate, int rows)
{
    constexpr int kChannels = 6;
    constexpr int kBlocks[] = {64, 512, 3000, 37, 64, 64, 1024, 200};
    QDKorrinAlgo algo(kChannels, rate, kChannels, 4096);
    algo.resume();
    std::vector<std::vector<float>> in(kChannels, std::vector<float>(4096)), out = in;
    std::uint32_t noise = 12345u;
    std::uint64_t digest = 14695981039346656037ull;
    int taken = 0;
    for (int b = 0; taken < rows; ++b)
    {
        const int block = kBlocks[b % std::size(kBlocks)];
        for (int c = 0; c < kChannels; ++c)
            for (int i = 0; i < block; ++i)
            {
                noise = noise * 1664525u + 1013904223u;
                in[c][i] = float(std::int32_t(noise)) * (0.5f / 2147483648.0f) * float(c + 1) / kChannels;
            }
        float* inputs[kChannels];
        float* outputs[kChannels];
        for (int c = 0; c < kChannels; ++c)
        {
            inputs[c] = in[c].data();
            outputs[c] = out[c].data();
        }
        algo.process(inputs, outputs, block, false);
        const int frames = algo.getFrameCount();
        float** averaged = algo.getAveragedSpectra();
        for (int r = 0; r < frames && taken < rows; ++r, ++taken)
            for (int bin = 0; bin < kSpectrumBins; ++bin)
            {
                const std::uint32_t bits = std::bit_cast<std::uint32_t>(averaged[r][bin]);
                for (int shift = 0; shift < 32; shift += 8)
                    digest = (digest ^ ((bits >> shift) & 0xFFu)) * 1099511628211ull;
            }
    }
    return digest;
}
}  // namespace

TEST(QDKorrinAnalysis, SpectraStayBitForBitWhatTheyWere)
{
    // Digests recorded from the plain, one-step-per-block analysis; the spectra must not move by
    // one bit whatever the loops, the order of the channels' steps or the host blocks.
    struct Case
    {
        int rate;
        std::uint64_t digest;
    };
    const Case cases[] = {{22050, 4106090322259528883ull},  {32000, 16597956401177002596ull},
                          {40000, 3499671023780337160ull},  {44100, 6012668588275181606ull},
                          {48000, 16159471573339597812ull}, {96000, 16501685388804171425ull}};
    for (const Case& c : cases)
        EXPECT_EQ(deliveredRowsDigest(c.rate, 60), c.digest) << c.rate;
}

TEST(QDKorrinAnalysis, SpreadsTheChannelsTransformsOverShortBlocks)
{
    // One channel's transform per block while the blocks leave room for it, as many as the
    // blocks before the next analysis block need otherwise; the rows come for all channels at
    // once, that many blocks after the block that completed their frames.
    struct Case
    {
        int channels;
        int block;
        int rate;
        int blocksLater;
    };
    const Case cases[] = {
        {6, 64, 48000, 5},  {1, 64, 48000, 0},   {3, 200, 48000, 2},
        {6, 512, 48000, 3}, {6, 2048, 48000, 0}, {6, 64, 96000, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, blocks of " << c.block << " at " << c.rate);
        QDKorrinAlgo algo(c.channels, c.rate, c.channels, c.block);
        algo.resume();
        std::vector<std::vector<float>> in(size_t(c.channels), std::vector<float>(size_t(c.block), 0.25f));
        std::vector<std::vector<float>> out = in;
        std::vector<float*> inputs, outputs;
        for (int ch = 0; ch < c.channels; ++ch)
        {
            inputs.push_back(in[size_t(ch)].data());
            outputs.push_back(out[size_t(ch)].data());
        }
        // At and above the analysis rate the first block of two hops ends with host sample 2047.
        const long completing = (kAnalysisFftSize - 1) / c.block;
        long firstRows = -1;
        for (long b = 0; b < 64 && firstRows < 0; ++b)
        {
            algo.process(inputs.data(), outputs.data(), c.block, false);
            if (algo.getFrameCount() > 0)
                firstRows = b;
        }
        ASSERT_GE(firstRows, 0);
        EXPECT_EQ(algo.getFrameCount(), 2);
        EXPECT_EQ(firstRows - completing, c.blocksLater);
    }
}

namespace
{
// Six channels of noise through an algorithm in host blocks, with all bands on and the spectra
// shown from block shownFrom on; every row handed out and every output sample, in order.
struct ShownRun
{
    static constexpr int kChannels = 6;

    ShownRun(int rate, int block, long blocks, long shownFrom)
    {
        QDKorrinAlgo algo(kChannels, rate, kChannels, block);
        algo.resume();
        for (int band = 0; band < kNumBands; ++band)
        {
            algo.setBandFrequency(150.0f * float(band + 1), band);
            algo.setBandReduction(-40.0f, band);
            algo.setBandOn(1.0f, band);
        }
        std::vector<std::vector<float>> in(kChannels, std::vector<float>(size_t(block))), out = in;
        std::vector<float*> inputs, outputs;
        for (int c = 0; c < kChannels; ++c)
        {
            inputs.push_back(in[size_t(c)].data());
            outputs.push_back(out[size_t(c)].data());
        }
        std::uint32_t noise = 777u;
        for (long b = 0; b < blocks; ++b)
        {
            for (auto& channel : in)
                for (float& sample : channel)
                {
                    noise = noise * 1664525u + 1013904223u;
                    sample = float(std::int32_t(noise)) * (0.5f / 2147483648.0f);
                }
            algo.setAnalysisShown(b >= shownFrom);
            algo.process(inputs.data(), outputs.data(), block, false);
            for (const auto& channel : out)
                audio.insert(audio.end(), channel.begin(), channel.end());
            const int frames = algo.getFrameCount();
            float** taken = algo.getAveragedSpectra();
            if (frames > 0 && firstRowsBlock < 0)
                firstRowsBlock = b;
            for (int r = 0; r < frames; ++r)
                rows.emplace_back(taken[r], taken[r] + kSpectrumBins);
        }
    }

    std::vector<std::vector<float>> rows;
    std::vector<float> audio;
    long firstRowsBlock = -1;
};
}  // namespace

TEST(QDKorrinAnalysis, AnalysesOnlyWhileShownAndThenAsIfItHadNeverStopped)
{
    // Shown late, the first rows come within one analysis block of two hops (plus the converter's
    // look-ahead). From the first block whose two frames hold only audio since then (they share
    // one transform), at the latest rows 4 and 5, every row is bit for bit the one of the
    // analysis that ran throughout. The audio is the same either way.
    struct Case
    {
        int rate;
        int block;
        long shownFrom;
    };
    const Case cases[] = {{48000, 512, 41}, {48000, 64, 333}, {40000, 3000, 7},  {22050, 512, 30},
                          {22050, 64, 201}, {22050, 4096, 3}, {96000, 1000, 29}, {32000, 2048, 11}};
    for (const auto& [rate, block, shownFrom] : cases)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << block << ", shown from block " << shownFrom);
        const long blocks = shownFrom + 4L * kAnalysisFftSize * rate / kAnalysisSampleRate / block + 8;
        const ShownRun throughout(rate, block, blocks, 0);
        const ShownRun late(rate, block, blocks, shownFrom);
        EXPECT_TRUE(throughout.audio == late.audio) << "the audio does not depend on the analysis";
        ASSERT_GE(late.firstRowsBlock, shownFrom);
        const long hostFramesOfBlock = long(kAnalysisFftSize) * rate / kAnalysisSampleRate + 1;
        EXPECT_LE((late.firstRowsBlock - shownFrom) * block, hostFramesOfBlock + 33) << "the first rows are late";
        ASSERT_GT(late.rows.size(), 6u);
        ASSERT_LE(late.rows.size(), throughout.rows.size());
        const size_t offset = throughout.rows.size() - late.rows.size();
        for (size_t r = 4; r < late.rows.size(); ++r)
            ASSERT_TRUE(late.rows[r] == throughout.rows[offset + r]) << "row " << r << " of " << late.rows.size();
    }
}

TEST(QDKorrinAnalysis, SteadyStateProcessingNeverAllocates)
{
    // Once warmed up, blocks of every length at every rate class, all bands on, the spectra
    // taken as the editor takes them and the editor coming and going, reach no allocation: the
    // next one would throw.
    for (int rate : {22050, 44100, 48000, 96000})
        for (int block : {64, 512, 4096})
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << block);
            constexpr int kChannels = 6;
            QDKorrinAlgo algo(kChannels, rate, kChannels, block);
            algo.resume();
            for (int band = 0; band < kNumBands; ++band)
            {
                algo.setBandFrequency(100.0f * float(band + 1), band);
                algo.setBandReduction(-30.0f, band);
                algo.setBandOn(1.0f, band);
            }
            std::vector<std::vector<float>> in(kChannels, std::vector<float>(size_t(block))), out = in;
            std::vector<float*> inputs, outputs;
            for (int c = 0; c < kChannels; ++c)
            {
                for (int i = 0; i < block; ++i)
                    in[size_t(c)][size_t(i)] = float(std::sin(0.01 * (c + 1) * i));
                inputs.push_back(in[size_t(c)].data());
                outputs.push_back(out[size_t(c)].data());
            }
            // The editor closes and opens again now and then.
            const auto run = [&](long frames) {
                for (long done = 0; done < frames; done += block)
                {
                    algo.setAnalysisShown(done % (8 * 4096) < 6 * 4096);
                    algo.process(inputs.data(), outputs.data(), block, false);
                    if (algo.getFrameCount() > 0)
                        algo.getAveragedSpectra();
                }
            };
            run(rate / 2);
            {
                probe::ScopedAllocationFailure nextFails(0);
                run(rate);
                EXPECT_EQ(probe::g_allocationsUntilFailure.load(), 0) << "an allocation was made";
            }
        }
}
