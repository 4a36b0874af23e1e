/*
 * Runs each host block through a silence test, then the derived processAudio or a plain copy of
 * the input, then the bypass, and last the output stage. process splits long blocks, and
 * processBlock does the work on internal buffers, so the inputs stay intact for the bypass even if
 * the host passes the same memory for input and output. The silent sample count and the suspend
 * count carry over from block to block.
 */
#include "plugin_core/CAlgoBasis.h"

#include "signal_utils/ChannelBuffers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
constexpr float kSilenceThreshold = 1e-9f;
constexpr int kSilenceHoldDivisor = 10;  // a tenth of a second
}  // namespace

// Zero outputs means as many as inputs. At 44100 Hz the hold is 4410 samples, and a negative
// maxLatency gives a bypass delay of 44100.
CAlgoBasis::CAlgoBasis(int numInputs, int sampleRate, int numOutputs, int blockSize, int maxLatency)
    : m_fSampleRate(float(sampleRate)), m_nSilenceHold(sampleRate / kSilenceHoldDivisor),
      m_nInputs(std::max(numInputs, 0)), m_nOutputs(numOutputs == 0 ? m_nInputs : std::max(numOutputs, 0)),
      m_nBlockSize(std::max(blockSize, 1)), m_nBufferRows(std::max(m_nInputs, m_nOutputs)),
      m_pieceInputs(std::size_t(m_nInputs)), m_pieceOutputs(std::size_t(m_nOutputs))
{
    const int bypassDelay = maxLatency < 0 ? std::max(sampleRate, 0) : maxLatency;
    m_pBypass = std::make_unique<mirrow::CBypass<float>>(m_nInputs, bypassDelay, m_nBlockSize);
    mirrow::allocateChannelBuffers(&m_ppBuffers, m_nBufferRows, m_nBlockSize);
}

CAlgoBasis::~CAlgoBasis()
{
    mirrow::releaseChannelBuffers(m_ppBuffers, m_nBufferRows);
}

int CAlgoBasis::resume()
{
    const int latency = getLatency();
    // Sound still inside the algorithm comes out up to the latency later, so suspending sooner
    // would cut it off. The hold only grows: 4410 with a latency of 8192 becomes 8192.
    m_nSilenceHold = std::max(m_nSilenceHold, latency);
    if (m_bUseBypass)
        m_pBypass->setDelay(latency);
    return 0;
}

int CAlgoBasis::setBypass(bool bypass)
{
    if (m_bUseBypass)
        m_pBypass->setBypass(bypass);
    m_bBypass.store(bypass, std::memory_order_relaxed);
    return 0;
}

void CAlgoBasis::process(float** inputs, float** outputs, int frames, bool accumulate)
{
    if (frames <= 0 || !inputs || !outputs)
        return;
    if (frames <= m_nBlockSize)
    {
        processBlock(inputs, outputs, frames, accumulate);
        return;
    }
    // With a block size of 512, 1200 frames run as 512, 512 and 176.
    for (int done = 0; done < frames; done += m_nBlockSize)
    {
        for (int k = 0; k < m_nInputs; ++k)
            m_pieceInputs[std::size_t(k)] = inputs[k] + done;
        for (int k = 0; k < m_nOutputs; ++k)
            m_pieceOutputs[std::size_t(k)] = outputs[k] + done;
        processBlock(m_pieceInputs.data(), m_pieceOutputs.data(), std::min(m_nBlockSize, frames - done), accumulate);
    }
}

bool CAlgoBasis::isSilent(float** inputs, int frames) const
{
    for (int k = 0; k < m_nInputs; ++k)
        for (int i = 0; i < frames; ++i)
            if (inputs[k][i] > kSilenceThreshold || inputs[k][i] < -kSilenceThreshold)
                return false;
    return true;
}

void CAlgoBasis::processBlock(float** inputs, float** outputs, int frames, bool accumulate)
{
    bool sound = true;
    if (m_bSilenceDetection && isSilent(inputs, frames))
    {
        sound = false;
        // Counting stops just past the hold, so hours of silence never overflow the count.
        m_nSilentSamples = std::int32_t(
            std::min<std::int64_t>(std::int64_t(m_nSilentSamples) + frames, std::int64_t(m_nSilenceHold) + 1));
        // With a hold of 4410 and blocks of 512, eight silent blocks count 4096; the ninth is
        // capped at 4411 and suspends.
        if (m_nSilentSamples > m_nSilenceHold && m_nSuspended == 0)
        {
            suspend();
            ++m_nSuspended;
            m_bSilent = true;
        }
    }
    if (sound)
    {
        m_nSilentSamples = 0;
        // Only a suspension begun by silence is ended here, before this block is processed, so its
        // first sound is not lost.
        if (m_bSilent)
        {
            resume();
            --m_nSuspended;
            m_bSilent = false;
        }
    }

    if (m_nSuspended > 0)
    {
        // Extra outputs repeat the last input, as accumulation does.
        for (int k = 0; k < m_nOutputs; ++k)
        {
            if (m_nInputs > 0)
                std::memcpy(m_ppBuffers[k], inputs[std::min(k, m_nInputs - 1)], sizeof(float) * std::size_t(frames));
            else
                std::fill_n(m_ppBuffers[k], frames, 0.0f);
        }
    }
    else
    {
        processAudio(inputs, m_ppBuffers, frames);
    }

    if (m_bUseBypass)
        m_pBypass->process(inputs, m_ppBuffers, frames);
    writeOutputs(outputs, frames, accumulate);
}

void CAlgoBasis::writeOutputs(float** outputs, int frames, bool accumulate)
{
    for (int k = 0; k < m_nOutputs; ++k)
    {
        if (!accumulate)
        {
            std::memcpy(outputs[k], m_ppBuffers[k], sizeof(float) * std::size_t(frames));
            continue;
        }
        // Accumulation reads no row beyond the input count: with one input and two outputs, both
        // add row 0.
        const float* source = m_ppBuffers[std::max(0, std::min(k, m_nInputs - 1))];
        float* out = outputs[k];
        for (int i = 0; i < frames; ++i)
            out[i] += source[i];
    }
}
