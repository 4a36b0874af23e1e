#pragma once

#include "dsp/TarvioMono.h"

#include <vector>

// How one band of every channel follows its settings while audio plays: a new setting settles
// unheard on a second notch per channel beside the band's notches, which go on cutting, then the
// output cross-fades to it; targets arriving meanwhile wait for the move's end. Switching cross-
// fades from or to the input; steady, the band's notches run their plain recipe. Audio thread
// only; only the constructor allocates; the band's notches are the owner's and outlive the motion.
class TarvioMonoMotion
{
public:
    enum class Phase
    {
        Off,        // not processing: switched off or centre at or above half the rate
        Settle,     // the new setting settling unheard; the old one (or the input) heard
        CrossFade,  // from the old setting (or the input) to the settled new one
        FadeOut,    // from the old setting to the input
        Steady,     // the plain recipe
    };

    static constexpr double kFadeSeconds = 0.01;

    TarvioMonoMotion(TarvioMono* const* notches, int channels, float sampleRate);

    void setSettings(float frequency, float bandwidth) noexcept;
    void setSwitch(bool on) noexcept;
    // Takes the setting given last at once, without a move: for a band that no audio has passed
    // through yet, whose notches are at rest, so that nothing of an old setting can ring.
    void jumpToTarget() noexcept;

    Phase phase() const noexcept { return m_ePhase; }
    bool isRunning() const noexcept { return m_ePhase != Phase::Off; }
    bool isSteady() const noexcept { return m_ePhase == Phase::Steady; }
    int fadeFrames() const noexcept { return m_nFadeFrames; }

    // Filters n frames of every channel from in[c] into out[c] (the same buffer is fine).
    // Only while running; steady, the owner may instead run the notches' plain recipe itself.
    void process(const float* const* in, float* const* out, int n) noexcept;

private:
    bool targetEngaged() const noexcept;
    bool targetHeld() const noexcept;
    void retarget() noexcept;
    void applyTarget() noexcept;
    void startSettle(bool fromNotches) noexcept;
    void takeGainLaw() noexcept;
    void runSegment(const float* const* in, float* const* out, int offset, int n) noexcept;
    void endSegment() noexcept;

    TarvioMono* const* m_ppNotches;
    std::vector<TarvioMono> m_incoming;  // per channel: the setting being settled
    int m_nChannels;
    float m_fSampleRate;
    int m_nFadeFrames;
    float m_fFrequency = 0.0f;
    float m_fBandwidth = 0.0f;
    bool m_bOn = false;
    Phase m_ePhase = Phase::Off;
    bool m_bFromNotches = false;  // the move starts from the band's notches, not the input
    int m_nFadePosition = 0;      // frames of the fade done, 0..m_nFadeFrames
    int m_nSettleLeft = 0;
};
