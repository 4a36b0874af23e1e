#include "dsp/TarvioMonoLanes.h"

#include "dsp/DenormalGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr int kMaxFrames = 2048;
constexpr int kMaxBands = 5;  // more than the lanes take

// Per channel a signal that visits every branch of the gain law (a tone rising past the upper
// threshold and falling below the lower one), noise, and silence long enough for the states
// to be flushed; each channel its own frequency and level.
std::vector<float> testSignal(int channel, double rate, int frames)
{
    std::mt19937 rng(static_cast<unsigned>(channel) + 1u);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    const double hz = 300.0 * (channel + 1);
    std::vector<float> x(static_cast<size_t>(frames), 0.0f);
    const int toneEnd = frames / 6;
    const int noiseEnd = frames / 4;
    for (int i = 0; i < frames; ++i)
    {
        if (i < toneEnd)
        {
            const double level = (8.0 + channel) * std::sin(kPi * i / toneEnd);
            x[static_cast<size_t>(i)] = static_cast<float>(level * std::sin(2.0 * kPi * hz * i / rate));
        }
        else if (i < noiseEnd)
        {
            x[static_cast<size_t>(i)] = (0.2f + 0.1f * static_cast<float>(channel)) * uniform(rng);
        }
    }
    if (channel % 3 == 0)
    {  // a sample no signal holds, after which the channel's bands restart
        x[static_cast<size_t>(frames / 5 + 997 * channel)] = channel % 2 == 0 ? 1e30f : -1e9f;
    }
    return x;
}

// The product's band set-up: thresholds and slope overridden, centres spread over the range.
std::vector<TarvioMono> makeBands(int channels, int bandCount, float rate)
{
    const float hz[kMaxBands] = {300.0f, 340.0f, 4700.0f, 2500.0f, 9000.0f};
    const float floorGain[kMaxBands] = {0.0005f, 0.05f, 0.2f, 0.001f, 0.01f};
    std::vector<TarvioMono> bands;
    for (int c = 0; c < channels; ++c)
    {
        for (int k = 0; k < bandCount; ++k)
        {
            // Each channel 2 % higher; the first two bands are wide (below 375 Hz) up to the fifth
            // channel, so that from six channels on their lanes mix precisions.
            const float f = k == 0 && c == 5 ? 400.0f : hz[k] * (1.0f + 0.02f * static_cast<float>(c));
            TarvioMono band(f, rate, 0.05f * f);
            band.m_fUpperThreshold = 3.0f;
            band.m_fLowerThreshold = 0.333f;
            band.m_fSlope = 0.187228f;
            band.m_fFloorGain = floorGain[k];
            band.reset();
            bands.push_back(band);
        }
    }
    return bands;
}

struct PathRun
{
    std::vector<std::vector<float>> out;
    std::vector<TarvioMono> bands;
    bool reachedEveryBranch[3] = {false, false, false};  // floor, line, no cut
};

// The blocks of a run: random lengths up to kMaxFrames, 0 included.
std::vector<int> blockLengths(int frames)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> length(0, kMaxFrames);
    std::vector<int> lengths;
    for (int pos = 0; pos < frames;)
    {
        lengths.push_back(std::min(length(rng), frames - pos));
        pos += lengths.back();
    }
    return lengths;
}

// The reference: per channel each band through its own processing entry, one after the other.
PathRun runSeries(int channels, int bandCount, const std::vector<std::vector<float>>& in)
{
    PathRun run{in, makeBands(channels, bandCount, 48000.0f)};
    int pos = 0;
    for (int n : blockLengths(static_cast<int>(in[0].size())))
    {
        for (int c = 0; c < channels; ++c)
        {
            float* x = run.out[static_cast<size_t>(c)].data() + pos;
            for (int k = 0; k < bandCount; ++k)
            {
                TarvioMono& band = run.bands[static_cast<size_t>(c * bandCount + k)];
                band.m_pProcess(&band, x, x, n);
            }
        }
        for (const TarvioMono& band : run.bands)
        {
            const float g = band.gain();
            run.reachedEveryBranch[0] |= g == band.m_fFloorGain;
            run.reachedEveryBranch[1] |= g != band.m_fFloorGain && g != 0.5f;
            run.reachedEveryBranch[2] |= g == 0.5f;
        }
        pos += n;
    }
    return run;
}

PathRun runPath(TarvioMonoLanes::Path path, int channels, int bandCount, const std::vector<std::vector<float>>& in,
                bool forced, int maxFrames)
{
    PathRun run{in, makeBands(channels, bandCount, 48000.0f)};
    TarvioMonoLanes lanes(channels, maxFrames);
    if (forced)
    {
        EXPECT_TRUE(lanes.forcePath(path));
    }
    std::vector<TarvioMono*> table;
    for (TarvioMono& band : run.bands)
    {
        table.push_back(&band);
    }
    std::vector<const float*> source(static_cast<size_t>(channels));
    std::vector<float*> target(static_cast<size_t>(channels));
    int pos = 0;
    bool inPlace = false;
    for (int n : blockLengths(static_cast<int>(in[0].size())))
    {
        inPlace = !inPlace;  // every other block from the input into the output
        for (int c = 0; c < channels; ++c)
        {
            float* x = run.out[static_cast<size_t>(c)].data() + pos;
            source[static_cast<size_t>(c)] = inPlace ? x : in[static_cast<size_t>(c)].data() + pos;
            target[static_cast<size_t>(c)] = x;
        }
        lanes.process(table.data(), bandCount, source.data(), target.data(), n);
        pos += n;
    }
    return run;
}

// The run under the audio thread's denormal guard when guarded.
template <class Run>
PathRun underGuard(bool guarded, Run run)
{
    if (guarded)
    {
        DenormalGuard guard;
        return run();
    }
    return run();
}

}  // namespace

// Every path gives the floats of the bands run one after the other, bit for bit, outputs and
// running values, for every channel count and number of bands, also where the lanes cannot take
// the block (more bands than they hold, blocks longer than their buffer, a restart after an
// unusable sample), with and without the audio thread's denormal guard, from the input and in
// place; SSE2 is forced too where AVX exists, and the AVX paths on any channel count.
TEST(TarvioMonoLanes, EveryPathGivesTheBandsInSeriesFloats)
{
    std::vector<TarvioMonoLanes::Path> paths = {TarvioMonoLanes::Path::Plain, TarvioMonoLanes::Path::Interleaved,
                                                TarvioMonoLanes::Path::Sse2};
    if (TarvioMonoLanes::hasAvx())
    {
        paths.push_back(TarvioMonoLanes::Path::Avx);
        paths.push_back(TarvioMonoLanes::Path::AvxBands);
    }
    RecordProperty("avx_lanes_compared", TarvioMonoLanes::hasAvx() ? "yes" : "no");
    const int frames = 120000;
    for (int channels : {1, 2, 3, 4, 5, 6, 8, 9})
    {
        std::vector<std::vector<float>> in;
        for (int c = 0; c < channels; ++c)
        {
            in.push_back(testSignal(c, 48000.0, frames));
        }
        for (int run = 0; run < 2 * (kMaxBands + 1); ++run)
        {
            const int bandCount = run / 2;
            const bool guarded = run % 2 == 1;  // as on the audio thread: subnormals read and written as 0
            const PathRun expected = underGuard(guarded, [&] { return runSeries(channels, bandCount, in); });
            if (bandCount > 0)
            {
                EXPECT_TRUE(expected.reachedEveryBranch[0] && expected.reachedEveryBranch[1] &&
                            expected.reachedEveryBranch[2]);
            }
            std::vector<std::pair<TarvioMonoLanes::Path, bool>> runs = {{paths[0], false}};
            for (TarvioMonoLanes::Path path : paths)
            {
                runs.emplace_back(path, true);
            }
            for (const auto& [chosenPath, chosenForced] : runs)
            {
                const TarvioMonoLanes::Path path = chosenPath;  // lambdas take no structured bindings
                const bool forced = chosenForced;
                for (int maxFrames : {kMaxFrames, 700})
                {
                    SCOPED_TRACE(::testing::Message()
                                 << channels << " channels, " << bandCount << " bands, path "
                                 << (forced ? std::to_string(static_cast<int>(path)) : std::string("automatic"))
                                 << ", lanes for " << maxFrames << " frames" << (guarded ? ", denormal guard" : ""));
                    const PathRun got =
                        underGuard(guarded, [&] { return runPath(path, channels, bandCount, in, forced, maxFrames); });
                    for (int c = 0; c < channels; ++c)
                    {
                        EXPECT_EQ(got.out[static_cast<size_t>(c)], expected.out[static_cast<size_t>(c)])
                            << "channel " << c;
                    }
                    for (size_t b = 0; b < got.bands.size(); ++b)
                    {
                        EXPECT_EQ(got.bands[b].innerState(), expected.bands[b].innerState());
                        EXPECT_EQ(got.bands[b].outerState(), expected.bands[b].outerState());
                        EXPECT_EQ(got.bands[b].envelope(), expected.bands[b].envelope());
                        EXPECT_EQ(got.bands[b].gain(), expected.bands[b].gain());
                        EXPECT_EQ(got.bands[b].innerState(), 0.0f) << "the silence ends in flushed states";
                    }
                }
            }
        }
    }
}
