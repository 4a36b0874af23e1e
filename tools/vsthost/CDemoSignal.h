#pragma once
// Built-in test signals for the host.

#include "tools/vsthost/CAudioFile.h"

#include <cstdint>
#include <string>

// A named demo signal: "sweep" (logarithmic 20 Hz to 20 kHz, capped below Nyquist), "hum"
// (50 Hz mains hum with its harmonics), "noise" (white, a different deterministic sequence
// per channel) or "sine:FREQ". Pure; any thread.
class CDemoSignal
{
public:
    // Parses a --demo argument; false with a message for an unknown name or a bad frequency.
    static bool parse(const std::string& text, CDemoSignal& signal, std::string& error);

    // The signal at the rate for the given length; every channel starts at frame 0.
    AudioData generate(int sampleRate, int numChannels, long long numFrames) const;

    // Deterministic white noise in -amplitude..amplitude, shared with the checks.
    static void fillNoise(float* pOut, long long numFrames, uint32_t seed, float amplitude);

    static constexpr float kLevel = 0.5f;
    static constexpr double kSweepStartHz = 20.0;
    static constexpr double kSweepEndHz = 20000.0;
    static constexpr double kHumHz = 50.0;
    static constexpr int kHumHarmonics = 8;

private:
    enum class Kind
    {
        Sweep,
        Hum,
        Noise,
        Sine
    };
    Kind m_eKind = Kind::Sine;
    double m_dFrequency = 1000.0;
};
