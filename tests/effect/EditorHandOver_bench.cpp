// What one spectrum hand-over costs on each side: the audio thread's copy of the largest
// message (40 frames of 1025 bins) into the hand-over, and the GUI thread's rendering of it
// (dB conversion, spectrogram picture, spectrum curve). Each reports its worst iteration too.
#include "dsp/Analyse.h"
#include "effect/CSpectrogramPicture.h"
#include "effect/CSpectrumCurve.h"
#include "effect/CSpectrumHandOver.h"
#include "effect/QDKorrinEditorValues.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{
// One full message as the sender holds it. The pointers in rows refer into this object's own
// frames, so a copied Message would still point at the original's data.
struct Message
{
    Message() : frames(kSpectrumHistorySize, std::vector<float>(kSpectrumBins))
    {
        // Values repeat within 1e-6 to 1e-3, for example 34e-6 at frame 1, bin 2. The added 1
        // keeps them above zero, so the dB conversion meets no logarithm of zero.
        for (int j = 0; j < kSpectrumHistorySize; ++j)
            for (int k = 0; k < kSpectrumBins; ++k)
                frames[std::size_t(j)][std::size_t(k)] = 1e-6f * float(1 + (j * 7 + k * 13) % 1000);
        for (auto& f : frames)
            rows.push_back(f.data());
    }
    std::vector<std::vector<float>> frames;
    std::vector<const float*> rows;
};

// Times measured() per iteration, after prepare() outside the timing.
template <typename Prepare, typename Measured>
void timed(benchmark::State& state, Prepare prepare, Measured measured)
{
    // The library reports a mean, which hides a single slow pass, so the longest one is kept with
    // a separate clock.
    double worst = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        // Started after ResumeTiming, so the cost of resuming the library's timer stays out of the
        // worst case.
        const auto start = std::chrono::steady_clock::now();
        measured();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
    }
    state.counters["worst_us"] = worst;
}

void HandOverAudioSide(benchmark::State& state)
{
    Message message;
    CSpectrumHandOver handOver(2 * kSpectrumHistorySize, kSpectrumBins);
    float* taken[2 * kSpectrumHistorySize];
    // Emptying the queue before each pass gives put room for the whole message. Without it the
    // slots would soon fill, and the timing would be of dropped frames instead of copies.
    timed(
        state, [&] { handOver.release(handOver.take(taken, 2 * kSpectrumHistorySize)); },
        [&] { benchmark::DoNotOptimize(handOver.put(message.rows.data(), kSpectrumHistorySize, kSpectrumBins)); });
}
BENCHMARK(HandOverAudioSide);

void HandOverGuiSide(benchmark::State& state)
{
    Message message;
    CSpectrumHandOver handOver(2 * kSpectrumHistorySize, kSpectrumBins);
    CSpectrogramPicture picture(256, 240, kSpectrumHistorySize);
    std::vector<uint32_t> pixels(256 * 240);
    CPixelSurface surface(pixels.data(), 256, 240, kDisplayBackColor);
    CLegendeScale legend(0, 240, 0.0f, -140.0f);
    picture.setGeometry(3.0f, 44100.0f, kSpectrumBins, 1020);
    picture.setScaleTop(0.0f, legend.getPalette());
    picture.setScaleBottom(-100.0f, legend.getPalette());
    CSpectrumCurve curve;
    curve.setup(62, 240, -100.0f, 0.0f, kSpectrumBins);
    float* taken[2 * kSpectrumHistorySize];
    timed(
        state, [&] { handOver.put(message.rows.data(), kSpectrumHistorySize, kSpectrumBins); },
        [&] {
            // The preparation has just put a full message into an empty queue, so n is above zero
            // and taken[n - 1] below is valid.
            const int n = handOver.take(taken, kSpectrumHistorySize);
            // Converts in place, inside the borrowed slots. The next preparation writes fresh
            // linear values, so no pass converts dB values again.
            convertRowsToDb(taken, n, kSpectrumBins);
            picture.addSpectra(taken, n, surface);
            benchmark::DoNotOptimize(curve.setLevels(taken[n - 1]));
            // Must come last: once released, the slots may be overwritten by the next put, and the
            // picture and curve read from them.
            handOver.release(n);
        });
}
BENCHMARK(HandOverGuiSide);
}  // namespace

BENCHMARK_MAIN();
