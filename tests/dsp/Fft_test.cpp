/*
 * Tests the real and complex in-place transforms in two ways. A slow long double DFT and inputs
 * with known spectra bound the error, while the plain namespace holds a float model whose results
 * must be matched exactly. Real spectra are read through packedRe and packedIm, which know the
 * packed layout. Because the transforms overwrite their input, each test computes its reference or
 * keeps a copy before the call.
 */
#include "dsp/Fft.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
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
    // The n roots are computed once and picked by (k * t) % n, so the angle is reduced in integers
    // without rounding. For n = 8, k = 3, t = 5 the index is 15 % 8 = 7.
    std::vector<LongComplex> roots(n);
    for (size_t k = 0; k < n; ++k)
        roots[k] = std::polar(1.0L, -twoPi * (long double)k / (long double)n);
    std::vector<LongComplex> out(n);
    for (size_t k = 0; k < n; ++k)
    {
        LongComplex sum = 0;
        for (size_t t = 0; t < n; ++t)
            sum += LongComplex(re[t], im[t]) * roots[(k * t) % n];
        out[k] = sum;
    }
    return out;
}

// Equal seeds give equal samples. The tests derive the seed from n, so each size gets its own
// data.
std::vector<float> noise(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> v(size_t(n), 0.0f);
    for (float& x : v)
        x = dist(rng);
    return v;
}

// Largest magnitude in the spectrum. The tests divide by it so that one error bound fits all
// sizes, although the values grow with n.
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
    // Real parts lie in order from index 0 to n/2.
    return x[size_t(k)];
}
float packedIm(const std::vector<float>& x, int k)
{
    const int n = int(x.size());
    // Imaginary parts fill the upper half backwards: for n = 8, Im X[1] is x[7] and Im X[3] is
    // x[5]. Bins 0 and n/2 have no slot because they are purely real for real input.
    return (k == 0 || k == n / 2) ? 0.0f : x[size_t(n - k)];
}

// Golden model: the transforms written out step by step in their plainest form, one j at a
// time, twiddles rotated in the j loop, the textbook bit reversal. The library's loops are
// reorganised for speed and must give the same floats bit for bit; change this model only with
// the arithmetic itself, never to follow an optimisation.
namespace plain
{
// Cosine and sine of one angle, used as a twiddle factor or as the step between two of them.
struct Pair
{
    float c, s;
};

void doubleAngle(Pair& p)
{
    // Both results need the old c and s, hence the temporaries. The exact form of each float
    // expression counts, since another grouping could round differently.
    const float c = p.c * p.c - p.s * p.s;
    const float s = p.s * p.c + p.s * p.c;
    p = {c, s};
}

// Adds the angle of step to p by a complex multiplication. Rounding errors build up from one j to
// the next, and the model has to reproduce them as well.
void rotate(Pair& p, const Pair& step)
{
    const float c = p.c * step.c - p.s * step.s;
    const float s = p.c * step.s + p.s * step.c;
    p = {c, s};
}

void starting(int n, Pair& first, Pair& third)
{
    // These are the angles 2 pi / (2n) and three times that, half of what the longest stage needs.
    // Callers therefore double at least once before use. Only the finished cosine and sine are
    // rounded to float.
    const double a1 = 6.283185307179586 / (2.0 * n);
    const double a3 = 18.84955592153876 / (2.0 * n);
    first = {float(std::cos(a1)), float(std::sin(a1))};
    third = {float(std::cos(a3)), float(std::sin(a3))};
}

// Visits the irregularly spaced blocks of a split-radix stage. For s = 0, d = 8, lim = 16, b = 4
// it calls f with 0 and 8, then restarts at 2 * 8 - 4 = 12 with d = 32, and the next start, 60,
// ends it. The new s must be computed before d is changed.
template <typename F>
void sweep(int s, int d, int lim, int b, F f)
{
    while (s < lim)
    {
        for (int i = s; i < lim; i += d)
            f(i);
        s = 2 * d - b;
        d = 4 * d;
    }
}

// Counts j upwards with its bits mirrored: for n = 8 it runs 0, 4, 2, 6, 1, 5, 3. Swapping only
// when i < j moves each pair once, here 1 with 4 and 3 with 6.
void bitReverse(std::vector<float*> arrays, int n)
{
    int j = 0;
    // Index n - 1 maps to itself and is left out. With all bits of j set, the carry loop would
    // reach k = 0 and not end.
    for (int i = 0; i <= n - 2; ++i)
    {
        if (i < j)
            for (float* a : arrays)
                std::swap(a[i], a[j]);
        int k = n / 2;
        while (k <= j)
        {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// Two-point butterflies on the blocks of length 2. For n = 16 they start at 0, 4, 8, 12 and then
// 6.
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

// Decimation in time: reorder first, then the pairs, then stages of growing length. Each stage
// combines finished shorter transforms, so this order is fixed.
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
            // The element an eighth of the way through the block has a 45 degree twiddle, so one
            // constant replaces its cosine and sine. A block of length 4 has no such element.
            if (len4 > 1)
            {
                i1 += len8, i2 += len8, i3 += len8, i4 += len8;
                t1 = (x[i3] + x[i4]) * 0.70710677f;
                const float t2 = (x[i3] - x[i4]) * 0.70710677f;
                x[i4] = x[i2] - t1;
                x[i3] = -x[i2] - t1;
                x[i2] = x[i1] - t2;
                x[i1] = x[i1] + t2;
            }
        });
        // Each stage starts again from the smallest angle and doubles it log2(2n / len) times. For
        // n = 16 and len = 4 that is three doublings, from 2 pi / 32 to 2 pi / 4.
        Pair step1 = first, step3 = third;
        for (int v = 2 * n / len; v > 1; v /= 2)
        {
            doubleAngle(step1);
            doubleAngle(step3);
        }
        Pair w1{1.0f, 0.0f}, w3{1.0f, 0.0f};
        // Index 0 and the 45 degree element were handled above, so the loop does nothing before
        // len = 16. As j starts at 1, the twiddles are rotated before their first use.
        for (int j = 1; j < len8; ++j)
        {
            rotate(w1, step1);
            rotate(w3, step3);
            sweep(0, 2 * len, n, len, [&](int i) {
                const int i1 = i + j, i2 = i1 + len4, i3 = i2 + len4, i4 = i3 + len4;
                // Mirrored partners of i1 to i4. For len = 32 and j = 1 the two groups are 1, 9,
                // 17, 25 and 7, 15, 23, 31.
                const int i5 = i + len4 - j, i6 = i5 + len4, i7 = i6 + len4, i8 = i7 + len4;
                const float t1 = x[i3] * w1.c + x[i7] * w1.s;
                const float t2 = x[i7] * w1.c - x[i3] * w1.s;
                float t3 = x[i4] * w3.c + x[i8] * w3.s;
                float t4 = x[i8] * w3.c - x[i4] * w3.s;
                const float t5 = t1 + t3, t6 = t2 + t4;
                t3 = t1 - t3;
                t4 = t2 - t4;
                // Saved because x[i2] and x[i5] are overwritten while both old values are in use.
                // The order below also matters: x[i6] must be read twice before it receives its
                // new value.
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

// Decimation in frequency: stages of shrinking length, then the pairs, and the bit reversal last.
// For n = 2 only the pairs change anything.
void complexFft(float* re, float* im, int n)
{
    Pair step1, step3;
    starting(n, step1, step3);
    for (int len = n; len >= 4; len /= 2)
    {
        const int len4 = len / 4;
        // The first doubling gives 2 pi / n for the longest stage, and each later one fits the
        // next half-length stage.
        doubleAngle(step1);
        doubleAngle(step3);
        Pair w1{1.0f, 0.0f}, w3{1.0f, 0.0f};
        for (int j = 0; j < len4; ++j)
        {
            // Passing len - j keeps the offset j when sweep restarts: 4 * len - (len - j) = 3 *
            // len + j. For n = 16, len = 4, j = 1 the calls are 1, 9 and 13.
            sweep(j, 2 * len, n - 1, len - j, [&](int i0) {
                const int i1 = i0 + len4, i2 = i1 + len4, i3 = i2 + len4;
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
            // Rotated after use, because j = 0 needs the unrotated twiddle 1.
            rotate(w1, step1);
            rotate(w3, step3);
        }
    }
    pairs({re, im}, n);
    bitReverse({re, im}, n);
}
}  // namespace plain

// Zero means rejected, and 1 is rejected as well. 1 << 30 is the largest power of two an int can
// hold. INT_MIN also has a single bit set, so a pure bit test would accept it.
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
        // Bins above n/2 mirror the lower ones for real input and are not stored.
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
        // A different seed keeps the imaginary parts independent of the real ones.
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
             // The transform is unscaled: 64 samples of 0.5 add up to 32 in bin 0.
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
             // A cosine splits evenly between bins 5 and 59. The packed layout keeps the first,
             // with 64 / 2 = 32.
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
             // Im X[7] lies at index 57, and it is negative because the forward transform uses a
             // negative exponent.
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
    // For two points the results are the sum and the difference, 3 + 5 and 3 - 5. Small whole
    // numbers are exact in float, so equality can be demanded.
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
    std::vector<float> packed = re;
    complexFft(re.data(), im.data(), n);
    realFft(packed.data(), n);
    float scale = 0.0f;
    for (int k = 0; k < n; ++k)
        scale = std::max(scale, std::hypot(re[size_t(k)], im[size_t(k)]));
    // Scaled by the largest bin, as the rounding error of a small bin depends on the larger values
    // it was summed from.
    const float tol = 3e-5f * scale;
    for (int k = 1; k < n / 2; ++k)
    {
        EXPECT_NEAR(re[size_t(n - k)], re[size_t(k)], tol) << k;
        EXPECT_NEAR(im[size_t(n - k)], -im[size_t(k)], tol) << k;
        EXPECT_NEAR(packedRe(packed, k), re[size_t(k)], tol) << k;
        EXPECT_NEAR(packedIm(packed, k), im[size_t(k)], tol) << k;
    }
    // Bin n/2 has no mirrored partner and is compared on its own.
    EXPECT_NEAR(packed[size_t(n / 2)], re[size_t(n / 2)], tol);
}

TEST(Fft, RejectedSizesLeaveDataUntouched)
{
    for (int n : {0, 1, 3, 6, 12, -4})
    {
        // With 16 elements the buffers are longer than any size tried, so a transform that did run
        // would visibly change them.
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
    // Goes beyond the 2048 points of the DFT tests, so the model also covers longer stages. Exact
    // equality needs both sides to round alike, so compiler options that fuse or reorder float
    // operations must not affect just one of them.
    for (int n = 2; n <= 16384; n *= 2)
    {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        std::vector<float> x = noise(n, unsigned(n) + 100u);
        std::vector<float> expected = x;
        realFft(x.data(), n);
        plain::realFft(expected.data(), n);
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
