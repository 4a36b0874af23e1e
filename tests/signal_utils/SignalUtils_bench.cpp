// Audio-path cost of the converter and the bypass at the product's configurations.
#include "signal_utils/CBypass.h"
#include "signal_utils/CResampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kChannels = 6;

// Keeps the samples together with the channel pointer table that process takes. The pointers aim
// into data, so data must keep its size once they are collected.
struct Block
{
    Block(int channels, int frames) : data(channels, std::vector<float>(frames))
    {
        for (int k = 0; k < channels; ++k)
        {
            // The phase shift of 7 samples per channel gives the channels different content.
            for (int i = 0; i < frames; ++i)
                data[k][i] = float(std::sin(0.01 * (i + 7 * k)));
            pointers.push_back(data[k].data());
        }
    }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

// One 2048-frame chunk of every channel converted to 40 kHz, as the analysis feed does (rate,
// channels).
void convertChunk(benchmark::State& state)
{
    const int inRate = int(state.range(0));
    const int channels = int(state.range(1));
    constexpr int kChunk = 2048;
    mirrow::CResampler resampler(channels, inRate, 40000, 0.1f);
    Block in(channels, kChunk);
    Block out(channels, kChunk);
    std::vector<float*> inPointers(channels);
    for (auto _ : state)
    {
        // One call may take fewer frames than offered. If the first takes 1500, the next is
        // offered the remaining 548 from offset 1500. The loop ends only when consumed adds up to
        // the whole chunk.
        for (int offset = 0; offset < kChunk;)
        {
            for (int k = 0; k < channels; ++k)
                inPointers[k] = in.pointers[k] + offset;
            int consumed = 0;
            resampler.process(inPointers.data(), out.pointers.data(), kChunk - offset, kChunk, &consumed, nullptr);
            offset += consumed;
        }
        benchmark::DoNotOptimize(out.data[0][0]);
    }
    // Items are input frames per channel, so runs with 1 and 6 channels report the same amount of
    // audio.
    state.SetItemsProcessed(state.iterations() * kChunk);
}
// Four rates times three channel counts make twelve runs.
BENCHMARK(convertChunk)->ArgsProduct({{8000, 22050, 32000, 39999}, {1, 2, 6}});

void bypassBlock(benchmark::State& state)
{
    constexpr int kBlock = 512;
    mirrow::CBypass<float> bypass(kChannels, 44100, kBlock);
    bypass.setDelay(int(state.range(0)));
    bypass.setBypass(true);
    Block in(kChannels, kBlock);
    Block out(kChannels, kBlock);
    for (auto _ : state)
    {
        bypass.process(in.pointers.data(), out.pointers.data(), kBlock);
        benchmark::DoNotOptimize(out.data[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(bypassBlock)->Arg(0)->Arg(300);
}  // namespace

BENCHMARK_MAIN();
