// Cost of the effect's algorithm per second of audio: the notch bands on six channels, and what
// the analysis adds on one channel (an algorithm with every band off copies and analyses).
#include "dsp/DenormalGuard.h"
#include "effect/QDKorrinAlgo.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int kBlock = 512;

struct Audio
{
    Audio(int channels) : in(channels, std::vector<float>(kBlock)), out(channels, std::vector<float>(kBlock))
    {
        std::mt19937 random(1);
        std::normal_distribution<float> gauss(0.0f, 0.1f);
        for (auto& channel : in)
            for (float& sample : channel)
                sample = gauss(random);
        for (int c = 0; c < channels; ++c)
        {
            inputs.push_back(in[c].data());
            outputs.push_back(out[c].data());
        }
    }
    std::vector<std::vector<float>> in, out;
    std::vector<float*> inputs, outputs;
};

// Reports seconds of audio processed per second of CPU as "realtime".
void runAlgo(benchmark::State& state, int channels, int rate, int bandsOn)
{
    QDKorrinAlgo algo(channels, rate, channels, kBlock);
    algo.resume();
    const float hz[3] = {100.0f, 1000.0f, 5000.0f};
    for (int band = 0; band < 3; ++band)
    {
        algo.setBandFrequency(hz[band], band);
        algo.setBandReduction(-30.0f, band);
        algo.setBandOn(band < bandsOn ? 1.0f : 0.0f, band);
    }
    Audio audio(channels);
    DenormalGuard denormals;
    for (auto _ : state)
    {
        algo.process(audio.inputs.data(), audio.outputs.data(), kBlock, false);
        if (algo.getFrameCount() > 0)
            algo.getAveragedSpectra();
        benchmark::DoNotOptimize(audio.out[0][0]);
    }
    const double audioSeconds = double(state.iterations()) * kBlock / rate;
    state.counters["realtime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
}

void BM_SixChannelsAllBands(benchmark::State& state)
{
    runAlgo(state, 6, int(state.range(0)), 3);
}
BENCHMARK(BM_SixChannelsAllBands)->Arg(48000);

// One channel, every band off: the copy plus the analysis feed (converter below 40 kHz).
void BM_AnalysisOneChannel(benchmark::State& state)
{
    runAlgo(state, 1, int(state.range(0)), 0);
}
BENCHMARK(BM_AnalysisOneChannel)->Arg(44100)->Arg(48000);

// One channel, all bands on, for the notch share of the cost.
void BM_OneChannelAllBands(benchmark::State& state)
{
    runAlgo(state, 1, int(state.range(0)), 3);
}
BENCHMARK(BM_OneChannelAllBands)->Arg(44100)->Arg(48000);
}  // namespace

BENCHMARK_MAIN();
