/*
 * Turns one channel of audio into rows of power spectra kept in a bounded history. In the
 * full-band path samples gather into blocks of two hops, and a finished block moves through
 * m_eStep: collected, transformed, then published as two rows. The low-band path gathers single
 * hops and sends them through low-pass, decimation, FIR and m_pOlaLow. Both paths share
 * m_ppInBlock and its fill count m_nSample, so setMode restarts the block when the path changes.
 * Frames enter the history through nextRow; copyHistory and takeHistory empty it.
 */
#include "dsp/Analyse.h"

#include "dsp/AnalysisFilterDesign.h"
#include "dsp/FftLanes.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace
{
constexpr int kLowBandHistorySize = 10;
constexpr int kOlaLowOffset = 1;  // no overlap between the low band's frames
constexpr int kAnalysisOnly = 1;
}  // namespace

Analyse::Analyse(OverlapMode mode, int channels, int fftSize, OverlapWindow windowType, int a, int b, int sampleRate,
                 int historyRows)
    : Overlap(mode, channels, fftSize, windowType, a, b), m_nBins(fftSize / 2 + 1), m_nFrames(0),
      m_nHistoryRows(std::clamp(historyRows, 1, kSpectrumHistorySize)), m_nHistorySize(m_nHistoryRows),
      m_pPrevSpectrum(std::size_t(std::max(m_nBins, 0)), 0.0f), m_nDecimation(1), m_bOverflow(0), m_bFullBand(1),
      m_ppHistory(m_nHistoryRows, m_nBins), m_nDecimationPhase(0), m_nSampleRate(sampleRate), m_bDeferSteps(false),
      m_eStep(Step::kIdle), m_ppSpareBlock(1, 2 * m_nHop), m_pWaitingBlock(nullptr)
{
    // The class bounds are exclusive: 44100 is below 44101 and gives factor 11, 48000 gives 12.
    m_nDecimation = rateClassFor(sampleRate).nFactor;
    clearHistory();
}

void Analyse::buildLowBand()
{
    if (m_pOlaLow)
        return;
    const RateClass& rateClass = rateClassFor(m_nSampleRate);
    const int blockLength = 2 * m_nHop;
    const std::vector<float> lowPass = designLowPassTable(rateClass);
    m_pLowPass = std::make_unique<FFTFilt>(1, blockLength, lowPass.data(), rateClass.nTaps, 0);
    const std::vector<float> fir = designLowBandFir();
    m_pFir = std::make_unique<FirClass>(1, fir.data(), kLowBandFirTaps, blockLength);
    m_ppFiltered = ChannelArrays(m_nChannels, blockLength);
    m_ppDecimated = ChannelArrays(m_nChannels, blockLength);
    auto olaLow = std::make_unique<OlaLow>(m_nChannels, m_nFftSize, kOlaLowOffset);
    olaLow->setMode(kAnalysisOnly);
    // Assigned last because m_pOlaLow doubles as the "already built" mark: if an allocation above
    // throws, the next call builds everything again.
    m_pOlaLow = std::move(olaLow);
}

Analyse::~Analyse() = default;

int Analyse::collect(const float* in, int count, int blockLength) noexcept
{
    // Takes no more than the block still needs: with 2000 of 2048 samples held and 100 offered,
    // run is 48 and the caller's loop brings the other 52.
    const int run = std::min(count, blockLength - m_nSample);
    std::copy(in, in + run, m_ppInBlock[0] + m_nSample);
    m_nSample += run;
    return run;
}

void Analyse::processOlsMono(float** in, float**, int count, int)
{
    const int blockLength = 2 * m_nHop;
    const float* source = in[0];
    while (count > 0)
    {
        const int run = collect(source, count, blockLength);
        source += run;
        count -= run;
        if (m_nSample == blockLength)
        {
            publishPending();
            float* block[1] = {m_ppInBlock[0]};
            // The swap exchanges storage without copying, so block[0] still points at the full
            // samples, now owned by m_ppSpareBlock, while collection goes on in the other array.
            std::swap(m_ppInBlock, m_ppSpareBlock);
            blockOlsMono(block, m_ppOutBlock.table(), blockLength);
            m_nSample = 0;
        }
    }
}

void Analyse::blockOlsMono(float** in, float**, int)
{
    // There is room for one waiting block only, so an earlier one must be finished before its
    // pointer is replaced.
    publishPending();
    m_pWaitingBlock = in[0];
    m_eStep = Step::kCollected;
    if (!m_bDeferSteps)
        publishPending();
}

void Analyse::transformPending() noexcept
{
    if (m_eStep != Step::kCollected)
        return;
    frameMonoPair(m_pWaitingBlock);
    transformPair(0);
    // Lets publishPending skip the transform when the owner has already run it.
    m_eStep = Step::kTransformed;
}

void Analyse::publishPending()
{
    if (m_eStep == Step::kIdle)
        return;
    transformPending();
    m_eStep = Step::kIdle;
    processSpectrum(m_ppRe.table(), m_ppIm.table(), m_nChannels, m_nFftSize);
    // Shifting both tables by one presents the pair's second spectrum as channel 0, the entry
    // addPowerSpectrum reads.
    processSpectrum(m_ppRe.table() + 1, m_ppIm.table() + 1, m_nChannels, m_nFftSize);
}

void Analyse::skipSamples(int count) noexcept
{
    assert(m_bFullBand != 0 && "the low band's filters keep a history of their own");
    const int blockLength = 2 * m_nHop;
    m_eStep = Step::kIdle;
    // Only the position within the block survives: at 2000 of 2048, skipping 100 gives 52. The
    // 64-bit sum cannot overflow, and a negative count moves nothing.
    m_nSample = int((std::int64_t(m_nSample) + std::max(count, 0)) % blockLength);
}

void Analyse::forgetPast() noexcept
{
    m_eStep = Step::kIdle;
    // m_nSample is left alone: the part of the block already collected becomes silence, but the
    // block still ends where it would have.
    m_ppInBlock.zero();
    m_ppPrevHop.zero();
    m_nFrames = 0;
    m_bOverflow = 0;
}

void Analyse::processSpectrum(float** re, float** im, int, int)
{
    addPowerSpectrum(re, im);
}

float* Analyse::nextRow() noexcept
{
    m_nFrames += 1;
    // With 40 rows, the 41st frame goes to row 0 and the count drops to 1, so the older rows no
    // longer count as waiting.
    if (m_nFrames > m_nHistorySize)
    {
        m_nFrames = 1;
        m_bOverflow = 1;
    }
    return m_ppHistory[m_nFrames - 1];
}

void Analyse::writePower(float* row, const float* re, const float* im) const noexcept
{
    using namespace lanes;
    const int last = m_nBins - 1;
    row[0] = re[0] * re[0] + im[0] * im[0];
    const Float4 two = splat(2.0f);
    int k = 1;
    // Bins 1 to last - 1 are doubled to include their negative-frequency mirrors; 0 Hz and the
    // last bin have none. For 1025 bins the lanes cover 1 to 1020 and the scalar loop 1021 to
    // 1023.
    for (; k + kWidth <= last; k += kWidth)
    {
        const Float4 r = load(re + k);
        const Float4 i = load(im + k);
        store(row + k, (r * r + i * i) * two);
    }
    for (; k < last; ++k)
        row[k] = (re[k] * re[k] + im[k] * im[k]) * 2.0f;
    row[last] = re[last] * re[last] + im[last] * im[last];
}

void Analyse::addPowerSpectrum(float** re, float** im)
{
    writePower(nextRow(), re[0], im[0]);
}

void Analyse::addPowerSpectrumAveraged(float** re, float** im)
{
    if (m_bFullBand != 0)
    {
        addPowerSpectrum(re, im);
        return;
    }
    float* row = nextRow();
    writePower(row, re[0], im[0]);
    float* previous = m_pPrevSpectrum.data();
    for (int k = 0; k < m_nBins; ++k)
    {
        row[k] = 0.5f * row[k] + 0.5f * previous[k];
        // Stores the averaged value, not the raw power, so the smoothing is recursive: from 0, two
        // powers of 1 give 0.5, then 0.75.
        previous[k] = row[k];
    }
}

int Analyse::copyHistory(float** rows, int* count)
{
    // An overflow leaves at least one frame counted, so the marker row is always among those
    // copied.
    if (m_bOverflow != 0)
        std::fill(m_ppHistory[0], m_ppHistory[0] + m_nBins, 1.0f);
    const int frames = m_nFrames;
    for (int r = 0; r < frames; ++r)
        std::copy(m_ppHistory[r], m_ppHistory[r] + m_nBins, rows[r]);
    if (count != nullptr)
        *count = frames;
    m_nFrames = 0;
    m_bOverflow = 0;
    return frames;
}

SpectrumHistory Analyse::takeHistory()
{
    // The table remains the analyser's own memory, and no marker row is written, so overflowed()
    // has to be read before this call.
    m_nFrames = 0;
    m_bOverflow = 0;
    return m_ppHistory.table();
}

void Analyse::clearHistory()
{
    for (int r = 0; r < m_nHistorySize; ++r)
        std::fill(m_ppHistory[r], m_ppHistory[r] + m_nBins, 0.0f);
    m_nFrames = 0;
    m_bOverflow = 0;
}

void Analyse::clearBuffers()
{
    reset();
    m_ppSpareBlock.zero();
    m_eStep = Step::kIdle;
}

void Analyse::setMode(int fullBand)
{
    const int newFullBand = fullBand != 0 ? 1 : 0;
    // The two paths collect blocks of different lengths: a partial block cannot carry over.
    if (newFullBand != m_bFullBand)
    {
        // Publishing keeps the finished block's rows. The count must restart because 1500 samples
        // held towards 2048 would exceed a hop of 1024 and make collect's run negative.
        publishPending();
        m_nSample = 0;
    }
    if (newFullBand != 0)
    {
        // processOlsMono is virtual, so this pointer still reaches the override in this class.
        m_pProcess = &Overlap::processOlsMono;
        m_nHistorySize = m_nHistoryRows;
    }
    else
    {
        buildLowBand();
        m_pProcess = static_cast<ProcessFn>(&Analyse::processDecimated);
        m_nHistorySize = std::min(kLowBandHistorySize, m_nHistoryRows);
    }
    m_bFullBand = newFullBand;
}

void Analyse::connectOlaLow()
{
    buildLowBand();
    m_pOlaLow->setClient(this);
}

int Analyse::getLatency()
{
    if (m_bFullBand != 0)
        return m_nLatency;
    // m_pOlaLow counts decimated samples; the factor converts them to input samples. It exists
    // here because setMode builds it before clearing m_bFullBand.
    return m_pOlaLow->getLatency() * m_nDecimation;
}

void Analyse::processDecimated(float** in, float**, int count, int)
{
    const int hop = m_nHop;
    const float* source = in[0];
    while (count > 0)
    {
        const int run = collect(source, count, hop);
        source += run;
        count -= run;
        if (m_nSample < hop)
            continue;
        m_nSample = 0;
        int kept = 0;
        m_pLowPass->process(m_ppInBlock.table(), m_ppFiltered.table(), hop);
        // Works in place, since the write index never passes the read index. The yield varies: a
        // hop of 1024 at factor 11 keeps 94 samples from phase 0, then 93 from phase 10.
        decimate(m_ppFiltered[0], m_ppFiltered[0], hop, &kept);
        m_pFir->process(m_ppFiltered.table(), m_ppDecimated.table(), kept);
        m_pOlaLow->process(m_ppDecimated.table(), m_ppOutBlock.table(), kept);
    }
}

int Analyse::decimate(const float* in, float* out, int count, int* outCount)
{
    int j = m_nDecimationPhase;
    int k = 0;
    while (j < count)
    {
        out[k] = in[j];
        k += 1;
        j += m_nDecimation;
    }
    if (outCount != nullptr)
        *outCount = k;
    // Carries the distance to the next kept sample into the next call: j = 1034 after 1024 samples
    // leaves 10. A call shorter than the phase keeps nothing and just reduces it.
    m_nDecimationPhase = j - std::max(count, 0);
    return k;
}
