#pragma once

#include <array>
#include <vector>

// Coefficient design for the analyser's decimating low-band path: the rate classes with their
// low-pass tables, and the FIR that follows the decimation. Designed in double precision at
// construction time of the analyser (never on a processing call); any thread.
// A "-6 dB point" is the normalised frequency (fraction of the filter's sample rate) where the
// amplitude response falls to 0.5.

struct RateClass
{
    int nRateBelow;    // the class holds sample rates below this bound
    int nFactor;       // decimation factor
    int nTaps;         // low-pass taps (odd, symmetric)
    double dMinus6dB;  // -6 dB point of the low-pass
    double dDcGain;    // low-pass gain at 0 Hz
};

inline constexpr std::array<RateClass, 10> kRateClasses = {{
    {11026, 3, 29, 0.0906, 1.000},
    {22051, 5, 47, 0.0850, 1.000},
    {32001, 8, 69, 0.0584, 1.000},
    {44101, 11, 95, 0.0424, 0.9995},
    {48001, 12, 103, 0.0390, 0.9997},
    {64001, 16, 139, 0.0292, 0.999},
    {88201, 22, 191, 0.0212, 0.999},
    {96001, 24, 169, 0.0182, 0.983},
    {176401, 44, 183, 0.0065, 0.836},
    {192001, 48, 199, 0.0060, 0.836},
}};

// The first class whose bound the rate is below; rates beyond the last bound use the last class.
const RateClass& rateClassFor(int sampleRate) noexcept;

// The class's low-pass table: a Blackman-windowed sinc scaled to the DC gain, its cutoff
// placed so that the -6 dB point falls where the class says.
std::vector<float> designLowPassTable(const RateClass& rateClass);

// The low-band FIR: 51 symmetric taps, centre tap 0.49098, DC gain 0.987, -6 dB at 0.245.
inline constexpr int kLowBandFirTaps = 51;
inline constexpr double kLowBandFirCentre = 0.49098;
inline constexpr double kLowBandFirDcGain = 0.987;
inline constexpr double kLowBandFirMinus6dB = 0.245;

// Least-squares low-pass (pass band to 0.2, stop band from 0.29) under the three constraints.
std::vector<float> designLowBandFir();
