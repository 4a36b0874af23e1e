/*
 * Parses the name of a test signal and synthesises it as float channels. A parsed object holds
 * just the kind and the sine frequency, so the same arguments to generate give the same samples.
 * The tonal kinds are computed once for channel 0 and copied to the others, while noise fills each
 * channel from its own seed.
 */
#include "tools/vsthost/CDemoSignal.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr uint32_t kNoiseSeed = 0x5EED1234u;
}  // namespace

// Leaves signal untouched on failure, since its fields are set only after the text has been
// accepted.
bool CDemoSignal::parse(const std::string& text, CDemoSignal& signal, std::string& error)
{
    if (text == "sweep")
        signal.m_eKind = Kind::Sweep;
    else if (text == "hum")
        signal.m_eKind = Kind::Hum;
    else if (text == "noise")
        signal.m_eKind = Kind::Noise;
    else if (text.rfind("sine:", 0) == 0)
    {
        const char* pNumber = text.c_str() + 5;
        char* pEnd = nullptr;
        errno = 0;
        const double dFrequency = std::strtod(pNumber, &pEnd);
        // The pointer comparison catches "sine:" with no number after it; the negated comparison
        // also refuses NaN.
        if (pEnd == pNumber || *pEnd != '\0' || errno != 0 || !(dFrequency > 0.0))
        {
            error = "bad sine frequency in --demo " + text;
            return false;
        }
        signal.m_eKind = Kind::Sine;
        signal.m_dFrequency = dFrequency;
    }
    else
    {
        error = "unknown demo signal '" + text + "' (sweep, hum, noise or sine:FREQ)";
        return false;
    }
    return true;
}

void CDemoSignal::fillNoise(float* pOut, long long numFrames, uint32_t seed, float amplitude)
{
    // Xorshift can never leave state 0, which would give a constant output. Seed 0 is therefore
    // replaced by 1, and both seeds produce the same sequence.
    uint32_t state = seed ? seed : 1u;
    for (long long i = 0; i < numFrames; ++i)
    {
        // xorshift32
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state stays in 1..4294967295, so dUnit lies above 0 and at most 1, and the sample
        // stays within plus or minus amplitude.
        const double dUnit = static_cast<double>(state) / 4294967295.0;
        pOut[i] = static_cast<float>((2.0 * dUnit - 1.0) * amplitude);
    }
}

AudioData CDemoSignal::generate(int sampleRate, int numChannels, long long numFrames) const
{
    AudioData audio;
    audio.nSampleRate = sampleRate;
    audio.channels.assign(static_cast<size_t>(numChannels), std::vector<float>(static_cast<size_t>(numFrames), 0.0f));
    // Channel 0 is taken by reference below, so it has to exist; for zero frames the channels are
    // returned empty.
    if (numChannels < 1 || numFrames < 1)
        return audio;
    std::vector<float>& first = audio.channels[0];
    const double dRate = sampleRate;
    switch (m_eKind)
    {
    case Kind::Sine:
        for (long long i = 0; i < numFrames; ++i)
            first[static_cast<size_t>(i)] =
                static_cast<float>(kLevel * std::sin(kTwoPi * m_dFrequency * static_cast<double>(i) / dRate));
        break;
    case Kind::Hum:
        // Harmonic h at level 1/h, scaled so that the sum stays below kLevel.
        {
            double dSum = 0.0;
            // Sums all eight levels, about 2.718, even if the loop below leaves some harmonics
            // out, so the remaining ones keep their level at any rate.
            for (int h = 1; h <= kHumHarmonics; ++h)
                dSum += 1.0 / h;
            for (long long i = 0; i < numFrames; ++i)
            {
                const double dTime = static_cast<double>(i) / dRate;
                double dValue = 0.0;
                // Harmonics at or above half the rate would alias. At 600 Hz the limit is 300 Hz,
                // so only h = 1 to 5 (50 to 250 Hz) are added.
                for (int h = 1; h <= kHumHarmonics && h * kHumHz < dRate / 2.0; ++h)
                    dValue += std::sin(kTwoPi * h * kHumHz * dTime) / h;
                first[static_cast<size_t>(i)] = static_cast<float>(kLevel * dValue / dSum);
            }
        }
        break;
    case Kind::Sweep:
        // Exponential sweep: phase = 2 pi f0 T / ln(f1/f0) (exp(t ln(f1/f0) / T) - 1).
        {
            // At 44100 Hz the end is 0.45 * 44100 = 19845 Hz; at 48000 Hz that product is 21600,
            // so kSweepEndHz applies.
            const double dEnd = std::min(kSweepEndHz, 0.45 * dRate);
            const double dDuration = static_cast<double>(numFrames) / dRate;
            const double dLogRatio = std::log(dEnd / kSweepStartHz);
            for (long long i = 0; i < numFrames; ++i)
            {
                const double dTime = static_cast<double>(i) / dRate;
                const double dPhase =
                    kTwoPi * kSweepStartHz * dDuration / dLogRatio * (std::exp(dTime * dLogRatio / dDuration) - 1.0);
                first[static_cast<size_t>(i)] = static_cast<float>(kLevel * std::sin(dPhase));
            }
        }
        break;
    case Kind::Noise:
        for (int c = 0; c < numChannels; ++c)
            fillNoise(audio.channels[static_cast<size_t>(c)].data(), numFrames, kNoiseSeed + static_cast<uint32_t>(c),
                      kLevel);
        // Returns before the copy below, which would overwrite the separate noise channels with
        // channel 0.
        return audio;
    }
    for (int c = 1; c < numChannels; ++c)
        audio.channels[static_cast<size_t>(c)] = first;
    return audio;
}
