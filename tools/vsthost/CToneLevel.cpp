/*
 * Measures one frequency by correlating each channel with a complex exponential under a Hann
 * window, then averages the channels' power and converts it to decibels.
 */
#include "tools/vsthost/CToneLevel.h"

#include <cmath>
#include <complex>
#include <numbers>

double toneLevelDb(const std::vector<std::vector<float>>& channels, int sampleRate, double hz)
{
    // Written as !(hz > 0.0) so that a NaN frequency is refused too.
    if (channels.empty() || sampleRate <= 0 || !(hz > 0.0) || hz >= 0.5 * sampleRate)
        return -INFINITY;
    double power = 0.0;
    int counted = 0;
    for (const std::vector<float>& channel : channels)
    {
        const std::size_t n = channel.size();
        if (n < 2)
            continue;
        const double step = 2.0 * std::numbers::pi * hz / sampleRate;
        const double windowStep = 2.0 * std::numbers::pi / double(n - 1);
        std::complex<double> sum = 0.0;
        double windowSum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos(windowStep * double(i));
            windowSum += window;
            sum += window * double(channel[i]) * std::polar(1.0, -step * double(i));
        }
        // A real sine puts only half its amplitude at the positive frequency, hence the 2;
        // dividing by windowSum undoes the window's gain.
        const double amplitude = 2.0 * std::abs(sum) / windowSum;
        power += amplitude * amplitude;
        ++counted;
    }
    if (counted == 0 || power <= 0.0)
        return -INFINITY;
    // Amplitudes 1 and 0 in two channels average to a power of 0.5, about -3 dB.
    return 10.0 * std::log10(power / counted);
}
