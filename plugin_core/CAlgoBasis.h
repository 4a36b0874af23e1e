#pragma once

#include "signal_utils/CBypass.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Base of an effect's audio algorithm, built for fixed channel counts, sample rate and block
// size. process wraps the derived processAudio with suspension while the input is silent, a
// latency-compensated bypass and replacing or accumulating output.
// Thread: audio for process/resume/suspend; setBypass from any thread. Every buffer is
// allocated by the constructor; process never allocates. Blocks longer than the block size are
// run in pieces of the block size.
class CAlgoBasis
{
public:
    // maxLatency: the most latency the algorithm will report, which the bypass delay must hold
    // (below 0: one second at the sample rate).
    CAlgoBasis(int numInputs, int sampleRate, int numOutputs, int blockSize, int maxLatency = -1);
    virtual ~CAlgoBasis();
    CAlgoBasis(const CAlgoBasis&) = delete;
    CAlgoBasis& operator=(const CAlgoBasis&) = delete;

    // Any thread, at any time: the latency in samples; 0 in the base. Must not allocate.
    virtual int getLatency() { return 0; }
    // The effect's resume (dispatcher's thread, no block running) and the end of a silence
    // suspension (audio thread, inside process): raises the silence hold to the latency and sets
    // the bypass delay to it. Must not allocate.
    virtual int resume();
    // The effect's suspend (dispatcher's thread) and the start of a silence suspension (audio
    // thread, inside process); does nothing in the base. Must not allocate.
    virtual int suspend() { return 0; }
    // Any thread, at any time: switches the bypass path when it is in use. Must not allocate.
    virtual int setBypass(bool bypass);
    // Audio thread, one host block at a time: silence test, processAudio, bypass, output.
    // Never allocates; blocks longer than the block size run in pieces.
    virtual void process(float** inputs, float** outputs, int frames, bool accumulate);

    // Any thread: what the algorithm was built for.
    int getBlockSize() const noexcept { return m_nBlockSize; }
    int getNumOutputs() const noexcept { return m_nOutputs; }

protected:
    // Audio thread, from process, at most the block size of frames into the internal buffers.
    // Must not allocate, lock or wait.
    virtual void processAudio(float** inputs, float** outputs, int frames) = 0;

    std::unique_ptr<mirrow::CBypass<float>> m_pBypass;
    float** m_ppBuffers = nullptr;  // max(inputs, outputs) rows of the block size
    float m_fSampleRate;
    std::int32_t m_nSilenceHold;
    std::int32_t m_nSilentSamples = 0;  // silent samples since the last sound, up to the hold + 1
    std::int32_t m_nInputs;
    std::int32_t m_nOutputs;
    std::int16_t m_nSuspended = 0;
    bool m_bSilent = false;
    std::atomic<bool> m_bBypass{false};
    bool m_bSilenceDetection = false;
    bool m_bUseBypass = false;

private:
    void processBlock(float** inputs, float** outputs, int frames, bool accumulate);
    bool isSilent(float** inputs, int frames) const;
    void writeOutputs(float** outputs, int frames, bool accumulate);

    const std::int32_t m_nBlockSize;
    const std::int32_t m_nBufferRows;
    std::vector<float*> m_pieceInputs;  // channel pointers into a longer block
    std::vector<float*> m_pieceOutputs;
};
