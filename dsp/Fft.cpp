#include "dsp/Fft.h"

#include "dsp/FftSteps.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
using namespace fft_steps;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSixPi = 18.84955592153876;

// (cos, sin) of 2 pi / (2n) and of 6 pi / (2n), evaluated in double.
struct StartingValues
{
    Rotation first;
    Rotation third;
};

StartingValues startingValues(int n) noexcept
{
    const double twoN = 2.0 * double(n);
    const double angle1 = kTwoPi / twoN;
    const double angle3 = kSixPi / twoN;
    return {{float(std::cos(angle1)), float(std::sin(angle1))},
            {float(std::cos(angle3)), float(std::sin(angle3))}};
}

using ComplexKernel = void (*)(float*, float*, float*, float*, float*, float*, float*, float*,
                               const TwiddleChunk&, Index) noexcept;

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

void realStage(float* x, Index n, Index len, const StartingValues& start, int doublings) noexcept
{
    const Index len4 = len / 4;
    const Index len8 = len / 8;
    if (len <= 8)
    {
        shortRealStage(x, n, len);
        return;
    }
    Rotation step1 = start.first;
    Rotation step3 = start.third;
    for (int k = 0; k < doublings; ++k)
    {
        doubleAngle(step1);
        doubleAngle(step3);
    }
    if (len == 16)
    {
        Rotation w1{1.0f, 0.0f};
        Rotation w3{1.0f, 0.0f};
        rotate(w1, step1);
        rotate(w3, step3);
        TwiddleChunk tw;
        tw.store(0, w1, w3);
        realStage16(x, n, tw);
        return;
    }

    sweep(0, 2 * len, n, len, [x, len4, len8](Index i) { realCornerButterflies(x, i, len4, len8); });
    // Butterflies of different j touch different elements: the j loop runs innermost over a
    // chunk of twiddles taken from the recurrence, so that it can be vectorised.
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    TwiddleChunk tw;
    // The first chunk takes j = 1 .. 63, so that the later ones start at multiples of kChunk.
    for (Index j0 = 1; j0 < len8; j0 = (j0 / kChunk + 1) * kChunk)
    {
        const Index count = std::min((j0 / kChunk + 1) * kChunk, len8) - j0;
        for (Index k = 0; k < count; ++k)
        {
            rotate(w1, step1);
            rotate(w3, step3);
            tw.store(k, w1, w3);
        }
        sweep(0, 2 * len, n, len, [&](Index i) {
            float* x1 = x + i + j0;
            float* x5 = x + i + len4 - j0;
            realButterflies(x1, x1 + len4, x1 + 2 * len4, x1 + 3 * len4, x5, x5 + len4, x5 + 2 * len4,
                            x5 + 3 * len4, tw, count);
        });
    }
}

void complexStage(float* re, float* im, Index n, Index len, const Rotation& step1, const Rotation& step3) noexcept
{
    const Index len4 = len / 4;
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    TwiddleChunk tw;
    // The bases of the sweep are the same for every j (s = j, b = len - j): the j loop runs
    // innermost over a chunk of twiddles, contiguous in memory.
    for (Index j0 = 0; j0 < len4; j0 += kChunk)
    {
        const Index count = std::min(kChunk, len4 - j0);
        for (Index k = 0; k < count; ++k)
        {
            tw.store(k, w1, w3);
            rotate(w1, step1);
            rotate(w3, step3);
        }
        if (len <= 8)
        {
            shortComplexStage(re, im, n, len, tw);
            continue;
        }
        const ComplexKernel kernel = complexKernelFor(count);
        sweep(j0, 2 * len, n - 1, len - j0, [&](Index base) {
            float* r = re + base;
            float* q = im + base;
            kernel(r, r + len4, r + 2 * len4, r + 3 * len4, q, q + len4, q + 2 * len4, q + 3 * len4, tw, count);
        });
    }
}
}  // namespace

int fftLog2(int n) noexcept
{
    // A power-of-two test rather than a doubling counter, which would overflow above 2^30.
    if (n <= 1 || !std::has_single_bit(unsigned(n)))
        return 0;
    return std::countr_zero(unsigned(n));
}

void realFft(float* x, int n) noexcept
{
    const int m = fftLog2(n);
    if (m == 0 || x == nullptr)
        return;
    const StartingValues start = startingValues(n);
    const Index size = n;

    bitReverse<1>({x}, size);
    pairButterflies<1>({x}, size);
    // Stage len = 2^k takes its step pair from the starting pair doubled m + 1 - k times.
    for (int k = 2; k <= m; ++k)
        realStage(x, size, Index(1) << k, start, m + 1 - k);
}

void complexFft(float* re, float* im, int n) noexcept
{
    const int m = fftLog2(n);
    if (m == 0 || re == nullptr || im == nullptr)
        return;
    const StartingValues start = startingValues(n);
    const Index size = n;

    Rotation step1 = start.first;
    Rotation step3 = start.third;
    for (Index len = size; len >= 4; len /= 2)
    {
        doubleAngle(step1);
        doubleAngle(step3);
        complexStage(re, im, size, len, step1, step3);
    }
    pairButterflies<2>({re, im}, size);
    bitReverse<2>({re, im}, size);
}
