#include "dsp/Fft.h"

#include "dsp/FftPath.h"
#include "dsp/FftTables.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace
{
using namespace fft_steps;

using ComplexKernel = void (*)(float*, float*, float*, float*, float*, float*, float*, float*, const Twiddles&,
                               Index) noexcept;

// Chunks are powers of two up to kChunk: each size gets its fixed-count loop.
ComplexKernel complexKernelFor(Index count) noexcept
{
    switch (count)
    {
    case 64:
        return complexButterflies<64>;
    case 32:
        return complexButterflies<32>;
    case 16:
        return complexButterflies<16>;
    case 8:
        return complexButterflies<8>;
    case 4:
        return complexButterflies<4>;
    default:
        return complexButterflies<0>;
    }
}

// Stage len = 2^k of size 2^m; start serves only where the size has no tables.
void realStage(float* x, Index n, int m, int k, const StartingValues& start) noexcept
{
    const Index len = Index(1) << k;
    const Index len4 = len / 4;
    const Index len8 = len / 8;
    if (len <= 8)
    {
        shortRealStage(x, n, len);
        return;
    }
    Twiddles table;
    const bool tabled = realStageTwiddles(m, k, table);
    const StartingValues steps = tabled ? StartingValues{} : stageSteps(start, m + 1 - k);
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    if (len == 16)
    {
        TwiddleChunk first;
        if (!tabled)
        {
            rotate(w1, steps.first);
            rotate(w3, steps.third);
            first.store(0, w1, w3);
            table = first.view();
        }
        realStage16(x, n, table);
        return;
    }

    sweep(0, 2 * len, n, len, [x, len4, len8](Index i) { realCornerButterflies(x, i, len4, len8); });
    // Butterflies of different j touch different elements: the j loop runs innermost, over a
    // stage's table or over a chunk of twiddles taken from the recurrence, so that it can be
    // vectorised.
    const auto butterflies = [x, n, len, len4](Index j0, const Twiddles& twiddles, Index count) {
        sweep(0, 2 * len, n, len, [&](Index i) {
            float* x1 = x + i + j0;
            float* x5 = x + i + len4 - j0;
            realButterflies(x1, x1 + len4, x1 + 2 * len4, x1 + 3 * len4, x5, x5 + len4, x5 + 2 * len4, x5 + 3 * len4,
                            twiddles, count);
        });
    };
    if (tabled)
    {
        butterflies(1, table, len8 - 1);
        return;
    }
    TwiddleChunk tw{};  // the lanes read one past the first chunk's 63 twiddles
    // The first chunk takes j = 1 .. 63, so that the later ones start at multiples of kChunk.
    for (Index j0 = 1; j0 < len8; j0 = (j0 / kChunk + 1) * kChunk)
    {
        const Index count = std::min((j0 / kChunk + 1) * kChunk, len8) - j0;
        for (Index j = 0; j < count; ++j)
        {
            rotate(w1, steps.first);
            rotate(w3, steps.third);
            tw.store(j, w1, w3);
        }
        butterflies(j0, tw.view(), count);
    }
}

void complexStage(float* re, float* im, Index n, int m, int k, const StartingValues& start) noexcept
{
    const Index len = Index(1) << k;
    const Index len4 = len / 4;
    Twiddles table;
    const bool tabled = complexStageTwiddles(m, k, table);
    const StartingValues steps = tabled ? StartingValues{} : stageSteps(start, m + 1 - k);
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    TwiddleChunk tw;
    // The bases of the sweep are the same for every j (s = j, b = len - j): the j loop runs
    // innermost over a chunk of twiddles, contiguous in memory.
    for (Index j0 = 0; j0 < len4; j0 += kChunk)
    {
        const Index count = std::min(kChunk, len4 - j0);
        if (!tabled)
        {
            for (Index j = 0; j < count; ++j)
            {
                tw.store(j, w1, w3);
                rotate(w1, steps.first);
                rotate(w3, steps.third);
            }
        }
        const Twiddles twiddles = tabled ? table.from(j0) : tw.view();
        if (len <= 8)
        {
            shortComplexStage(re, im, n, len, twiddles);
            continue;
        }
        const ComplexKernel kernel = complexKernelFor(count);
        sweep(j0, 2 * len, n - 1, len - j0, [&](Index base) {
            float* r = re + base;
            float* q = im + base;
            kernel(r, r + len4, r + 2 * len4, r + 3 * len4, q, q + len4, q + 2 * len4, q + 3 * len4, twiddles, count);
        });
    }
}

// The paths this processor can take, the fastest first, found once when the module loads (a
// call before that finds none and runs the passes here).
struct Paths
{
    const FftPath* items[3];
    int count;
};

Paths findPaths() noexcept
{
    __builtin_cpu_init();
    Paths paths{{}, 0};
    if (__builtin_cpu_supports("avx512f"))
        paths.items[paths.count++] = &fftAvx512Path();
    if (__builtin_cpu_supports("avx2"))
        paths.items[paths.count++] = &fftAvx2Path();
    paths.items[paths.count++] = &fftSse2Path();
    return paths;
}

const Paths s_paths = findPaths();

const FftPath* fastestPath() noexcept
{
    return s_paths.count > 0 ? s_paths.items[0] : nullptr;
}

// The recurrences' starting values, where the size has no tables.
StartingValues startFor(int n, int m) noexcept
{
    Twiddles unused;
    return complexStageTwiddles(m, m, unused) ? StartingValues{} : startingValues(n);
}
}  // namespace

int fftLog2(int n) noexcept
{
    // A power-of-two test rather than a doubling counter, which would overflow above 2^30.
    if (n <= 1 || !std::has_single_bit(unsigned(n)))
        return 0;
    return std::countr_zero(unsigned(n));
}

std::span<const FftPath* const> fftPaths() noexcept
{
    return {s_paths.items, std::size_t(s_paths.count)};
}

void realFftOn(const FftPath* path, float* x, int n) noexcept
{
    const int m = fftLog2(n);
    if (m == 0 || x == nullptr || (path != nullptr && path->real(x, m)))
        return;
    const StartingValues start = startFor(n, m);
    const Index size = n;

    bitReverseThenPairs(x, size);
    for (int k = 2; k <= m; ++k)
        realStage(x, size, m, k, start);
}

void complexFftOn(const FftPath* path, float* re, float* im, int n) noexcept
{
    const int m = fftLog2(n);
    if (m == 0 || re == nullptr || im == nullptr || (path != nullptr && path->complex(re, im, m)))
        return;
    const StartingValues start = startFor(n, m);
    const Index size = n;

    for (int k = m; k >= 2; --k)
        complexStage(re, im, size, m, k, start);
    pairsThenBitReverse(re, im, size);
}

void realFft(float* x, int n) noexcept
{
    realFftOn(fastestPath(), x, n);
}

void complexFft(float* re, float* im, int n) noexcept
{
    complexFftOn(fastestPath(), re, im, n);
}
