#pragma once

#include "dsp/TarvioMono.h"

// How one band of every channel follows its settings while audio plays. A new centre, width or
// switch fades the band's cut out on the old setting, sets the new coefficients on states at
// rest, lets them settle while the input passes through unchanged, and fades the cut back in:
// states of one setting never ring through another. Steady, the notches run their plain recipe.
// Audio thread only (the owner applies settings between blocks); no call allocates. The notches
// of the band (one per channel) are the owner's and outlive the motion.
class TarvioMonoMotion
{
public:
    enum class Phase
    {
        Off,      // not processing: switched off or centre at or above half the rate
        FadeOut,  // the old setting's cut going to none
        Settle,   // new setting, states settling, input passed through
        FadeIn,   // the cut coming in
        Steady,   // the plain recipe
    };

    static constexpr double kFadeSeconds = 0.01;

    TarvioMonoMotion(TarvioMono* const* notches, int channels, float sampleRate);

    void setSettings(float frequency, float bandwidth) noexcept;
    void setSwitch(bool on) noexcept;

    Phase phase() const noexcept { return m_ePhase; }
    bool isRunning() const noexcept { return m_ePhase != Phase::Off; }
    bool isSteady() const noexcept { return m_ePhase == Phase::Steady; }
    int fadeFrames() const noexcept { return m_nFadeFrames; }

    // Filters n frames of every channel from in[c] into out[c] (the same buffer is fine).
    // Only while running; steady, the owner may instead run the notches' plain recipe itself.
    void process(const float* const* in, float* const* out, int n) noexcept;

private:
    bool targetEngaged() const noexcept;
    bool targetApplied() const noexcept;
    void retarget() noexcept;
    void applyTarget() noexcept;
    void startSettle() noexcept;
    void runSegment(const float* const* in, float* const* out, int offset, int n) noexcept;
    void endSegment() noexcept;

    TarvioMono* const* m_ppNotches;
    int m_nChannels;
    float m_fSampleRate;
    int m_nFadeFrames;
    float m_fFrequency = 0.0f;
    float m_fBandwidth = 0.0f;
    bool m_bOn = false;
    Phase m_ePhase = Phase::Off;
    int m_nFadePosition = 0;  // cut scale · fade frames: 0 none, m_nFadeFrames full
    int m_nSettleLeft = 0;
};
