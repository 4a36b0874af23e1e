// realFft, complexFft and the analyser beside the same work done with FFTW3. Each is registered
// as "ours/<name>/<n>", "fftw/<name>/<n>" (FFTW in our layouts: real to half-complex, split
// complex) and, for the transforms, "fftw-fast/<name>/<n>" (FFTW's fastest layouts: real to
// complex, interleaved complex); after the run the ratios are printed (ours time / FFTW time, so
// 2.0 means half FFTW's speed; with --benchmark_repetitions the fastest repetition of each).
// "ours-<path>/..." runs the transforms on each instruction set's path the processor has.
// "notch/<path>/<channels>" times the three notch bands of every channel on each path, "plain"
// being band by band through each notch's processing entry.
#include "dsp/Analyse.h"
#include "dsp/DenormalGuard.h"
#include "dsp/Fft.h"
#include "dsp/FftPath.h"
#include "dsp/SpectrumPair.h"
#include "dsp/TarvioMonoLanes.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// The fixed seed makes the data repeatable, and both sides of a comparison pass the same seed, so
// they start from identical input.
std::vector<float> noise(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(static_cast<size_t>(n), 0.0f);
    for (float& x : v)
        x = dist(rng);
    return v;
}

// Arrays on 64-byte boundaries, for FFTW's fastest plans and ours alike (fftwf_alloc_real gives
// only 32).
struct FftwArray
{
    explicit FftwArray(int n)
        : p(static_cast<float*>(std::aligned_alloc(64, (size_t(n) * sizeof(float) + 63) / 64 * 64)))
    {
    }
    ~FftwArray() { std::free(p); }
    FftwArray(const FftwArray&) = delete;
    FftwArray& operator=(const FftwArray&) = delete;
    float* p;
};

// Ours on the same aligned arrays as FFTW's, on the path the transforms choose or on a given one.
void oursReal(benchmark::State& state, const FftPath* path, int n)
{
    FftwArray x(n);
    const std::vector<float> source = noise(n, 1u);
    std::copy(source.begin(), source.end(), x.p);
    for (auto _ : state)
    {
        if (path != nullptr)
            realFftOn(path, x.p, n);
        else
            realFft(x.p, n);
        benchmark::DoNotOptimize(x.p);
        benchmark::ClobberMemory();
    }
}

void fftwReal(benchmark::State& state, int n)
{
    FftwArray x(n);
    // Halfcomplex output is the same packed layout as realFft's.
    fftwf_plan plan = fftwf_plan_r2r_1d(n, x.p, x.p, FFTW_R2HC, FFTW_MEASURE);
    // Filled only after planning, because FFTW_MEASURE runs trial transforms that overwrite the
    // arrays. The other FFTW benchmarks that load their data once keep this order too.
    const std::vector<float> source = noise(n, 1u);
    std::copy(source.begin(), source.end(), x.p);
    for (auto _ : state)
    {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(x.p);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
}

// Real to complex: n reals in, n/2 + 1 interleaved bins out (out of place, FFTW's own arrays).
void fftwFastReal(benchmark::State& state, int n)
{
    FftwArray x(n);
    FftwArray binStorage(2 * (n / 2 + 1));
    fftwf_complex* bins = reinterpret_cast<fftwf_complex*>(binStorage.p);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, x.p, bins, FFTW_MEASURE);
    const std::vector<float> source = noise(n, 1u);
    std::copy(source.begin(), source.end(), x.p);
    for (auto _ : state)
    {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(bins);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
}

void oursComplex(benchmark::State& state, const FftPath* path, int n)
{
    FftwArray re(n), im(n);
    const std::vector<float> r = noise(n, 2u), i = noise(n, 3u);
    std::copy(r.begin(), r.end(), re.p);
    std::copy(i.begin(), i.end(), im.p);
    for (auto _ : state)
    {
        if (path != nullptr)
            complexFftOn(path, re.p, im.p, n);
        else
            complexFft(re.p, im.p, n);
        benchmark::DoNotOptimize(re.p);
        benchmark::ClobberMemory();
    }
}

// Plans a forward transform over separate real and imaginary arrays, in place because the same
// pointers serve as input and output. The single dimension has length n and stride 1 on both
// sides, and the empty second list means one transform per call. Planning overwrites both arrays,
// and the caller must destroy the plan.
fftwf_plan splitPlan(int n, float* re, float* im)
{
    fftwf_iodim dim{n, 1, 1};
    return fftwf_plan_guru_split_dft(1, &dim, 0, nullptr, re, im, re, im, FFTW_MEASURE);
}

void fftwComplex(benchmark::State& state, int n)
{
    FftwArray re(n), im(n);
    fftwf_plan plan = splitPlan(n, re.p, im.p);
    const std::vector<float> r = noise(n, 2u), i = noise(n, 3u);
    std::copy(r.begin(), r.end(), re.p);
    std::copy(i.begin(), i.end(), im.p);
    for (auto _ : state)
    {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(re.p);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
}

// Interleaved complex in place.
void fftwFastComplex(benchmark::State& state, int n)
{
    FftwArray storage(2 * n);
    fftwf_complex* z = reinterpret_cast<fftwf_complex*>(storage.p);
    fftwf_plan plan = fftwf_plan_dft_1d(n, z, z, FFTW_FORWARD, FFTW_MEASURE);
    const std::vector<float> r = noise(n, 2u), i = noise(n, 3u);
    for (int k = 0; k < n; ++k)
    {
        z[k][0] = r[size_t(k)];
        z[k][1] = i[size_t(k)];
    }
    for (auto _ : state)
    {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(z);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
}

constexpr int kAnalysisBlock = 2 * 1024;  // one block step: two frames

void oursAnalyse(benchmark::State& state)
{
    Analyse analyser(OverlapMode::kWindowedOverlapSave, 1, kAnalysisFftSize, OverlapWindow::kBlackman, -1, -1,
                     kAnalysisSampleRate);
    std::vector<float> x = noise(kAnalysisBlock, 4u);
    float* channel[1] = {x.data()};
    for (auto _ : state)
    {
        // Input and output are the same channel table, so the analyser works on x in place.
        analyser.process(channel, channel, kAnalysisBlock, 0);
        // Taking the history happens inside the timed loop, so its cost counts towards the result;
        // fftwAnalyse has no matching step.
        if (analyser.m_nFrames >= kSpectrumHistorySize - 1)
            benchmark::DoNotOptimize(analyser.takeHistory());
    }
    state.SetItemsProcessed(state.iterations() * kAnalysisBlock);
}

// The analyser's block step with FFTW's transform: window two frames, one split complex
// transform, separation, power rows.
void fftwAnalyse(benchmark::State& state)
{
    // The copies in the loop need n to equal kAnalysisBlock: the whole block becomes frame b, and
    // its second half has to fill the n / 2 samples of previous.
    const int n = kAnalysisFftSize;
    const int hop = n / 2;
    FftwArray a(n), b(n);
    const size_t size = static_cast<size_t>(n);
    std::vector<float> imA(size, 0.0f), imB(size, 0.0f), window(size, 0.0f), previous(size / 2, 0.0f);
    std::vector<float> rowA(size / 2 + 1, 0.0f), rowB(size / 2 + 1, 0.0f);
    // A periodic Blackman window, with i divided by n rather than n - 1. The extra division by n
    // puts the scaling that FFTW leaves out into the window, so the loop needs no separate pass
    // for it: the peak at i = n / 2 is 1 / n.
    for (int i = 0; i < n; ++i)
        window[size_t(i)] =
            float((0.42 - 0.5 * std::cos(6.283185307179586 * i / n) + 0.08 * std::cos(12.566370614359172 * i / n)) / n);
    fftwf_plan plan = splitPlan(n, a.p, b.p);
    const std::vector<float> x = noise(kAnalysisBlock, 4u);
    // Bins 1 to n / 2 - 1 are doubled to include their mirrored negative frequencies. DC and
    // Nyquist have no mirror and count once.
    auto power = [n](float* row, const float* re, const float* im) {
        row[0] = re[0] * re[0] + im[0] * im[0];
        for (int k = 1; k < n / 2; ++k)
            row[k] = (re[k] * re[k] + im[k] * im[k]) * 2.0f;
        row[n / 2] = re[n / 2] * re[n / 2] + im[n / 2] * im[n / 2];
    };
    for (auto _ : state)
    {
        // The frames overlap by half: a is the tail of the last block followed by the first half
        // of x, b is all of x. The old tail must be read before the new one replaces it. Both
        // arrays are refilled on each pass because the transform overwrites them.
        std::copy(previous.begin(), previous.end(), a.p);
        std::copy(x.begin(), x.begin() + hop, a.p + hop);
        std::copy(x.begin() + hop, x.end(), previous.begin());
        std::copy(x.begin(), x.end(), b.p);
        for (int i = 0; i < n; ++i)
        {
            a.p[i] *= window[size_t(i)];
            b.p[i] *= window[size_t(i)];
        }
        fftwf_execute(plan);
        // The two real frames went through one complex transform as its real and imaginary parts,
        // so their spectra are mixed until this call. Afterwards a.p and b.p hold the real parts,
        // and imA and imB the imaginary parts.
        separateSpectra(a.p, b.p, imA.data(), imB.data(), n);
        power(rowA.data(), a.p, imA.data());
        power(rowB.data(), b.p, imB.data());
        benchmark::DoNotOptimize(rowA.data());
        benchmark::DoNotOptimize(rowB.data());
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
    state.SetItemsProcessed(state.iterations() * kAnalysisBlock);
}

constexpr int kNotchBlock = 512;
constexpr float kNotchRate = 48000.0f;

// The product's three bands per channel (100 Hz, 1 kHz, 5 kHz, -30 dB) on quiet noise, blocks
// of 512 frames at 48 kHz; items are frames of one channel.
void notchBands(benchmark::State& state, TarvioMonoLanes::Path path, int channels)
{
    const float hz[3] = {100.0f, 1000.0f, 5000.0f};
    std::vector<TarvioMono> bands;
    for (int c = 0; c < channels; ++c)
    {
        for (float f : hz)
        {
            TarvioMono band(f, kNotchRate, 0.05f * f);
            band.m_fUpperThreshold = 3.0f;
            band.m_fLowerThreshold = 0.333f;
            band.m_fSlope = 0.187228f;
            band.m_fFloorGain = 0.0158f;
            band.reset();
            bands.push_back(band);
        }
    }
    // Pointers are taken only once bands is complete, since an earlier push_back could move the
    // elements. Each channel's three bands lie together, so channel 1 owns entries 3 to 5.
    std::vector<TarvioMono*> table;
    for (TarvioMono& band : bands)
        table.push_back(&band);
    std::vector<std::vector<float>> in, out(size_t(channels), std::vector<float>(kNotchBlock, 0.0f));
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
    for (int c = 0; c < channels; ++c)
    {
        in.push_back(noise(kNotchBlock, 10u + unsigned(c)));
        for (float& x : in.back())
            x *= 0.1f;
        // This pointer survives later growth of in: reallocating the outer vector moves the inner
        // ones, and a moved vector keeps its heap buffer.
        inputs.push_back(in.back().data());
        outputs.push_back(out[size_t(c)].data());
    }
    TarvioMonoLanes lanes(channels, kNotchBlock);
    // Leaving before the loop keeps a path the processor can't run from being reported with a
    // time.
    if (!lanes.forcePath(path))
    {
        state.SkipWithError("the processor lacks this path");
        return;
    }
    // Held until the function returns, so the whole timed loop runs under the guard.
    DenormalGuard denormals;
    for (auto _ : state)
    {
        lanes.process(table.data(), 3, inputs.data(), outputs.data(), kNotchBlock);
        benchmark::DoNotOptimize(outputs[0][0]);
        benchmark::ClobberMemory();
    }
    // Counts every channel's frames, so the rates for 1, 2 and 6 channels compare directly as cost
    // per channel.
    state.SetItemsProcessed(state.iterations() * kNotchBlock * channels);
}

// Console output plus a table of ours/FFTW time ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the fastest one counts: the least disturbed by other load.
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.run_name.function_name;
            const auto found = m_times.find(name);
            if (found == m_times.end())
            {
                m_order.push_back(name);
                m_times[name] = run.GetAdjustedRealTime();
            }
            else
            {
                found->second = std::min(found->second, run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-26s %10s %10s %8s %10s %8s\n", "ns, ours/fftw", "ours", "fftw", "ratio", "fftw-fast", "ratio");
        for (const std::string& name : m_order)
        {
            if (name.rfind("ours", 0) != 0)
                continue;
            // "ours/<name>" or "ours-<path>/<name>"
            const size_t slash = name.find('/');
            const std::string key = name.substr(slash);
            const std::string label =
                name.substr(slash + 1) + (slash > 4 ? " (" + name.substr(5, slash - 5) + ")" : std::string());
            const double time = m_times[name];
            const double plain = timeOf("fftw" + key);
            const double fast = timeOf("fftw-fast" + key);
            std::printf("%-26s %10.1f %10.1f %8.2f", label.c_str(), time, plain, plain > 0.0 ? time / plain : 0.0);
            if (fast > 0.0)
                std::printf(" %10.1f %8.2f", fast, time / fast);
            std::printf("\n");
        }
    }

private:
    // Returns 0.0 for a benchmark that didn't run, for example one left out by a filter. Finalize
    // tests for that before dividing, printing a ratio of 0 for the plain layout and leaving the
    // fast columns off.
    double timeOf(const std::string& name) const
    {
        const auto found = m_times.find(name);
        return found != m_times.end() ? found->second : 0.0;
    }

    std::map<std::string, double> m_times;
    std::vector<std::string> m_order;
};
}  // namespace

int main(int argc, char** argv)
{
    for (int n = 256; n <= 8192; n *= 2)
    {
        const std::string size = std::to_string(n);
        benchmark::RegisterBenchmark(("ours/realFft/" + size).c_str(), oursReal, nullptr, n);
        benchmark::RegisterBenchmark(("fftw/realFft/" + size).c_str(), fftwReal, n);
        benchmark::RegisterBenchmark(("fftw-fast/realFft/" + size).c_str(), fftwFastReal, n);
        benchmark::RegisterBenchmark(("ours/complexFft/" + size).c_str(), oursComplex, nullptr, n);
        benchmark::RegisterBenchmark(("fftw/complexFft/" + size).c_str(), fftwComplex, n);
        benchmark::RegisterBenchmark(("fftw-fast/complexFft/" + size).c_str(), fftwFastComplex, n);
    }
    // Every path the processor has (the transforms take the first).
    for (int n = 256; n <= 8192; n *= 2)
    {
        for (const FftPath* path : fftPaths())
        {
            const std::string prefix = std::string("ours-") + path->name;
            const std::string size = std::to_string(n);
            benchmark::RegisterBenchmark((prefix + "/realFft/" + size).c_str(), oursReal, path, n);
            benchmark::RegisterBenchmark((prefix + "/complexFft/" + size).c_str(), oursComplex, path, n);
        }
    }
    benchmark::RegisterBenchmark("ours/Analyse/2048", oursAnalyse);
    benchmark::RegisterBenchmark("fftw/Analyse/2048", fftwAnalyse);
    const std::pair<const char*, TarvioMonoLanes::Path> notchPaths[] = {
        {"plain", TarvioMonoLanes::Path::Plain},
        {"interleaved", TarvioMonoLanes::Path::Interleaved},
        {"sse2", TarvioMonoLanes::Path::Sse2},
        {"avx", TarvioMonoLanes::Path::Avx},
        {"avx-bands", TarvioMonoLanes::Path::AvxBands}};
    for (int channels : {1, 2, 6})
        for (const auto& [name, path] : notchPaths)
            benchmark::RegisterBenchmark(("notch/" + std::string(name) + "/" + std::to_string(channels)).c_str(),
                                         notchBands, path, channels);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
