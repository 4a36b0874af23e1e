/*
 * Checks a block filter that also hands windowed spectra to a client. Samples pushed through feed
 * collect until a block of 2 * kN = 128 is full, which then yields two spectra of 64 samples each
 * for addPowerSpectrum. The tests compare these with a directly computed transform, and look at
 * the filter without a client and at its output when setMode(1) is not called.
 */
#include "dsp/OlaLow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
constexpr int kN = 64;
constexpr double kTwoPi = 6.283185307179586;

// A client that keeps every spectrum it is handed (bins 0 .. N/2).
class RecordingClient : public IOlaLowClient
{
public:
    void addPowerSpectrum(float** re, float** im) override
    {
        std::vector<std::complex<double>> bins;
        for (int k = 0; k <= kN / 2; ++k)
            bins.emplace_back(re[0][k], im[0][k]);
        m_vSpectra.push_back(bins);
    }
    std::vector<std::vector<std::complex<double>>> m_vSpectra;
};

// Takes the samples by value because process is given non-const pointers. A null out sends the
// output to a sink; otherwise out must have room for as many floats as there are samples.
void feed(FFTFilt& filter, std::vector<float> samples, float* out = nullptr)
{
    std::vector<float> sink(samples.size(), 0.0f);
    float* in[1] = {samples.data()};
    float* outs[1] = {out != nullptr ? out : sink.data()};
    filter.process(in, outs, int(samples.size()));
}

TEST(OlaLow, WindowShape)
{
    OlaLow ola(1, kN, 1);
    const std::vector<float>& w = ola.window();
    // The window carries the 1/N scale itself: its peak at index 32 is 1/64, not 1. It is
    // symmetric about that peak, w[1] matching w[63], so w[0] has no partner.
    EXPECT_NEAR(w[0], 0.0049f / kN, 1e-9f);
    EXPECT_NEAR(w[kN / 2], 1.0f / kN, 1e-9f);
    for (int i = 1; i < kN; ++i)
        EXPECT_NEAR(w[size_t(i)], w[size_t(kN - i)], 1e-9f) << i;
    EXPECT_EQ(ola.getLatency(), 2 * kN);
    EXPECT_EQ(ola.getBlockLength(), 2 * kN);
}

TEST(OlaLow, HandsTwoWindowedSpectraPerBlockToItsClient)
{
    RecordingClient client;
    OlaLow ola(1, kN, 1);
    ola.setMode(1);
    ola.setClient(&client);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(2 * kN);
    for (float& v : x)
        v = dist(rng);

    // 127 samples leave the block one short, so nothing may reach the client yet; the next sample
    // completes it.
    feed(ola, std::vector<float>(x.begin(), x.end() - 1));
    EXPECT_TRUE(client.m_vSpectra.empty());
    feed(ola, {x.back()});
    ASSERT_EQ(client.m_vSpectra.size(), 2u);

    const std::vector<float>& w = ola.window();
    for (int frame = 0; frame < 2; ++frame)
        for (int k = 0; k <= kN / 2; ++k)
        {
            // Frame 0 covers samples 0..63 and frame 1 samples 64..127, without overlap. No
            // division by N follows, since the window already holds it.
            std::complex<double> expected = 0;
            for (int t = 0; t < kN; ++t)
                expected +=
                    double(x[size_t(frame * kN + t)]) * double(w[size_t(t)]) * std::polar(1.0, -kTwoPi * k * t / kN);
            EXPECT_NEAR(std::abs(client.m_vSpectra[size_t(frame)][size_t(k)] - expected), 0.0, 1e-6)
                << "frame " << frame << " bin " << k;
        }
}

TEST(OlaLow, ConstantInputGivesTheWindowSumInBinZero)
{
    RecordingClient client;
    OlaLow ola(1, kN, 1);
    ola.setMode(1);
    ola.setClient(&client);
    feed(ola, std::vector<float>(2 * kN, 1.0f));
    ASSERT_EQ(client.m_vSpectra.size(), 2u);
    for (const auto& spectrum : client.m_vSpectra)
    {
        EXPECT_NEAR(spectrum[0].real(), 0.42323, 1e-6);
        EXPECT_EQ(spectrum[0].imag(), 0.0);
    }
}

TEST(OlaLow, SpectraWithoutAClientAreDroppedNotKept)
{
    OlaLow ola(1, kN, 1);
    ola.setMode(1);
    // 256 samples make two blocks, so four spectra go by unseen; had they been kept, the count
    // below would be 6, not 2.
    feed(ola, std::vector<float>(4 * kN, 1.0f));
    RecordingClient client;
    ola.setClient(&client);
    feed(ola, std::vector<float>(2 * kN, 1.0f));
    ASSERT_EQ(client.m_vSpectra.size(), 2u) << "only the block after the client came";
    EXPECT_NEAR(client.m_vSpectra[0][0].real(), 0.42323, 1e-6);
}

TEST(OlaLow, FilteringModeDelaysByOneBlockAndStillFeedsTheClient)
{
    RecordingClient client;
    OlaLow ola(1, kN, 1);
    ola.setClient(&client);
    std::vector<float> x(4 * kN), y(4 * kN, 0.0f);
    for (size_t t = 0; t < x.size(); ++t)
        x[t] = float(std::sin(0.3 * double(t)));
    feed(ola, x, y.data());
    // The first 128 outputs are silence and output 128 is x[0], which matches the latency checked
    // in WindowShape.
    for (int t = 0; t < 4 * kN; ++t)
        ASSERT_NEAR(y[size_t(t)], t < 2 * kN ? 0.0f : x[size_t(t - 2 * kN)], 1e-5f) << t;
    EXPECT_EQ(client.m_vSpectra.size(), 4u);  // two blocks of two frames
}
}  // namespace
