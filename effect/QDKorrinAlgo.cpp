#include "effect/QDKorrinAlgo.h"

#include "dsp/FftLanes.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
constexpr OverlapMode kAnalysisMode = OverlapMode::kWindowedOverlapSave;
constexpr OverlapWindow kAnalysisWindow = OverlapWindow::kBlackman;
constexpr StretchMethod kStretchMethod = StretchMethod::kLinear;
constexpr float kResamplerCutoff = 0.1f;
constexpr int kRowsPerStep = 2;  // each analyser's rows are averaged as soon as they are written
constexpr int kLatency = 0;      // the notch bands and the analysis add none: the bypass needs no delay
constexpr float kInitialFrequency = 1000.0f;
constexpr float kInitialBandwidth = 6000.0f;
constexpr float kUpperThreshold = 3.0f;
constexpr float kLowerThreshold = 0.333f;
constexpr float kSlope = 0.187228f;
constexpr float kMinFrequency = 10.0f;
constexpr float kBandwidthFraction = 0.05f;
constexpr float kMinFloorGain = 0.0001f;
constexpr float kMaxFloorGain = 0.5f;  // no cut: a reduction above 0 dB never boosts
}  // namespace

// While no band moves, every band runs in the lanes in one pass.
static_assert(kNumBands <= kTarvioMonoMaxLaneBands, "the lanes run at most kTarvioMonoMaxLaneBands bands");

QDKorrinAlgo::QDKorrinAlgo(int numInputs, int sampleRate, int numOutputs, int blockSize)
    : CAlgoBasis(numInputs, sampleRate, numOutputs, blockSize, kLatency), mirrow::CLimitSamples<float>(
                                                                              numInputs, kMaxChunk,
                                                                              numOutputs != 0 ? numOutputs : numInputs),
      m_lanes(CAlgoBasis::m_nInputs, kMaxChunk)
{
    m_bSilenceDetection = false;
    m_bUseBypass = true;

    const int channels = CAlgoBasis::m_nInputs;
    m_pppNotches.resize(channels);
    for (auto& bands : m_pppNotches)
    {
        for (auto& notch : bands)
        {
            notch = std::make_unique<TarvioMono>(kInitialFrequency, float(sampleRate), kInitialBandwidth);
            notch->m_fUpperThreshold = kUpperThreshold;
            notch->m_fLowerThreshold = kLowerThreshold;
            notch->m_fSlope = kSlope;
        }
    }
    m_motions.reserve(kNumBands);
    for (int band = 0; band < kNumBands; ++band)
    {
        for (auto& bands : m_pppNotches)
            m_ppBandNotches[band].push_back(bands[band].get());
        m_motions.emplace_back(m_ppBandNotches[band].data(), channels, float(sampleRate));
    }
    m_steadyBands.assign(size_t(channels) * kNumBands, nullptr);

    for (int c = 0; c < channels; ++c)
    {
        m_ppAnalysers.push_back(std::make_unique<Analyse>(kAnalysisMode, 1, kAnalysisFftSize, kAnalysisWindow, -1, -1,
                                                          kAnalysisSampleRate, kRowsPerStep));
        m_ppAnalysers.back()->setDeferredSteps(true);
        m_ppAnalysisBuffers.emplace_back(kAnalysisFftSize, 0.0f);
    }
    m_ppHistory = ChannelArrays(kSpectrumHistorySize, kSpectrumBins);
    m_vRows.assign(channels, nullptr);
    m_analysisPointers.assign(channels, nullptr);
    for (auto& buffer : m_ppAnalysisBuffers)
        m_analysisOutputs.push_back(buffer.data());
    m_nBins = channels > 0 ? m_ppAnalysers.front()->m_nBins : kSpectrumBins;

    if (sampleRate < kAnalysisSampleRate)
    {
        m_pResampler =
            std::make_unique<mirrow::CResampler>(channels, sampleRate, kAnalysisSampleRate, kResamplerCutoff);
    }
    else if (sampleRate > kAnalysisSampleRate)
    {
        const int stretchedBins = int(float(kAnalysisSampleRate) / float(sampleRate) * float(kSpectrumBins));
        m_pStretcher = std::make_unique<Interpolate>(kStretchMethod, stretchedBins, kSpectrumBins);
    }
}

QDKorrinAlgo::~QDKorrinAlgo() = default;

void QDKorrinAlgo::setBandFrequency(float hz, int band)
{
    // The motion refuses non-finite values; the notch keeps the frequency in its stable range.
    const float f = std::max(hz, kMinFrequency);
    m_motions[band].setSettings(f, kBandwidthFraction * f);
    if (!m_bAudioStarted)
        m_motions[band].jumpToTarget();
}

void QDKorrinAlgo::setBandReduction(float dB, int band)
{
    const float gain = std::pow(10.0f, dB * 0.05f) * 0.5f;
    if (!std::isfinite(gain))
        return;
    for (auto& bands : m_pppNotches)
        bands[band]->m_fFloorGain = std::clamp(gain, kMinFloorGain, kMaxFloorGain);
}

void QDKorrinAlgo::setBandOn(float value, int band)
{
    if (!std::isfinite(value))
        return;
    // A stored value outside 0..1 (a chunk brings any float) still means on or off: it must
    // neither overflow the conversion nor cancel another band in the switches' sum.
    m_pnBandOn[band] = int(std::clamp(value, 0.0f, 1.0f) + 0.5f);
    m_motions[band].setSwitch(m_pnBandOn[band] != 0);
    if (!m_bAudioStarted)
        m_motions[band].jumpToTarget();
}

void QDKorrinAlgo::processAudio(float** inputs, float** outputs, int frames)
{
    mirrow::CLimitSamples<float>::process(inputs, outputs, frames);
}

void QDKorrinAlgo::processChunk(float** inputs, float** outputs, int frames)
{
    filterChunk(inputs, outputs, frames);
    analyseChunk(outputs, frames);
}

// The running bands in series from band 1, the first reading the input, the later ones in
// place on the output; with none running the input is copied. While no band moves, all of them
// run in one pass.
void QDKorrinAlgo::filterChunk(float** inputs, float** outputs, int frames)
{
    m_bAudioStarted = true;
    int running[kNumBands];
    int count = 0;
    bool steady = true;
    for (int band = 0; band < kNumBands; ++band)
    {
        if (m_motions[band].isRunning())
        {
            running[count++] = band;
            steady = steady && m_motions[band].isSteady();
        }
    }
    if (count > 0 && steady)
    {
        const int channels = CAlgoBasis::m_nInputs;
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k < count; ++k)
                m_steadyBands[size_t(c * count + k)] = m_pppNotches[c][running[k]].get();
        m_lanes.process(m_steadyBands.data(), count, inputs, outputs, frames);
        return;
    }

    float* const* source = inputs;
    for (TarvioMonoMotion& motion : m_motions)
    {
        if (!motion.isRunning())
            continue;
        motion.process(source, outputs, frames);
        source = outputs;
    }
    if (source == inputs)
    {
        for (int c = 0; c < CAlgoBasis::m_nInputs; ++c)
            std::copy(inputs[c], inputs[c] + frames, outputs[c]);
    }
}

void QDKorrinAlgo::setAnalysisShown(bool shown) noexcept
{
    if (shown && !m_bAnalysisShown)
    {
        for (auto& analyser : m_ppAnalysers)
            analyser->forgetPast();
        m_nFrames = 0;
        m_bFirstRowsDue = true;
    }
    m_bAnalysisShown = shown;
}

// Unshown, the converter only keeps its history and phase and the analysers their framing, so
// that both take up exactly where a running analysis would be.
void QDKorrinAlgo::analyseChunk(float** outputs, int frames)
{
    const int channels = CAlgoBasis::m_nInputs;
    if (channels < 1)
        return;
    if (!m_pResampler)
    {
        if (!m_bAnalysisShown)
        {
            skipAnalysers(frames);
            return;
        }
        feedAnalysers(outputs, frames);
        stepAnalysers(frames);
        return;
    }

    // The converter writes at most one analysis buffer per call and may take more input than it
    // has converted: go on until the chunk is used up and a call leaves room in the buffer, so
    // the analysers get every frame of the chunk now, not with a later one.
    int offset = 0;
    int produced = 0;
    int fed = 0;
    do
    {
        for (int c = 0; c < channels; ++c)
            m_analysisPointers[c] = outputs[c] + offset;
        int consumed = 0;
        produced = 0;
        if (m_bAnalysisShown)
        {
            m_pResampler->process(m_analysisPointers.data(), m_analysisOutputs.data(), frames - offset,
                                  kAnalysisFftSize, &consumed, &produced);
            if (produced > 0)
                feedAnalysers(m_analysisOutputs.data(), produced);
        }
        else
        {
            m_pResampler->skip(m_analysisPointers.data(), frames - offset, kAnalysisFftSize, &consumed, &produced);
            skipAnalysers(produced);
        }
        fed += produced;
        if (consumed <= 0 && produced <= 0)
            break;
        offset += consumed;
    } while (offset < frames || produced == kAnalysisFftSize);
    if (m_bAnalysisShown)
        stepAnalysers(fed);
}

void QDKorrinAlgo::skipAnalysers(int count) noexcept
{
    for (auto& analyser : m_ppAnalysers)
        analyser->skipSamples(count);
}

// Steps still waiting are finished before the samples complete the next block, so that no
// frame is lost and every channel's history holds the same frames.
void QDKorrinAlgo::feedAnalysers(float** blocks, int count)
{
    if (m_ppAnalysers.front()->samplesToBlockEnd() <= count)
        publishAnalysis();
    for (int c = 0; c < CAlgoBasis::m_nInputs; ++c)
    {
        Analyse& analyser = *m_ppAnalysers[c];
        analyser.process(&blocks[c], &blocks[c], count, 0);
    }
}

// The channels' transforms of one block are spread over the chunks left before the next block
// completes (all at once for chunks of a hop or more, and for the first block an editor that
// has just opened waits for); the rows are written when the last one is done, for every channel
// together.
void QDKorrinAlgo::stepAnalysers(int fed)
{
    const Analyse& first = *m_ppAnalysers.front();
    int waiting = 0;
    for (const auto& analyser : m_ppAnalysers)
        waiting += analyser->transformWaiting() ? 1 : 0;
    if (!first.rowsWaiting() && waiting == 0)
        return;
    int budget = waiting;
    if (fed < kAnalysisFftSize / 2 && !m_bFirstRowsDue)
    {
        const int chunksLeft = first.samplesToBlockEnd() / std::max(fed, 1);
        if (chunksLeft > 1)
            budget = (waiting + chunksLeft - 1) / chunksLeft;
    }
    for (auto& analyser : m_ppAnalysers)
    {
        if (budget == 0)
            break;
        if (analyser->transformWaiting())
        {
            analyser->transformPending();
            budget -= 1;
            waiting -= 1;
        }
    }
    if (waiting == 0)
        publishAnalysis();
}

// Every analyser's rows of the block, averaged over the channels in channel order, go into the
// history the editor takes.
void QDKorrinAlgo::publishAnalysis()
{
    for (auto& analyser : m_ppAnalysers)
        analyser->publishPending();
    const int channels = CAlgoBasis::m_nInputs;
    const int rows = m_ppAnalysers.front()->m_nFrames;
    if (rows == 0)
        return;
    m_bFirstRowsDue = false;
    for (int c = 0; c < channels; ++c)
        m_vRows[c] = m_ppAnalysers[c]->takeHistory();
    const float scale = 1.0f / float(channels);
    const lanes::Float4 scales = lanes::splat(scale);
    for (int r = 0; r < rows; ++r)
    {
        float* row = nextHistoryRow();
        int b = 0;
        for (; b + lanes::kWidth <= m_nBins; b += lanes::kWidth)
        {
            lanes::Float4 sum = lanes::load(m_vRows[0][r] + b);
            for (int c = 1; c < channels; ++c)
                sum = sum + lanes::load(m_vRows[c][r] + b);
            lanes::store(row + b, sum * scales);
        }
        for (; b < m_nBins; ++b)
        {
            float sum = m_vRows[0][r][b];
            for (int c = 1; c < channels; ++c)
                sum += m_vRows[c][r][b];
            row[b] = sum * scale;
        }
    }
}

// A row arriving while the history is full restarts it at row 0.
float* QDKorrinAlgo::nextHistoryRow() noexcept
{
    m_nFrames = m_nFrames < kSpectrumHistorySize ? m_nFrames + 1 : 1;
    return m_ppHistory[m_nFrames - 1];
}

int QDKorrinAlgo::getFrameCount() const
{
    return m_nFrames;
}

float** QDKorrinAlgo::getAveragedSpectra()
{
    assert(CAlgoBasis::m_nInputs > 0 && "the framework refuses arrangements without channels");
    float** rows = m_ppHistory.table();
    if (m_pStretcher)
    {
        for (int r = 0; r < m_nFrames; ++r)
            m_pStretcher->interpolate(rows[r], rows[r]);
    }
    m_nFrames = 0;
    return rows;
}
