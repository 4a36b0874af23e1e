#include "dsp/Fft.h"

#include <cmath>
#include <cstddef>

namespace
{
using Index = std::ptrdiff_t;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSixPi = 18.84955592153876;
constexpr float kSqrtHalf = 0.70710677f;

struct Rotation
{
    float c;
    float s;
};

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

inline void doubleAngle(Rotation& r) noexcept
{
    const float c = r.c * r.c - r.s * r.s;
    const float s = r.s * r.c + r.s * r.c;
    r = {c, s};
}

inline void rotate(Rotation& r, const Rotation& step) noexcept
{
    const float c = r.c * step.c - r.s * step.s;
    const float s = r.c * step.s + r.s * step.c;
    r = {c, s};
}

// Non-temporal hint for data a few butterflies ahead; never forms a pointer past the array.
inline void prefetchAhead(const float* data, Index index, Index n) noexcept
{
    if (index < n)
        __builtin_prefetch(data + index, 1, 0);
}

// The split-radix index sweep: bases s, s + d, ... below lim, then s = 2d - b, d = 4d, while
// s < lim. Visits exactly the L-shaped butterfly positions.
template <typename Butterfly>
inline void sweep(Index s, Index d, Index lim, Index b, Butterfly&& butterfly) noexcept
{
    while (s < lim)
    {
        for (Index i = s; i < lim; i += d)
            butterfly(i, d);
        s = 2 * d - b;
        d = 4 * d;
    }
}

template <int kArrays>
void bitReverse(float* const (&data)[kArrays], Index n) noexcept
{
    Index j = 0;
    for (Index i = 0; i < n - 1; ++i)
    {
        if (i < j)
        {
            for (float* a : data)
            {
                const float t = a[i];
                a[i] = a[j];
                a[j] = t;
            }
        }
        Index k = n / 2;
        while (k <= j)
        {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// Length-2 butterflies of both transforms.
inline void pairButterflies(float* x, Index n) noexcept
{
    sweep(0, 4, n, 2, [x, n](Index i, Index d) {
        prefetchAhead(x, i + 6 * d, n);
        const float a = x[i];
        const float b = x[i + 1];
        x[i] = a + b;
        x[i + 1] = a - b;
    });
}

void realStage(float* x, Index n, Index len, const StartingValues& start, int doublings) noexcept
{
    const Index len4 = len / 4;
    const Index len8 = len / 8;

    sweep(0, 2 * len, n, len, [x, n, len4, len8](Index i, Index d) {
        prefetchAhead(x, i + 6 * d, n);
        Index i1 = i;
        Index i2 = i1 + len4;
        Index i3 = i2 + len4;
        Index i4 = i3 + len4;
        float t1 = x[i4] + x[i3];
        x[i4] = x[i4] - x[i3];
        x[i3] = x[i1] - t1;
        x[i1] = x[i1] + t1;
        if (len4 > 1)
        {
            i1 += len8;
            i2 += len8;
            i3 += len8;
            i4 += len8;
            t1 = (x[i3] + x[i4]) * kSqrtHalf;
            const float t2 = (x[i3] - x[i4]) * kSqrtHalf;
            x[i4] = x[i2] - t1;
            x[i3] = -x[i2] - t1;
            x[i2] = x[i1] - t2;
            x[i1] = x[i1] + t2;
        }
    });

    if (len8 < 2)
        return;
    Rotation step1 = start.first;
    Rotation step3 = start.third;
    for (int k = 0; k < doublings; ++k)
    {
        doubleAngle(step1);
        doubleAngle(step3);
    }
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    for (Index j = 1; j < len8; ++j)
    {
        rotate(w1, step1);
        rotate(w3, step3);
        const float cc1 = w1.c, ss1 = w1.s, cc3 = w3.c, ss3 = w3.s;
        sweep(0, 2 * len, n, len, [=](Index i, Index d) {
            prefetchAhead(x, i + 6 * d, n);
            const Index i1 = i + j;
            const Index i2 = i1 + len4;
            const Index i3 = i2 + len4;
            const Index i4 = i3 + len4;
            const Index i5 = i + len4 - j;
            const Index i6 = i5 + len4;
            const Index i7 = i6 + len4;
            const Index i8 = i7 + len4;
            const float t1 = x[i3] * cc1 + x[i7] * ss1;
            const float t2 = x[i7] * cc1 - x[i3] * ss1;
            float t3 = x[i4] * cc3 + x[i8] * ss3;
            float t4 = x[i8] * cc3 - x[i4] * ss3;
            const float t5 = t1 + t3;
            const float t6 = t2 + t4;
            t3 = t1 - t3;
            t4 = t2 - t4;
            const float a2 = x[i2];
            const float a5 = x[i5];
            x[i8] = x[i6] + t6;
            x[i3] = t6 - x[i6];
            x[i4] = a2 - t3;
            x[i7] = -a2 - t3;
            x[i6] = x[i1] - t5;
            x[i1] = x[i1] + t5;
            x[i5] = a5 - t4;
            x[i2] = a5 + t4;
        });
    }
}

void complexStage(float* re, float* im, Index n, Index len, const Rotation& step1, const Rotation& step3) noexcept
{
    const Index len4 = len / 4;
    Rotation w1{1.0f, 0.0f};
    Rotation w3{1.0f, 0.0f};
    for (Index j = 0; j < len4; ++j)
    {
        const float cc1 = w1.c, ss1 = w1.s, cc3 = w3.c, ss3 = w3.s;
        sweep(j, 2 * len, n - 1, len - j, [=](Index i0, Index d) {
            prefetchAhead(re, i0 + 6 * d, n);
            prefetchAhead(im, i0 + 6 * d, n);
            const Index i1 = i0 + len4;
            const Index i2 = i1 + len4;
            const Index i3 = i2 + len4;
            float r1 = re[i0] - re[i2];
            re[i0] = re[i0] + re[i2];
            float r2 = re[i1] - re[i3];
            re[i1] = re[i1] + re[i3];
            const float q1 = im[i0] - im[i2];
            im[i0] = im[i0] + im[i2];
            float q2 = im[i1] - im[i3];
            im[i1] = im[i1] + im[i3];
            const float q3 = r1 - q2;
            r1 = r1 + q2;
            q2 = r2 - q1;
            r2 = r2 + q1;
            re[i2] = r1 * cc1 - q2 * ss1;
            im[i2] = -(q2 * cc1) - r1 * ss1;
            re[i3] = q3 * cc3 + r2 * ss3;
            im[i3] = r2 * cc3 - q3 * ss3;
        });
        rotate(w1, step1);
        rotate(w3, step3);
    }
}
}  // namespace

int fftLog2(int n) noexcept
{
    if (n <= 1 || (n & (n - 1)) != 0)
        return 0;
    int m = 0;
    while ((n >> m) != 1)
        ++m;
    return m;
}

void realFft(float* x, int n) noexcept
{
    const int m = fftLog2(n);
    if (m == 0 || x == nullptr)
        return;
    const StartingValues start = startingValues(n);
    const Index size = n;

    bitReverse<1>({x}, size);
    pairButterflies(x, size);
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
    pairButterflies(re, size);
    pairButterflies(im, size);
    bitReverse<2>({re, im}, size);
}
