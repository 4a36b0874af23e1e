/*
 * Checks the in-place FFTs against independent sources of truth: a direct long double sum for
 * accuracy, hand-computed spectra for layout and sign, a plain float model for equality of values,
 * and recorded hashes for exact bits. The transforms overwrite their input, so each test computes
 * its reference or copies the data before calling them. The accuracy tests scale their error by
 * the largest bin, while the model and hash tests allow no difference at all. The hash test also
 * repeats the work on each available path and at two array offsets, expecting one result from all
 * of them.
 */
#include "dsp/Fft.h"
#include "dsp/FftPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace
{
using LongComplex = std::complex<long double>;

// Reference transform in long double with exactly reduced angles.
std::vector<LongComplex> naiveDft(const std::vector<float>& re, const std::vector<float>& im)
{
    const size_t n = re.size();
    const long double twoPi = 6.283185307179586476925286766559L;
    std::vector<LongComplex> roots(n);
    // The table holds one full turn of exp(-2πik/n), so each root is computed directly and carries
    // no error accumulated from its neighbours.
    for (size_t k = 0; k < n; ++k)
        roots[k] = std::polar(1.0L, -twoPi * (long double)k / (long double)n);
    std::vector<LongComplex> out(n);
    for (size_t k = 0; k < n; ++k)
    {
        LongComplex sum = 0;
        // Reducing k * t modulo n as an integer loses nothing, unlike reducing a large angle. For
        // n = 8, k = 3, t = 5 the product 15 picks root 7. The array im must be at least as long
        // as re.
        for (size_t t = 0; t < n; ++t)
            sum += LongComplex(re[t], im[t]) * roots[(k * t) % n];
        out[k] = sum;
    }
    return out;
}

// The generator's sequence is fixed by the standard but the distribution's mapping to floats is
// not, so these values suit comparisons made within one run, not recorded results.
std::vector<float> noise(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(size_t(n), 0.0f);
    for (float& x : v)
        x = dist(rng);
    return v;
}

// Largest bin magnitude, used by the accuracy tests as a divisor, so the spectrum must have a
// nonzero bin. An empty one gives 0.
long double peak(const std::vector<LongComplex>& x)
{
    long double m = 0;
    for (const LongComplex& v : x)
        m = std::max(m, std::abs(v));
    return m;
}

// Re X[k] for the packed real layout.
float packedRe(const std::vector<float>& x, int k)
{
    return x[size_t(k)];
}
// Imaginary parts are stored backwards from the end: for n = 64, bin 7 has its real part at
// element 7 and its imaginary part at 57. Bins 0 and n/2 of a real signal have no imaginary part
// and no slot for one, hence the literal zero.
float packedIm(const std::vector<float>& x, int k)
{
    const int n = int(x.size());
    return (k == 0 || k == n / 2) ? 0.0f : x[size_t(n - k)];
}

// Golden model: the transforms written out step by step in their plainest form, one j at a
// time, twiddles rotated in the j loop, the textbook bit reversal. The library's loops are
// reorganised for speed and must give the same floats bit for bit; change this model only with
// the arithmetic itself, never to follow an optimisation.
namespace plain
{
// Cosine and sine of one angle, used both as a running twiddle and as the step that advances it.
struct Pair
{
    float c, s;
};

// Turns the angle's pair into that of twice the angle. Both results go to locals first because
// each needs the old c and s. The sine stays a sum of two products, as the order of the arithmetic
// is what the model pins down.
void doubleAngle(Pair& p)
{
    const float c = p.c * p.c - p.s * p.s;
    const float s = p.s * p.c + p.s * p.c;
    p = {c, s};
}

// Adds step's angle to p's. Rounding accumulates from call to call, so a twiddle's exact float
// depends on having been reached by this chain of rotations from (1, 0); computing it directly
// could change the last bits.
void rotate(Pair& p, const Pair& step)
{
    const float c = p.c * step.c - p.s * step.s;
    const float s = p.c * step.s + p.s * step.c;
    p = {c, s};
}

// Gives the pairs for π/n and 3π/n, computed in double and rounded to float once. That is half the
// step of the longest stage, so both transforms double at least once before using it.
void starting(int n, Pair& first, Pair& third)
{
    const double a1 = 6.283185307179586 / (2.0 * n);
    const double a3 = 18.84955592153876 / (2.0 * n);
    first = {float(std::cos(a1)), float(std::sin(a1))};
    third = {float(std::cos(a3)), float(std::sin(a3))};
}

// Visits the starts of the blocks that a split-radix stage works on, which are not evenly spaced.
// With s = 0, d = 4, lim = 16, b = 2 the first round gives 0, 4, 8, 12, the second starts at 6
// with stride 16 and gives only 6, and the next start, 30, ends the loop.
template <typename F>
void sweep(int s, int d, int lim, int b, F f)
{
    while (s < lim)
    {
        for (int i = s; i < lim; i += d)
            f(i);
        // The new start is built from the old stride, so it must be set before d is multiplied.
        s = 2 * d - b;
        d = 4 * d;
    }
}

// Applies one permutation to all the arrays, keeping real and imaginary parts together. Here j is
// i with its bits reversed: for n = 8 it runs 0, 4, 2, 6, 1, 5, 3, and the swaps are 1 with 4 and
// 3 with 6. The last index is its own reversal and must stay out of the loop, because from j = n -
// 1 the carry loop below would reach k = 0 and never end.
void bitReverse(std::vector<float*> arrays, int n)
{
    int j = 0;
    for (int i = 0; i <= n - 2; ++i)
    {
        // Each pair comes up twice, once from either side; swapping only when i < j keeps the
        // second visit from undoing the first.
        if (i < j)
            for (float* a : arrays)
                std::swap(a[i], a[j]);
        // Adds one to j from the top bit downwards: set bits are cleared until a clear one is
        // found, which is then set.
        int k = n / 2;
        while (k <= j)
        {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// Length-2 butterflies on the blocks that the split-radix scheme leaves at that size. The real
// transform runs them first, after the reordering, and the complex one runs them last, before it.
void pairs(std::vector<float*> arrays, int n)
{
    sweep(0, 4, n, 2, [&](int i) {
        for (float* x : arrays)
        {
            const float a = x[i], b = x[i + 1];
            x[i] = a + b;
            x[i + 1] = a - b;
        }
    });
}

// Reorders first, then merges ever longer blocks, leaving the packed layout in x. The model checks
// nothing, so n must be a power of two from 2 up. For n = 2 the length loop does not run and the
// single sum and difference is the whole result.
void realFft(float* x, int n)
{
    Pair first, third;
    starting(n, first, third);
    bitReverse({x}, n);
    pairs({x}, n);
    for (int len = 4; len <= n; len *= 2)
    {
        const int len4 = len / 4, len8 = len / 8;
        sweep(0, 2 * len, n, len, [&](int i) {
            int i1 = i, i2 = i + len4, i3 = i2 + len4, i4 = i3 + len4;
            float t1 = x[i4] + x[i3];
            x[i4] = x[i4] - x[i3];
            x[i3] = x[i1] - t1;
            x[i1] = x[i1] + t1;
            // Handles the element an eighth of the way in, where the two mirrored index groups of
            // the general loop would meet and the twiddle's sine and cosine are both √½. At length
            // 4 there is no such element.
            if (len4 > 1)
            {
                i1 += len8, i2 += len8, i3 += len8, i4 += len8;
                t1 = (x[i3] + x[i4]) * 0.70710677f;
                const float t2 = (x[i3] - x[i4]) * 0.70710677f;
                x[i4] = x[i2] - t1;
                // Negating first and then subtracting is not the same as negating the sum: with
                // x[i2] = +0 and t1 = -0 this gives +0, the other form -0.
                x[i3] = -x[i2] - t1;
                x[i2] = x[i1] - t2;
                x[i1] = x[i1] + t2;
            }
        });
        Pair step1 = first, step3 = third;
        // Doubles once for each halving from 2n down to len, which brings the step to 2π/len. For
        // n = 16 and len = 4, v runs 8, 4, 2, so π/16 is doubled three times to π/2.
        for (int v = 2 * n / len; v > 1; v /= 2)
        {
            doubleAngle(step1);
            doubleAngle(step3);
        }
        Pair w1{1.0f, 0.0f}, w3{1.0f, 0.0f};
        // Each j updates two mirrored groups of four. For len = 16 and j = 1 these are 1, 5, 9, 13
        // and 3, 7, 11, 15, while the steps above took 0, 4, 8, 12 and 2, 6, 10, 14. The twiddles
        // turn before use because j starts at 1.
        for (int j = 1; j < len8; ++j)
        {
            rotate(w1, step1);
            rotate(w3, step3);
            sweep(0, 2 * len, n, len, [&](int i) {
                const int i1 = i + j, i2 = i1 + len4, i3 = i2 + len4, i4 = i3 + len4;
                const int i5 = i + len4 - j, i6 = i5 + len4, i7 = i6 + len4, i8 = i7 + len4;
                const float t1 = x[i3] * w1.c + x[i7] * w1.s;
                const float t2 = x[i7] * w1.c - x[i3] * w1.s;
                float t3 = x[i4] * w3.c + x[i8] * w3.s;
                float t4 = x[i8] * w3.c - x[i4] * w3.s;
                const float t5 = t1 + t3, t6 = t2 + t4;
                t3 = t1 - t3;
                t4 = t2 - t4;
                // Saved because x[i5] is overwritten before x[i2] receives its final value.
                // Likewise x[i6] must be read for x[i8] and x[i3] before it takes its own new
                // value.
                const float a2 = x[i2], a5 = x[i5];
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
}

// Works the other way round from the real transform: it splits from length n downwards, finishes
// with the pairs and reorders last. One doubling per stage is therefore enough to keep step1 at
// 2π/len. For n = 2 only the pairs do any work.
void complexFft(float* re, float* im, int n)
{
    Pair step1, step3;
    starting(n, step1, step3);
    for (int len = n; len >= 4; len /= 2)
    {
        const int len4 = len / 4;
        doubleAngle(step1);
        doubleAngle(step3);
        Pair w1{1.0f, 0.0f}, w3{1.0f, 0.0f};
        for (int j = 0; j < len4; ++j)
        {
            // Passing len - j as the offset keeps j in every later start, since 2 * (2 * len) -
            // (len - j) = 3 * len + j.
            sweep(j, 2 * len, n - 1, len - j, [&](int i0) {
                const int i1 = i0 + len4, i2 = i1 + len4, i3 = i2 + len4;
                // The sums stay in the first half for a transform of half the length; the
                // differences, turned by one and three times the angle, fill the two quarters
                // behind it. Differences are taken before the sums overwrite their operands.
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
                re[i2] = r1 * w1.c - q2 * w1.s;
                im[i2] = -(q2 * w1.c) - r1 * w1.s;
                re[i3] = q3 * w3.c + r2 * w3.s;
                im[i3] = r2 * w3.c - q3 * w3.s;
            });
            // Turned after use, as j = 0 needs the unrotated (1, 0).
            rotate(w1, step1);
            rotate(w3, step3);
        }
    }
    pairs({re, im}, n);
    bitReverse({re, im}, n);
}
}  // namespace plain

TEST(FftLog2, SizesAndRejects)
{
    const struct
    {
        int n;
        int expected;
    } cases[] = {{2, 1},
                 {4, 2},
                 {2048, 11},
                 {1 << 30, 30},
                 {1, 0},
                 {0, 0},
                 {-2, 0},
                 {-2048, 0},
                 {3, 0},
                 {6, 0},
                 {2049, 0},
                 {INT_MAX, 0},
                 {INT_MIN, 0},
                 {(1 << 30) + 1, 0},
                 {(1 << 30) + (1 << 29), 0}};
    // Only powers of two from 2 up have a nonzero result, so 0 serves as the rejection. Size 1 is
    // expected to be rejected too, although its logarithm is 0.
    for (const auto& c : cases)
        EXPECT_EQ(fftLog2(c.n), c.expected) << "n = " << c.n;
}

TEST(RealFft, MatchesLongDoubleDft)
{
    for (int n : {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048})
    {
        std::vector<float> x = noise(n, unsigned(n));
        const std::vector<LongComplex> ref = naiveDft(x, std::vector<float>(size_t(n), 0.0f));
        realFft(x.data(), n);
        const long double scale = peak(ref);
        long double worst = 0;
        // Bins above n/2 of a real signal mirror the lower ones and are not in the packed layout.
        for (int k = 0; k <= n / 2; ++k)
        {
            worst = std::max(worst, std::abs(packedRe(x, k) - ref[size_t(k)].real()));
            worst = std::max(worst, std::abs(packedIm(x, k) - ref[size_t(k)].imag()));
        }
        EXPECT_LT(worst / scale, 1.5e-5L) << "n = " << n;
    }
}

TEST(ComplexFft, MatchesLongDoubleDft)
{
    for (int n : {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048})
    {
        std::vector<float> re = noise(n, unsigned(n) * 3u);
        std::vector<float> im = noise(n, unsigned(n) * 3u + 1u);
        const std::vector<LongComplex> ref = naiveDft(re, im);
        complexFft(re.data(), im.data(), n);
        const long double scale = peak(ref);
        long double worst = 0;
        for (int k = 0; k < n; ++k)
            worst = std::max(worst, std::abs(LongComplex(re[size_t(k)], im[size_t(k)]) - ref[size_t(k)]));
        EXPECT_LT(worst / scale, 3e-5L) << "n = " << n;
    }
}

TEST(RealFft, KnownTransforms)
{
    const int n = 64;
    const double twoPi = 6.283185307179586;
    const struct
    {
        const char* name;
        std::vector<float> input;
        // The sine case fixes the sign convention: with exp(-i…) a sine in bin 7 has imaginary
        // part -n/2 = -32, stored at element 57. The cosine puts +32 in the real slot of its bin,
        // and the constant gives 64 * 0.5 = 32 in bin 0.
        std::vector<float> expected;  // packed layout
    } cases[] = {
        {"pair", {3.0f, 5.0f}, {8.0f, -2.0f}},
        {"impulse",
         [] {
             std::vector<float> v(64, 0.0f);
             v[0] = 1.0f;
             return v;
         }(),
         [] {
             std::vector<float> v(64, 0.0f);
             for (int k = 0; k <= 32; ++k)
                 v[size_t(k)] = 1.0f;
             return v;
         }()},
        {"constant", std::vector<float>(64, 0.5f),
         [] {
             std::vector<float> v(64, 0.0f);
             v[0] = 32.0f;
             return v;
         }()},
        {"cosine bin 5",
         [&] {
             std::vector<float> v(64);
             for (int t = 0; t < n; ++t)
                 v[size_t(t)] = float(std::cos(twoPi * 5 * t / n));
             return v;
         }(),
         [] {
             std::vector<float> v(64, 0.0f);
             v[5] = 32.0f;
             return v;
         }()},
        {"sine bin 7",
         [&] {
             std::vector<float> v(64);
             for (int t = 0; t < n; ++t)
                 v[size_t(t)] = float(std::sin(twoPi * 7 * t / n));
             return v;
         }(),
         [] {
             std::vector<float> v(64, 0.0f);
             v[64 - 7] = -32.0f;
             return v;
         }()},
    };
    for (const auto& c : cases)
    {
        std::vector<float> x = c.input;
        realFft(x.data(), int(x.size()));
        for (size_t k = 0; k < x.size(); ++k)
            EXPECT_NEAR(x[k], c.expected[k], 2e-5f) << c.name << " element " << k;
    }
}

TEST(ComplexFft, KnownTransforms)
{
    std::vector<float> re = {3.0f, 5.0f}, im = {-1.0f, 2.0f};
    complexFft(re.data(), im.data(), 2);
    // Exact comparison is fair here, as length 2 needs only sums and differences of small
    // integers: 3 + 5 and 3 - 5, -1 + 2 and -1 - 2.
    EXPECT_EQ(re, (std::vector<float>{8.0f, -2.0f}));
    EXPECT_EQ(im, (std::vector<float>{1.0f, -3.0f}));

    const int n = 128;
    std::vector<float> impulseRe(size_t(n), 0.0f), impulseIm(size_t(n), 0.0f);
    impulseRe[0] = 1.0f;
    complexFft(impulseRe.data(), impulseIm.data(), n);
    std::vector<float> constRe(size_t(n), 0.25f), constIm(size_t(n), 0.0f);
    complexFft(constRe.data(), constIm.data(), n);
    for (int k = 0; k < n; ++k)
    {
        EXPECT_NEAR(impulseRe[size_t(k)], 1.0f, 1e-6f);
        EXPECT_NEAR(impulseIm[size_t(k)], 0.0f, 1e-6f);
        EXPECT_NEAR(constRe[size_t(k)], k == 0 ? 32.0f : 0.0f, 1e-5f);
        EXPECT_NEAR(constIm[size_t(k)], 0.0f, 1e-5f);
    }
}

TEST(ComplexFft, RealInputIsConjugateSymmetricAndAgreesWithRealFft)
{
    const int n = 256;
    std::vector<float> re = noise(n, 11u), im(size_t(n), 0.0f);
    // Copied before complexFft overwrites re, so both transforms see the same signal.
    std::vector<float> packed = re;
    complexFft(re.data(), im.data(), n);
    realFft(packed.data(), n);
    float scale = 0.0f;
    for (int k = 0; k < n; ++k)
        scale = std::max(scale, std::hypot(re[size_t(k)], im[size_t(k)]));
    const float tol = 3e-5f * scale;
    for (int k = 1; k < n / 2; ++k)
    {
        EXPECT_NEAR(re[size_t(n - k)], re[size_t(k)], tol) << k;
        EXPECT_NEAR(im[size_t(n - k)], -im[size_t(k)], tol) << k;
        EXPECT_NEAR(packedRe(packed, k), re[size_t(k)], tol) << k;
        EXPECT_NEAR(packedIm(packed, k), im[size_t(k)], tol) << k;
    }
    // Bin n/2 is its own mirror image, so the loop leaves it out and only its real part is
    // compared.
    EXPECT_NEAR(packed[size_t(n / 2)], re[size_t(n / 2)], tol);
}

TEST(Fft, RejectedSizesLeaveDataUntouched)
{
    for (int n : {0, 1, 3, 6, 12, -4})
    {
        // Sixteen elements cover every size in the list, so a transform that wrongly ran on 12
        // would stay inside the arrays and show up as changed noise.
        std::vector<float> re = noise(16, 5u), im = noise(16, 6u);
        const std::vector<float> re0 = re, im0 = im;
        realFft(re.data(), n);
        complexFft(re.data(), im.data(), n);
        EXPECT_EQ(re, re0) << n;
        EXPECT_EQ(im, im0) << n;
    }
}
}  // namespace

namespace
{
TEST(Fft, SameFloatsAsThePlainStepByStepTransforms)
{
    for (int n = 2; n <= 16384; n *= 2)
    {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        std::vector<float> x = noise(n, unsigned(n) + 100u);
        std::vector<float> expected = x;
        realFft(x.data(), n);
        plain::realFft(expected.data(), n);
        // Vector equality treats -0 and +0 as equal, so a changed sign of zero passes here and is
        // caught only by the hashes of the recorded test.
        EXPECT_EQ(x, expected) << "realFft";

        std::vector<float> re = noise(n, unsigned(n) + 200u), im = noise(n, unsigned(n) + 300u);
        std::vector<float> expectedRe = re, expectedIm = im;
        complexFft(re.data(), im.data(), n);
        plain::complexFft(expectedRe.data(), expectedIm.data(), n);
        EXPECT_EQ(re, expectedRe) << "complexFft, real parts";
        EXPECT_EQ(im, expectedIm) << "complexFft, imaginary parts";
    }
}
}  // namespace

namespace
{
// Deterministic inputs that do not depend on the standard library's distributions: uniform in
// [-1, 1), a wide range of magnitudes (2^-16 .. 2^15), and mostly signed zeros with a few small
// integers (the sign of every zero in the output depends on the order of the operations).
enum class Input
{
    Uniform,
    WideRange,
    SignedZeros,
};

// The state wraps modulo 2^32 by unsigned arithmetic, and the values are taken from its upper bits
// because the low bits of such a generator repeat after short periods.
std::vector<float> deterministicInput(Input kind, int n, std::uint32_t seed)
{
    std::vector<float> v(static_cast<size_t>(n));
    std::uint32_t state = seed;
    for (float& x : v)
    {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t r = state;
        switch (kind)
        {
        case Input::Uniform:
            // 24 bits less 2^23 fit a float exactly and the divisor is a power of two, so nothing
            // rounds: 0 gives -1 and the largest value gives 1 - 2^-23.
            x = float(std::int32_t(r >> 8) - (1 << 23)) / float(1 << 23);
            break;
        case Input::WideRange:
            // Mantissa and exponent come from separate bits of r; the exponent runs from -16 to
            // 15.
            x = std::ldexp(float(std::int32_t(r >> 16) - 32768) / 32768.0f, int((r >> 8) & 31) - 16);
            break;
        case Input::SignedZeros:
            // One value of the top four bits in sixteen gives an integer from -3 to 4. Otherwise
            // the top bit chooses the sign of the zero.
            x = (r >> 28) == 0 ? float(int((r >> 24) & 7) - 3) : ((r >> 31) != 0 ? -0.0f : 0.0f);
            break;
        }
    }
    return v;
}

// FNV-1a over the bytes of the floats' bit patterns.
std::uint64_t bitHash(const std::vector<float>& values, std::uint64_t h = 14695981039346656037ull)
{
    for (float f : values)
    {
        // Copying the bits keeps -0 and +0 apart, and taking bytes by shifting, lowest first,
        // makes the hash independent of the machine's byte order.
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int k = 0; k < 4; ++k)
        {
            h ^= (bits >> (8 * k)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// The transforms' output bits as recorded before their loops were reorganised: any change of
// the arithmetic, or of its order for any element, shows here (signed zeros included).
TEST(Fft, OutputBitsAsRecorded)
{
    // The columns are indexed by the enumerators of Input in their declared order, so reordering
    // those would compare against the wrong hashes. The seeds used below are part of the recorded
    // results as well.
    const struct
    {
        int n;
        std::uint64_t real[3];
        std::uint64_t complex[3];
    } recorded[] = {
        {2,
         {0x9405245f514a5311u, 0x6c5febdde790c236u, 0xa8c7f832281a39c5u},
         {0x885040e67644809du, 0x08d83e19dfcb6baeu, 0xd898371430925465u}},
        {4,
         {0x9c08373b0bf7f254u, 0xd04093fb1b0b82b4u, 0x88201fb960ff6465u},
         {0x133b0848c8943745u, 0x1053084399fe4621u, 0xc1acbf429b05ff25u}},
        {8,
         {0x398c924ae522f93bu, 0xdb6b86951042bb8bu, 0x90090793212fe5f4u},
         {0xe5986ed4d06705a9u, 0x52da7cdb8483bc6cu, 0x11be07eb0c3892e5u}},
        {16,
         {0xb7998cdac2787673u, 0xb9b109b6cca790f1u, 0x296d242e352e98b8u},
         {0x8fe7511992ab8dd6u, 0x7e6a47e51ad53cbeu, 0x9f385f0212d97b24u}},
        {32,
         {0x9e2ebd56ae03823bu, 0xa7d26f5775d895cbu, 0x8c8840203ea54ff0u},
         {0x37fb43125bac891au, 0x4f61a1719cb79497u, 0xa800c2a3ed2df1bdu}},
        {64,
         {0x63fcba11993010a0u, 0x3ef5bf97300a759eu, 0xa2159daec83a2e27u},
         {0x34abe5c2cfbd9f46u, 0xe5b8f150dd1cd6b2u, 0x7ea404e56e5b08e4u}},
        {128,
         {0x2710599f58e370c8u, 0xe0e65ec488ef5330u, 0x1613f80cf695e195u},
         {0xe78df71738cc3a3bu, 0xb790b00918860041u, 0xf517347ce6a8f7d8u}},
        {256,
         {0x71bb51b2ccf13b88u, 0x65be6d4509945432u, 0xc1ac690fdb429ec4u},
         {0x0847c778ce7bdfbbu, 0xa73780498346b4b9u, 0xab7e1ce1e29e2c5eu}},
        {512,
         {0x51d7d3de82cd2a46u, 0xca0c8e3e8c21133du, 0x2fb0a2c935128a90u},
         {0x90513beb1bc52c65u, 0xf53116b03f331cd2u, 0x1f6923fd53612313u}},
        {1024,
         {0x5e2f837f8a76ede5u, 0xe73254a4197b61a7u, 0x2eb8b7f87eb868b1u},
         {0xf6d74da660138083u, 0x2994ef789dd7af93u, 0x723ae905cbedc9d3u}},
        {2048,
         {0x1da520c1048eece9u, 0x2d36abcda950cc59u, 0xef7f84f67cc0ab3du},
         {0x9c231e2f429697cbu, 0xcc637fb24dfef98fu, 0xe7a47678b105843cu}},
        {4096,
         {0x29f4014326df284eu, 0x210309caf0e8535bu, 0xf6f0b0c8907ad168u},
         {0xfc4c5f4b540af1c9u, 0x84d829c2e053f965u, 0x630ebd98fef5965eu}},
        {8192,
         {0x786b1f80d31ccee9u, 0x4d5979ba90096cc9u, 0xa09eaaefd57f60ffu},
         {0x341838b4e343a216u, 0x5d533809a2589e69u, 0x0b13d42f179cf830u}},
        {16384,
         {0x9d47bba313f7361fu, 0x64558d51899d65fdu, 0x80de5652ddfb2c15u},
         {0x6788313546338554u, 0x701e477202a52a02u, 0xc5cb046fe40f5101u}},
        {32768,
         {0x1c23f735ed24e27bu, 0xbcaa7c345aa54196u, 0xf28617f742f7d3ffu},
         {0x394a96876e5bbed5u, 0x56e1a2b00c21460fu, 0xde2f8b4b185a8605u}},
        {65536,
         {0xf8c04a01a992c801u, 0xe3574fe354bd7107u, 0x57d0bf70f6ab7c08u},
         {0xca113a2f6fb5a9cau, 0xdc69eaa6ec69e5b7u, 0x733c3c080cbe8dd8u}},
    };
    // Every path this processor has, and the passes that take the sizes the paths do not cover;
    // the arrays on their allocation's boundary and one float past it.
    std::vector<const FftPath*> paths(fftPaths().begin(), fftPaths().end());
    paths.push_back(nullptr);
    const auto shifted = [](const std::vector<float>& values, int shift) {
        // With shift 1 a zero element goes in front and the transform gets a pointer just past it;
        // unshifted drops that element again so the hash covers only the n results.
        std::vector<float> storage(values.size() + size_t(shift));
        std::copy(values.begin(), values.end(), storage.begin() + shift);
        return storage;
    };
    const auto unshifted = [](const std::vector<float>& storage, int shift) {
        return std::vector<float>(storage.begin() + shift, storage.end());
    };
    for (const FftPath* path : paths)
    {
        for (int shift : {0, 1})
        {
            // The same row serves every path and both shifts, so the paths must also agree with
            // each other to the last bit.
            for (const auto& row : recorded)
            {
                for (int kind = 0; kind < 3; ++kind)
                {
                    SCOPED_TRACE(testing::Message() << (path != nullptr ? path->name : "own passes") << ", shift "
                                                    << shift << ", n = " << row.n << ", input " << kind);
                    const unsigned n = unsigned(row.n);
                    std::vector<float> x = shifted(deterministicInput(Input(kind), row.n, n + unsigned(kind)), shift);
                    realFftOn(path, x.data() + shift, row.n);
                    EXPECT_EQ(bitHash(unshifted(x, shift)), row.real[kind]) << "realFft";

                    std::vector<float> re =
                        shifted(deterministicInput(Input(kind), row.n, n * 7u + unsigned(kind)), shift);
                    // Offset by 3 so that, for the same n, no imaginary part reuses the seed of a
                    // real part of any kind.
                    std::vector<float> im =
                        shifted(deterministicInput(Input(kind), row.n, n * 7u + unsigned(kind) + 3u), shift);
                    complexFftOn(path, re.data() + shift, im.data() + shift, row.n);
                    // The hash of the real parts is the starting value for the imaginary ones, so
                    // one number covers both arrays, in this order.
                    EXPECT_EQ(bitHash(unshifted(im, shift), bitHash(unshifted(re, shift))), row.complex[kind])
                        << "complexFft";
                }
            }
        }
    }
}
}  // namespace
