/*
 * Computes the low-band path's two linear-phase filters from their specifications, in double
 * precision until a final conversion to float. The low-pass is a windowed sinc whose cutoff is
 * found by bisection on its measured amplitude. The FIR after the decimation comes from one linear
 * system that joins a least-squares error with three exact constraints. Both designs rely on odd,
 * symmetric taps, whose response is a plain cosine sum.
 */
#include "dsp/AnalysisFilterDesign.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfAmplitude = 0.5;

// Amplitude of a symmetric odd-length filter at normalised frequency f.
double amplitude(const std::vector<double>& h, double f)
{
    const int centre = int(h.size() / 2);
    double sum = h[std::size_t(centre)];
    for (int k = 1; k <= centre; ++k)
        sum += 2.0 * h[std::size_t(centre + k)] * std::cos(2.0 * kPi * f * double(k));
    return sum;
}

// The cutoff is a fraction of the sample rate, and taps must exceed 1 because taps - 1 is a
// divisor. The window rises from 0 at both ends to 1 in the middle (0.42 + 0.5 + 0.08).
std::vector<double> blackmanSinc(int taps, double cutoff)
{
    std::vector<double> h(static_cast<std::size_t>(taps), 0.0);
    const double centre = 0.5 * double(taps - 1);
    for (int n = 0; n < taps; ++n)
    {
        const double t = double(n) - centre;
        const double phase = 2.0 * kPi * double(n) / double(taps - 1);
        const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        // An odd tap count puts the centre on a whole index, such as 14 for 29 taps, so t is
        // exactly 0 there and the limit 2 * cutoff replaces 0 / 0.
        const double sinc = t == 0.0 ? 2.0 * cutoff : std::sin(2.0 * kPi * cutoff * t) / (kPi * t);
        h[std::size_t(n)] = sinc * window;
    }
    return h;
}

std::vector<float> toFloat(const std::vector<double>& h)
{
    std::vector<float> out(h.size());
    for (std::size_t i = 0; i < h.size(); ++i)
        out[i] = float(h[i]);
    return out;
}

// Dense solve by Gaussian elimination with partial pivoting; a is n x n row-major.
std::vector<double> solve(std::vector<double> a, std::vector<double> b)
{
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col)
    {
        std::size_t pivot = col;
        // Taking the largest entry as pivot keeps the multipliers f at 1 or below in size, which
        // limits rounding growth.
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::abs(a[r * n + col]) > std::abs(a[pivot * n + col]))
                pivot = r;
        if (pivot != col)
        {
            for (std::size_t k = 0; k < n; ++k)
                std::swap(a[col * n + k], a[pivot * n + k]);
            std::swap(b[col], b[pivot]);
        }
        for (std::size_t r = col + 1; r < n; ++r)
        {
            const double f = a[r * n + col] / a[col * n + col];
            for (std::size_t k = col; k < n; ++k)
                a[r * n + k] -= f * a[col * n + k];
            b[r] -= f * b[col];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;)
    {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            s -= a[i * n + k] * x[k];
        x[i] = s / a[i * n + i];
    }
    return x;
}

// Integral of cos(2 pi m f) over [f1, f2].
double cosineIntegral(int m, double f1, double f2)
{
    if (m == 0)
        return f2 - f1;
    const double w = 2.0 * kPi * double(m);
    return (std::sin(w * f2) - std::sin(w * f1)) / w;
}
}  // namespace

// Needs the classes in ascending order of bound. The bounds lie one above common rates: 44100 is
// below 44101 and gets factor 11, while 48000 gets 12.
const RateClass& rateClassFor(int sampleRate) noexcept
{
    for (const RateClass& rateClass : kRateClasses)
        if (sampleRate < rateClass.nRateBelow)
            return rateClass;
    return kRateClasses.back();
}

std::vector<float> designLowPassTable(const RateClass& rateClass)
{
    // The relative response at the -6 dB point grows with the cutoff: bisect for it.
    const double target = kHalfAmplitude / rateClass.dDcGain;
    constexpr double kCutoffResolution = 1e-12;
    double low = 0.0;
    double high = 0.5;
    // Halving 0.5 down to 1e-12 takes 39 rounds, each designing a complete filter.
    while (high - low > kCutoffResolution)
    {
        const double cutoff = 0.5 * (low + high);
        const std::vector<double> h = blackmanSinc(rateClass.nTaps, cutoff);
        if (amplitude(h, rateClass.dMinus6dB) / amplitude(h, 0.0) > target)
            high = cutoff;
        else
            low = cutoff;
    }
    std::vector<double> h = blackmanSinc(rateClass.nTaps, 0.5 * (low + high));
    const double scale = rateClass.dDcGain / amplitude(h, 0.0);
    for (double& x : h)
        x *= scale;
    return toFloat(h);
}

std::vector<float> designLowBandFir()
{
    constexpr double kPassEdge = 0.2;
    constexpr double kStopEdge = 0.29;
    constexpr double kStopWeight = 10.0;
    constexpr int kHalf = kLowBandFirTaps / 2;
    constexpr int kUnknowns = kHalf + 1;  // cosine terms b_0 .. b_M of the amplitude
    constexpr int kConstraints = 3;
    constexpr int kSize = kUnknowns + kConstraints;

    // Minimise the squared error  b'Qb - 2p'b  subject to Ab = c (Lagrange system).
    std::vector<double> system(std::size_t(kSize * kSize), 0.0);
    std::vector<double> rhs(std::size_t(kSize), 0.0);
    auto at = [&system](int r, int c) -> double& { return system[std::size_t(r * kSize + c)]; };
    for (int j = 0; j < kUnknowns; ++j)
    {
        for (int k = 0; k < kUnknowns; ++k)
        {
            // The product of two cosines is half the sum of the cosines of j - k and j + k;
            // leaving out the half yields 2 Q directly. The range between the two edges adds no
            // error and stays free.
            const double pass = cosineIntegral(j - k, 0.0, kPassEdge) + cosineIntegral(j + k, 0.0, kPassEdge);
            const double stop = cosineIntegral(j - k, kStopEdge, 0.5) + cosineIntegral(j + k, kStopEdge, 0.5);
            at(j, k) = pass + kStopWeight * stop;  // 2 Q
        }
        rhs[std::size_t(j)] = 2.0 * cosineIntegral(j, 0.0, kPassEdge);  // 2 p
    }
    const double constraintValues[kConstraints] = {kLowBandFirDcGain, kHalfAmplitude, kLowBandFirCentre};
    for (int k = 0; k < kUnknowns; ++k)
    {
        // The constraints fix the sum of all b (gain at 0 Hz), the amplitude at the -6 dB point,
        // and b_0, which is the centre tap. They are also stored as columns, where the multipliers
        // enter the error's gradient.
        const double rows[kConstraints] = {1.0, std::cos(2.0 * kPi * double(k) * kLowBandFirMinus6dB),
                                           k == 0 ? 1.0 : 0.0};
        for (int i = 0; i < kConstraints; ++i)
        {
            at(kUnknowns + i, k) = rows[i];
            at(k, kUnknowns + i) = rows[i];
        }
    }
    for (int i = 0; i < kConstraints; ++i)
        rhs[std::size_t(kUnknowns + i)] = constraintValues[i];

    // Holds 26 cosine terms followed by three multipliers, which are not used below.
    const std::vector<double> b = solve(std::move(system), std::move(rhs));
    std::vector<double> h(static_cast<std::size_t>(kLowBandFirTaps), 0.0);
    h[std::size_t(kHalf)] = b[0];
    for (int k = 1; k <= kHalf; ++k)
    {
        // Each cosine term splits evenly over two mirrored taps, which makes the filter symmetric.
        h[std::size_t(kHalf + k)] = 0.5 * b[std::size_t(k)];
        h[std::size_t(kHalf - k)] = 0.5 * b[std::size_t(k)];
    }
    return toFloat(h);
}
