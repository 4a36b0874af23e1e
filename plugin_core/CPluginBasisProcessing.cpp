/*
 * Runs host blocks through the algorithm and replaces that algorithm while blocks may be arriving.
 * The audio thread raises m_bInProcess and then tests m_bProcessing; the dispatcher's thread
 * clears m_bProcessing and then waits for m_bInProcess to fall, so the algorithm is not exchanged
 * under a running block. Work on the algorithm from the dispatcher's side is serialised by
 * CRebuildGuard. Rate changes rebuild at once, while block size and arrangement changes are
 * recorded and picked up by the next resume.
 */
#include "plugin_core/CPluginBasis.h"

#include "plugin_core/CEditorLink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
// The rates hosts run at. Outside them the effect keeps the last usable rate's setup: the
// algorithm's cost per frame and its buffers grow with the distance from common rates.
constexpr float kMinSampleRate = 8000.0f;
constexpr float kMaxSampleRate = 384000.0f;
}  // namespace

// Rebuilds, resumes and suspends from the dispatcher's thread wait here for each other; the
// audio thread never takes it.
class CPluginBasis::CRebuildGuard
{
public:
    // Spins until the previous holder has stored false; acquire here pairs with release in the
    // destructor, so the next holder sees all the earlier one wrote. The guard is not recursive:
    // taking it twice on one thread would spin forever, which is why resume calls recreateAlgo
    // before it creates its own.
    explicit CRebuildGuard(std::atomic<bool>& rebuilding) : m_rebuilding(rebuilding)
    {
        while (m_rebuilding.exchange(true, std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~CRebuildGuard() { m_rebuilding.store(false, std::memory_order_release); }
    CRebuildGuard(const CRebuildGuard&) = delete;
    CRebuildGuard& operator=(const CRebuildGuard&) = delete;

private:
    std::atomic<bool>& m_rebuilding;
};

void CPluginBasis::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    if (frames <= 0 || !inputs || !outputs)
        return;
    processInPieces(inputs, outputs, frames, false);
    // Done once on the host's own pointers, after all pieces, because it covers the whole block.
    silenceUnusedOutputs(outputs, frames);
}

void CPluginBasis::processAccumulating(float** inputs, float** outputs, int frames)
{
    if (frames <= 0 || !inputs || !outputs)
        return;
    processInPieces(inputs, outputs, frames, true);
}

// With a piece size of 512, a block of 1200 frames runs as 512, 512 and 176 frames at offsets 0,
// 512 and 1024. A piece size of 0 means no algorithm, and the block goes through whole.
void CPluginBasis::processInPieces(float** inputs, float** outputs, int frames, bool accumulate) noexcept
{
    const int pieceFrames = m_nPieceFrames.load();
    if (pieceFrames <= 0 || frames <= pieceFrames)
    {
        processPiece(inputs, outputs, frames, accumulate);
        return;
    }
    for (int done = 0; done < frames; done += pieceFrames)
    {
        // A missing channel stays null instead of becoming a null pointer plus an offset, so later
        // null tests still work.
        for (std::size_t k = 0; k < m_pieceInputs.size(); ++k)
            m_pieceInputs[k] = inputs[k] ? inputs[k] + done : nullptr;
        for (std::size_t k = 0; k < m_pieceOutputs.size(); ++k)
            m_pieceOutputs[k] = outputs[k] ? outputs[k] + done : nullptr;
        processPiece(m_pieceInputs.data(), m_pieceOutputs.data(), std::min(frames - done, pieceFrames), accumulate);
    }
}

void CPluginBasis::processPiece(float** inputs, float** outputs, int frames, bool accumulate) noexcept
{
    // Raised before processing is tested: a rebuild that cleared the processing flag either is
    // seen here or sees this block and waits for it.
    m_bInProcess.store(true);
    // The store above and this load need the default sequentially consistent order. With a weaker
    // one, each thread could miss the other's flag, and a block could enter an algorithm being
    // replaced.
    const bool processing = m_bProcessing.load();
    // Stays 0 without an algorithm or after an exception, so the copy below then covers every
    // output of the arrangement. With 2 outputs written and 4 in the arrangement, it covers
    // outputs 2 and 3.
    int written = 0;
    try
    {
        if (processing)
        {
            processAlgo(inputs, outputs, frames, accumulate);
            written = m_nAlgoOutputs;
        }
    }
    catch (...)
    {
        // The block passes through; the flag below is lowered either way.
    }
    // Lowered before the copy, which touches only host buffers, so a waiting rebuild can go on.
    m_bInProcess.store(false);
    // Outputs of the arrangement the algorithm was not built for (grown since) carry their input.
    if (!accumulate)
        copyInputToOutput(inputs, outputs, frames, written, m_nOutputChannels.load());
}

void CPluginBasis::processAlgo(float** inputs, float** outputs, int frames, bool accumulate)
{
    applyParameters();
    m_pAlgo->process(inputs, outputs, frames, accumulate);
}

void CPluginBasis::silenceUnusedOutputs(float** outputs, int frames) noexcept
{
    for (int k = std::max(m_nOutputChannels.load(), 0); k < cEffect.numOutputs; ++k)
        if (outputs[k])
            std::fill_n(outputs[k], frames, 0.0f);
}

// Clearing the flag first turns later blocks away, leaving at most the running one to wait for.
// Call it with the rebuild guard held, or another thread could switch processing on again in
// between.
bool CPluginBasis::holdProcessing()
{
    const bool wasProcessing = m_bProcessing.exchange(false);
    while (m_bInProcess.load())
        std::this_thread::yield();
    return wasProcessing;
}

void CPluginBasis::recreateAlgo()
{
    CRebuildGuard guard(m_bRebuilding);
    holdProcessing();
    // From here until processing is enabled, blocks pass through unsplit. If createAlgo throws,
    // this state remains and the guard's destructor still releases the lock.
    m_nPieceFrames = 0;
    m_pAlgo.reset();
    m_pAlgo = createAlgo(m_nInputChannels, int(getSampleRate()), m_nOutputChannels);
    if (m_pAlgo)
    {
        m_nAlgoOutputs = m_pAlgo->getNumOutputs();
        m_nPieceFrames = m_pAlgo->getBlockSize();
        setInitialDelay(m_pAlgo->getLatency());
        applyParameters();
        // Comes last: the audio thread reads m_nAlgoOutputs, a plain int, only after seeing this
        // flag, so everything above must be complete.
        m_bProcessing.store(true);
    }
    if (m_pOpcodes)
        m_pOpcodes->markAllChanged();
}

void CPluginBasis::resume()
{
    // Also true while processing is off, so a failed build is tried again at each resume.
    if (configurationChanged())
        recreateAlgo();
    CRebuildGuard guard(m_bRebuilding);
    if (!m_pAlgo)
        return;
    // The algorithm's resume resets state the audio thread reads: no block may run meanwhile.
    const bool wasProcessing = holdProcessing();
    m_pAlgo->resume();
    if (wasProcessing)
        m_bProcessing.store(true);
}

void CPluginBasis::suspend()
{
    // The guard keeps the algorithm from being replaced during the call; processing is not held,
    // so blocks go on.
    CRebuildGuard guard(m_bRebuilding);
    if (m_pAlgo)
        m_pAlgo->suspend();
}

void CPluginBasis::copyInputToOutput(float** inputs, float** outputs, int frames, int firstOutput,
                                     int endOutput) noexcept
{
    if (!inputs || !outputs || frames <= 0)
        return;
    for (int k = std::max(firstOutput, 0); k < std::min(endOutput, cEffect.numOutputs); ++k)
    {
        float* out = outputs[k];
        if (!out)
            continue;
        const float* in = k < cEffect.numInputs ? inputs[k] : nullptr;
        // Equal pointers mean in-place processing with nothing to copy; memmove allows for buffers
        // that partly overlap.
        if (!in)
            std::fill_n(out, frames, 0.0f);
        else if (in != out)
            std::memmove(out, in, sizeof(float) * std::size_t(frames));
    }
}

void CPluginBasis::setSampleRate(float rate)
{
    if (!std::isfinite(rate) || rate < kMinSampleRate || rate > kMaxSampleRate)
        return;
    m_fLastSampleRate = sampleRate.load();
    if (rate != sampleRate)
    {
        sampleRate = rate;
        recreateAlgo();
    }
    // The editor is told even when the rate is unchanged and nothing was rebuilt.
    if (m_pEditorLink)
        m_pEditorLink->setSampleRate(rate);
}

void CPluginBasis::setBlockSize(VstInt32 size)
{
    // An equal size must return early: recording it would make both members equal and hide an
    // earlier change from the next resume.
    if (size < 1 || size > kMaxBlockSize || size == blockSize)
        return;
    m_nLastBlockSize = blockSize.load();
    blockSize = size;
}

int CPluginBasis::getNumInputChannels()
{
    return m_pInputArrangement ? m_pInputArrangement->numChannels : 0;
}

int CPluginBasis::getNumOutputChannels()
{
    return m_pOutputArrangement ? m_pOutputArrangement->numChannels : 0;
}

bool CPluginBasis::configurationChanged()
{
    const int in = getNumInputChannels();
    const int out = getNumOutputChannels();
    if (m_bProcessing.load() && in == m_nInputChannels && out == m_nOutputChannels && !m_bArrangementChanged &&
        sampleRate == m_fLastSampleRate && blockSize == m_nLastBlockSize)
        return false;
    m_bArrangementChanged = false;
    m_nInputChannels = in;
    m_nOutputChannels = out;
    m_fLastSampleRate = sampleRate.load();
    m_nLastBlockSize = blockSize.load();
    return true;
}

// The output must have as many channels as the input arrangement now in force, which is why the
// input is matched first. Otherwise the output takes over the input's arrangement and the answer
// is false: stereo in with mono out becomes stereo on both sides.
bool CPluginBasis::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output)
{
    if (!input || !output)
        return false;
    bool result = input->numChannels >= 1 && input->numChannels <= cEffect.numInputs &&
                  matchArrangement(&m_pInputArrangement, input);

    const bool outputFits = output->numChannels == getNumInputChannels() && output->numChannels <= cEffect.numOutputs;
    if (!outputFits || !matchArrangement(&m_pOutputArrangement, output))
    {
        matchArrangement(&m_pOutputArrangement, m_pInputArrangement);
        result = false;
    }
    m_nInputChannels = getNumInputChannels();
    m_nOutputChannels = getNumOutputChannels();
    // The counts stored above already equal the new arrangement, so configurationChanged could not
    // detect the change by comparing them; this flag makes the next resume rebuild.
    m_bArrangementChanged = true;
    return result;
}
