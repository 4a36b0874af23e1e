/*
 * Moves one notch per channel to a new frequency and bandwidth, or on and off, by fading between
 * outputs. A new setting first runs unheard on a second set of notches until it has settled; then
 * the output fades over to them and they are copied onto the owner's notches. The setters only
 * record the target and choose the phase, while process cuts each block where a phase ends. All
 * channels share one phase and its counters, so they move together. The owner's notches are
 * reached through the caller's pointer array, which must stay valid meanwhile.
 */
#include "dsp/TarvioMonoMotion.h"

#include <algorithm>
#include <cmath>

namespace
{

// One notch stepped through a block, or the input itself where there is none to run.
class CVoice
{
public:
    // A null notch and one that passes through are treated alike: step then returns its input.
    explicit CVoice(TarvioMono* notch) noexcept
        : m_pNotch(notch != nullptr && !notch->passesThrough() ? notch : nullptr)
    {
        if (m_pNotch != nullptr)
        {
            // The voice carries the running values from here on; the notch gets them back only in
            // end.
            m_voice = TarvioMonoVoice(m_pNotch->isWide(), m_pNotch->beginBlock(), m_pNotch->running());
        }
    }
    float step(float x) noexcept
    {
        if (m_pNotch == nullptr)
        {
            return x;
        }
        // Tested before the voice sees the sample: a NaN let into the recursion would stay in its
        // states.
        if (!tarvioMonoUsable(x))
        {  // passes, and the notch restarts from rest
            m_voice.restart();
            return x;
        }
        return m_voice.step(x);
    }
    // Must be called after the last sample, since no destructor does it; otherwise the block's
    // progress is lost to the notch.
    void end() noexcept
    {
        if (m_pNotch != nullptr)
        {
            m_pNotch->endBlock(m_voice.running());
        }
    }

private:
    TarvioMono* m_pNotch;
    TarvioMonoVoice m_voice;
};

// out = heard output of `from`; `to` runs on the same input unheard.
void runBeside(TarvioMono* from, TarvioMono* to, const float* in, float* out, int n) noexcept
{
    CVoice heard(from), unheard(to);
    for (int i = 0; i < n; ++i)
    {
        const float x = in[i];
        // The result is dropped; the call is made to advance the states. x is read before out[i]
        // is written, so in and out may be the same buffer.
        unheard.step(x);
        out[i] = heard.step(x);
    }
    heard.end();
    unheard.end();
}

// out = a + w·(b − a), a and b the outputs of `from` and `to`, w = (done + i + 1)/length.
void crossFade(TarvioMono* from, TarvioMono* to, const float* in, float* out, int n, int done, int length) noexcept
{
    // A null notch stands for the plain input, so the same loop also fades in from it or out to
    // it.
    CVoice a(from), b(to);
    const float total = static_cast<float>(length);
    for (int i = 0; i < n; ++i)
    {
        const float x = in[i];
        const float ya = a.step(x);
        const float yb = b.step(x);
        // done carries the fade across segments. With length 4 and done 2, the next two weights
        // are 3/4 and 1, so the last frame arrives at b.
        out[i] = ya + static_cast<float>(done + i + 1) / total * (yb - ya);
    }
    a.end();
    b.end();
}

}  // namespace

// notches must hold a valid pointer for every channel. A fade has at least one frame, so crossFade
// never divides by zero.
TarvioMonoMotion::TarvioMonoMotion(TarvioMono* const* notches, int channels, float sampleRate)
    : m_ppNotches(notches), m_nChannels(std::max(channels, 0)), m_fSampleRate(sampleRate),
      m_nFadeFrames(std::max(1, static_cast<int>(std::lround(kFadeSeconds * static_cast<double>(sampleRate)))))
{
    // Below 2^24 a float holds every whole number exactly, so the frame counts in the fade weight
    // convert without rounding.
    if (!(m_nFadeFrames < (1 << 24)))
    {  // no usable rate: any fade is as good
        m_nFadeFrames = 1;
    }
    // The second set is allocated here; the later methods only assign to its elements.
    m_incoming.reserve(static_cast<size_t>(m_nChannels));
    for (int c = 0; c < m_nChannels; ++c)
    {
        m_incoming.push_back(*notches[c]);
    }
    if (m_nChannels > 0)
    {
        // The first channel speaks for all: the notches are expected to start with the same
        // setting.
        m_fFrequency = notches[0]->frequency();
        m_fBandwidth = notches[0]->bandwidth();
    }
}

void TarvioMonoMotion::setSettings(float frequency, float bandwidth) noexcept
{
    // One bad value rejects both, so the old target stays whole. A NaN bandwidth would never
    // compare equal in targetHeld, and each finished move would start another.
    if (!std::isfinite(frequency) || !std::isfinite(bandwidth))
    {
        return;
    }
    m_fFrequency = frequency;
    m_fBandwidth = bandwidth;
    retarget();
}

void TarvioMonoMotion::setSwitch(bool on) noexcept
{
    m_bOn = on;
    retarget();
}

// Drops any move in progress and clears the states, with no fade. The incoming notches can be left
// as they are, because startSettle sets and resets them before use.
void TarvioMonoMotion::jumpToTarget() noexcept
{
    applyTarget();
    for (int c = 0; c < m_nChannels; ++c)
    {
        m_ppNotches[c]->reset();
    }
    m_ePhase = targetEngaged() ? Phase::Steady : Phase::Off;
}

bool TarvioMonoMotion::targetEngaged() const noexcept
{
    // A frequency at or above half the sample rate counts as switched off: at 48000, 23999 engages
    // and 24000 does not.
    return m_bOn && m_nChannels > 0 && static_cast<double>(m_fFrequency) < 0.5 * static_cast<double>(m_fSampleRate);
}

// Whether the band's own notches have the target setting.
bool TarvioMonoMotion::targetHeld() const noexcept
{
    // With no channels there is nothing to move, so the target counts as held.
    return m_nChannels < 1 ||
           (m_ppNotches[0]->frequency() == m_fFrequency && m_ppNotches[0]->bandwidth() == m_fBandwidth);
}

// Takes effect without a fade, so retarget calls it only while the band's own notches are not
// heard.
void TarvioMonoMotion::applyTarget() noexcept
{
    for (int c = 0; c < m_nChannels; ++c)
    {
        m_ppNotches[c]->setFrequency(m_fFrequency);
        m_ppNotches[c]->setBandwidth(m_fBandwidth);
    }
}

// The owner sets the depth on its notches between blocks; the incoming ones follow.
void TarvioMonoMotion::takeGainLaw() noexcept
{
    // Copies the gain values only; the incoming notches keep their own frequency, bandwidth and
    // running states.
    for (int c = 0; c < m_nChannels; ++c)
    {
        const TarvioMono& own = *m_ppNotches[c];
        TarvioMono& incoming = m_incoming[static_cast<size_t>(c)];
        incoming.m_fFloorGain = own.m_fFloorGain;
        incoming.m_fUpperThreshold = own.m_fUpperThreshold;
        incoming.m_fLowerThreshold = own.m_fLowerThreshold;
        incoming.m_fSlope = own.m_fSlope;
    }
}

void TarvioMonoMotion::startSettle(bool fromNotches) noexcept
{
    takeGainLaw();
    for (TarvioMono& incoming : m_incoming)
    {
        incoming.setFrequency(m_fFrequency);
        incoming.setBandwidth(m_fBandwidth);
        incoming.reset();
    }
    m_ePhase = Phase::Settle;
    // True: the old setting stays heard and is faded from. False: the plain input takes that part.
    m_bFromNotches = fromNotches;
    // Cleared already here, because endSegment enters the cross-fade without touching it.
    m_nFadePosition = 0;
    // Asked after the new setting is in place; the first notch answers for all, as they share it.
    m_nSettleLeft = m_nChannels > 0 ? m_incoming.front().settleFrames() : 0;
}

// What a new target does to each phase. A target arriving during a move is taken at its end
// (endSegment), so the heard setting is always a settled one.
void TarvioMonoMotion::retarget() noexcept
{
    const bool engaged = targetEngaged();
    switch (m_ePhase)
    {
    case Phase::Off:
        if (engaged)
        {
            startSettle(false);
        }
        else
        {
            applyTarget();  // nothing plays through the band
        }
        break;
    case Phase::Steady:
        if (!engaged)
        {
            // The notches keep their old setting while they fade; a changed target is applied once
            // the phase is Off.
            m_ePhase = Phase::FadeOut;
            m_nFadePosition = 0;
        }
        else if (!targetHeld())
        {
            startSettle(true);
        }
        break;
    case Phase::Settle:
        if (!engaged && !m_bFromNotches)
        {
            applyTarget();
            m_ePhase = Phase::Off;  // the input passes through already
        }
        else if (!engaged)
        {
            // The old setting was still heard, so it fades out and the half-settled notches are
            // abandoned.
            m_ePhase = Phase::FadeOut;
            m_nFadePosition = 0;
        }
        else if (m_bFromNotches && targetHeld())
        {
            m_ePhase = Phase::Steady;  // back to the setting that never stopped its recipe
        }
        // Any other target waits. If 300 arrives while 200 settles, the output still fades to 200
        // and then a new settle for 300 begins.
        break;
    // Switching on again during a fade-out also waits: the fade ends, then the band settles anew
    // from the plain input.
    case Phase::CrossFade:
    case Phase::FadeOut:
        break;
    }
}

void TarvioMonoMotion::endSegment() noexcept
{
    switch (m_ePhase)
    {
    case Phase::Settle:
        // A settle of zero frames passes straight on to the cross-fade.
        if (m_nSettleLeft <= 0)
        {
            m_ePhase = Phase::CrossFade;
        }
        break;
    case Phase::CrossFade:
        if (m_nFadePosition >= m_nFadeFrames)
        {
            // Copies the running states along with the setting, so the next segment continues the
            // sound just faded in.
            for (int c = 0; c < m_nChannels; ++c)
            {
                *m_ppNotches[c] = m_incoming[static_cast<size_t>(c)];
            }
            // The phase must change first: retarget does nothing while it is still CrossFade.
            m_ePhase = Phase::Steady;
            retarget();
        }
        break;
    case Phase::FadeOut:
        if (m_nFadePosition >= m_nFadeFrames)
        {
            m_ePhase = Phase::Off;
            retarget();
        }
        break;
    case Phase::Off:
    case Phase::Steady:
        break;
    }
}

void TarvioMonoMotion::runSegment(const float* const* in, float* const* out, int offset, int n) noexcept
{
    for (int c = 0; c < m_nChannels; ++c)
    {
        TarvioMono* own = m_ppNotches[c];
        TarvioMono* incoming = &m_incoming[static_cast<size_t>(c)];
        // Null makes the helpers use the plain input as the heard side.
        TarvioMono* heard = m_bFromNotches ? own : nullptr;
        const float* x = in[c] + offset;
        float* y = out[c] + offset;
        switch (m_ePhase)
        {
        case Phase::Steady:
            own->m_pProcess(own, x, y, n);
            break;
        case Phase::Settle:
            runBeside(heard, incoming, x, y, n);
            break;
        case Phase::CrossFade:
            crossFade(heard, incoming, x, y, n, m_nFadePosition, m_nFadeFrames);
            break;
        case Phase::FadeOut:
            crossFade(own, nullptr, x, y, n, m_nFadePosition, m_nFadeFrames);
            break;
        case Phase::Off:
            break;
        }
    }
    // Counted once after all channels; inside the loop the second channel would fade with later
    // weights than the first.
    if (m_ePhase == Phase::Settle)
    {
        m_nSettleLeft -= n;
    }
    else if (m_ePhase == Phase::CrossFade || m_ePhase == Phase::FadeOut)
    {
        m_nFadePosition += n;
    }
}

void TarvioMonoMotion::process(const float* const* in, float* const* out, int n) noexcept
{
    if (m_ePhase == Phase::Settle || m_ePhase == Phase::CrossFade)
    {
        // Repeated every block, so a depth changed during a move reaches the incoming notches and
        // is not undone when they are copied back.
        takeGainLaw();
    }
    int done = 0;
    // Each pass runs up to the end of the phase or the block. With n = 512, 100 settle frames left
    // and a fade of 300, the segments are 100, 300 and 112. A segment may be empty, but endSegment
    // then moves the phase on, so the loop ends.
    while (done < n && m_ePhase != Phase::Off)
    {
        int length = n - done;
        if (m_ePhase == Phase::CrossFade || m_ePhase == Phase::FadeOut)
        {
            length = std::min(length, m_nFadeFrames - m_nFadePosition);
        }
        else if (m_ePhase == Phase::Settle)
        {
            length = std::min(length, m_nSettleLeft);
        }
        if (length > 0)
        {
            runSegment(in, out, done, length);
            done += length;
        }
        endSegment();
    }
    if (done < n)
    {  // switched off inside the block: the rest passes through
        for (int c = 0; c < m_nChannels; ++c)
        {
            // When processing in place the input is already there. If the phase was Off from the
            // start, done is 0 and the whole block is copied.
            if (in[c] != out[c])
            {
                std::copy(in[c] + done, in[c] + n, out[c] + done);
            }
        }
    }
}
