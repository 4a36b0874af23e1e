#include "effect/QDKorrinAlgo.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The same band set-up as the algorithm gives every channel's notch.
TarvioMono referenceNotch(float rate, float hz, float floorGain)
{
    TarvioMono notch(1000.0f, rate, 6000.0f);
    notch.m_fUpperThreshold = 3.0f;
    notch.m_fLowerThreshold = 0.333f;
    notch.m_fSlope = 0.187228f;
    notch.setFrequency(hz);
    notch.setBandwidth(0.05f * hz);
    notch.m_fFloorGain = floorGain;
    return notch;
}

void process(QDKorrinAlgo& algo, Block& in, Block& out, int frames)
{
    algo.process(in.pointers.data(), out.pointers.data(), frames, false);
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
    };
    const Case cases[] = {{{false, false, true}}, {{true, true, false}}, {{true, false, true}}, {{true, true, true}}};
    const float hz[3] = {200.0f, 1500.0f, 7000.0f};
    const float dB[3] = {-30.0f, -12.0f, -60.0f};
    for (const Case& test : cases)
    {
        QDKorrinAlgo algo(1, 48000, 1, 5000);
        algo.resume();
        std::vector<TarvioMono> reference;
        for (int band = 0; band < 3; ++band)
        {
            algo.setBandFrequency(hz[band], band);
            algo.setBandReduction(dB[band], band);
            algo.setBandOn(test.on[band] ? 1.0f : 0.0f, band);
            reference.push_back(referenceNotch(48000.0f, hz[band], std::pow(10.0f, dB[band] * 0.05f) * 0.5f));
        }
        Block in = noiseBlock(1, 5000, 3);
        Block out(1, 5000);
        process(algo, in, out, 5000);

        // One pass over the whole block per band: chunking must carry every notch's state.
        std::vector<float> expected = in.data[0];
        for (int band = 0; band < 3; ++band)
            if (test.on[band])
                reference[band].m_pProcess(&reference[band], expected.data(), expected.data(), 5000);
        EXPECT_EQ(expected, out.data[0]);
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
    const Case cases[] = {{0.0f, false}, {0.49f, false}, {0.5f, true},    {1.0f, true},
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

        Block in = noiseBlock(1, 1024, 5);
        Block out(1, 1024);
        process(algo, in, out, 1024);
        std::vector<float> expected = in.data[0];
        TarvioMono first = referenceNotch(48000.0f, 1000.0f, 0.01f);
        TarvioMono second = referenceNotch(48000.0f, 3000.0f, 0.01f);
        if (test.on)
            first.m_pProcess(&first, expected.data(), expected.data(), 1024);
        second.m_pProcess(&second, expected.data(), expected.data(), 1024);
        EXPECT_EQ(expected, out.data[0]) << test.value;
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
    const Case cases[] = {{22050, 20000.0f, -60.0f}, {32000, 20000.0f, -60.0f}, {44100, 1e30f, -60.0f},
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
