#include "dsp/TarvioMonoMotion.h"

#include <algorithm>
#include <cmath>

TarvioMonoMotion::TarvioMonoMotion(TarvioMono* const* notches, int channels, float sampleRate)
    : m_ppNotches(notches)
    , m_nChannels(channels)
    , m_fSampleRate(sampleRate)
    , m_nFadeFrames(std::max(1, static_cast<int>(std::lround(kFadeSeconds * static_cast<double>(sampleRate)))))
{
    if (!(m_nFadeFrames < (1 << 24))) {  // no usable rate: any fade is as good
        m_nFadeFrames = 1;
    }
    if (channels > 0) {
        m_fFrequency = notches[0]->frequency();
        m_fBandwidth = notches[0]->bandwidth();
    }
}

void TarvioMonoMotion::setSettings(float frequency, float bandwidth) noexcept
{
    if (!std::isfinite(frequency) || !std::isfinite(bandwidth)) {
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

bool TarvioMonoMotion::targetEngaged() const noexcept
{
    return m_bOn && m_nChannels > 0 && static_cast<double>(m_fFrequency) < 0.5 * static_cast<double>(m_fSampleRate);
}

bool TarvioMonoMotion::targetApplied() const noexcept
{
    return m_nChannels < 1 ||
           (m_ppNotches[0]->frequency() == m_fFrequency && m_ppNotches[0]->bandwidth() == m_fBandwidth);
}

void TarvioMonoMotion::applyTarget() noexcept
{
    for (int c = 0; c < m_nChannels; ++c) {
        m_ppNotches[c]->setFrequency(m_fFrequency);
        m_ppNotches[c]->setBandwidth(m_fBandwidth);
    }
}

void TarvioMonoMotion::startSettle() noexcept
{
    applyTarget();
    for (int c = 0; c < m_nChannels; ++c) {
        m_ppNotches[c]->reset();
    }
    m_ePhase = Phase::Settle;
    m_nFadePosition = 0;
    m_nSettleLeft = m_nChannels > 0 ? m_ppNotches[0]->settleFrames() : 0;
}

// What a new target does to each phase; the ends of the phases are in endSegment.
void TarvioMonoMotion::retarget() noexcept
{
    const bool engaged = targetEngaged();
    switch (m_ePhase) {
    case Phase::Off:
        if (engaged) {
            startSettle();
        } else {
            applyTarget();  // nothing plays through the band
        }
        break;
    case Phase::Settle:
        if (!engaged) {
            applyTarget();
            m_ePhase = Phase::Off;  // the input passes through already
        } else if (!targetApplied()) {
            startSettle();
        }
        break;
    case Phase::Steady:
    case Phase::FadeIn:
        if (!engaged || !targetApplied()) {
            m_ePhase = Phase::FadeOut;
        }
        break;
    case Phase::FadeOut:
        break;  // the target is taken when the cut is out
    }
}

void TarvioMonoMotion::endSegment() noexcept
{
    switch (m_ePhase) {
    case Phase::FadeOut:
        if (m_nFadePosition > 0) {
            return;
        }
        if (targetEngaged()) {
            startSettle();
        } else {
            applyTarget();
            m_ePhase = Phase::Off;
        }
        break;
    case Phase::Settle:
        if (m_nSettleLeft <= 0) {
            m_ePhase = Phase::FadeIn;
        }
        break;
    case Phase::FadeIn:
        if (m_nFadePosition >= m_nFadeFrames) {
            m_ePhase = Phase::Steady;
        }
        break;
    case Phase::Off:
    case Phase::Steady:
        break;
    }
}

void TarvioMonoMotion::runSegment(const float* const* in, float* const* out, int offset, int n) noexcept
{
    int from = 0;
    int step = 0;
    switch (m_ePhase) {
    case Phase::Steady:
        for (int c = 0; c < m_nChannels; ++c) {
            TarvioMono* notch = m_ppNotches[c];
            notch->m_pProcess(notch, in[c] + offset, out[c] + offset, n);
        }
        return;
    case Phase::FadeOut:
        from = m_nFadePosition;
        step = -1;
        m_nFadePosition -= n;
        break;
    case Phase::FadeIn:
        from = m_nFadePosition;
        step = 1;
        m_nFadePosition += n;
        break;
    case Phase::Settle:
        m_nSettleLeft -= n;
        break;
    case Phase::Off:
        return;
    }
    for (int c = 0; c < m_nChannels; ++c) {
        m_ppNotches[c]->processFading(in[c] + offset, out[c] + offset, n, from, step, m_nFadeFrames);
    }
}

void TarvioMonoMotion::process(const float* const* in, float* const* out, int n) noexcept
{
    int done = 0;
    while (done < n && m_ePhase != Phase::Off) {
        int length = n - done;
        if (m_ePhase == Phase::FadeOut) {
            length = std::min(length, m_nFadePosition);
        } else if (m_ePhase == Phase::FadeIn) {
            length = std::min(length, m_nFadeFrames - m_nFadePosition);
        } else if (m_ePhase == Phase::Settle) {
            length = std::min(length, m_nSettleLeft);
        }
        if (length > 0) {
            runSegment(in, out, done, length);
            done += length;
        }
        endSegment();
    }
    if (done < n) {  // switched off inside the block: the rest passes through
        for (int c = 0; c < m_nChannels; ++c) {
            if (in[c] != out[c]) {
                std::copy(in[c] + done, in[c] + n, out[c] + done);
            }
        }
    }
}
