#include "effect/QDKorrinAlgo.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
constexpr int kAnalysisMode = 3;
constexpr int kBlackmanWindow = 3;
constexpr int kStretchMethod = 1001;
constexpr float kResamplerCutoff = 0.1f;
constexpr float kInitialFrequency = 1000.0f;
constexpr float kInitialBandwidth = 6000.0f;
constexpr float kUpperThreshold = 3.0f;
constexpr float kLowerThreshold = 0.333f;
constexpr float kSlope = 0.187228f;
constexpr float kMinFrequency = 10.0f;
constexpr float kBandwidthFraction = 0.05f;
constexpr float kMinFloorGain = 0.0001f;
}  // namespace

QDKorrinAlgo::QDKorrinAlgo(int numInputs, int sampleRate, int numOutputs, int blockSize)
    : CAlgoBasis(numInputs, sampleRate, numOutputs, blockSize),
      mirrow::CLimitSamples<float>(numInputs, kMaxChunk, numOutputs != 0 ? numOutputs : numInputs)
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

    for (int c = 0; c < channels; ++c)
    {
        m_ppAnalysers.push_back(std::make_unique<Analyse>(kAnalysisMode, 1, kAnalysisFftSize, kBlackmanWindow,
                                                          -1, -1, kAnalysisSampleRate));
        m_ppAnalysisBuffers.emplace_back(kAnalysisFftSize, 0.0f);
    }
    m_pppSpectra.assign(channels, nullptr);
    m_analysisPointers.assign(channels, nullptr);
    for (auto& buffer : m_ppAnalysisBuffers)
        m_analysisOutputs.push_back(buffer.data());
    m_nBins = channels > 0 ? m_ppAnalysers.front()->m_nBins : kSpectrumBins;

    if (sampleRate < kAnalysisSampleRate)
    {
        m_pResampler = std::make_unique<mirrow::CResampler>(channels, sampleRate, kAnalysisSampleRate,
                                                            kResamplerCutoff);
    }
    else if (sampleRate > kAnalysisSampleRate)
    {
        const int stretchedBins = int(float(kAnalysisSampleRate) / float(sampleRate) * float(kSpectrumBins));
        m_pStretcher = std::make_unique<Interpolate>(kStretchMethod, stretchedBins, kSpectrumBins);
    }
}

QDKorrinAlgo::~QDKorrinAlgo() = default;

int QDKorrinAlgo::resume()
{
    return CAlgoBasis::resume();
}

int QDKorrinAlgo::suspend()
{
    return 0;
}

int QDKorrinAlgo::setBypass(bool bypass)
{
    return CAlgoBasis::setBypass(bypass);
}

void QDKorrinAlgo::setBandFrequency(float hz, int band)
{
    // The notch itself refuses non-finite values and keeps the frequency below half the rate.
    const float f = std::max(hz, kMinFrequency);
    for (auto& bands : m_pppNotches)
    {
        bands[band]->setFrequency(f);
        bands[band]->setBandwidth(kBandwidthFraction * f);
    }
}

void QDKorrinAlgo::setBandReduction(float dB, int band)
{
    const float gain = std::pow(10.0f, dB * 0.05f) * 0.5f;
    if (!std::isfinite(gain))
        return;
    for (auto& bands : m_pppNotches)
        bands[band]->m_fFloorGain = std::max(gain, kMinFloorGain);
}

void QDKorrinAlgo::setBandOn(float value, int band)
{
    if (!std::isfinite(value))
        return;
    // A stored value outside 0..1 (a chunk brings any float) still means on or off: it must
    // neither overflow the conversion nor cancel another band in the switches' sum.
    m_pnBandOn[band] = int(std::clamp(value, 0.0f, 1.0f) + 0.5f);
}

void QDKorrinAlgo::processAudio(float** inputs, float** outputs, int frames)
{
    mirrow::CLimitSamples<float>::process(inputs, outputs, frames);
}

void QDKorrinAlgo::processChunk(float** inputs, float** outputs, int frames)
{
    const int bandsOn = m_pnBandOn[0] + m_pnBandOn[1] + m_pnBandOn[2];
    for (int c = 0; c < CAlgoBasis::m_nInputs; ++c)
    {
        if (bandsOn > 0)
        {
            const float* source = inputs[c];
            for (int band = 0; band < kNumBands; ++band)
            {
                if (m_pnBandOn[band] == 0)
                    continue;
                TarvioMono* notch = m_pppNotches[c][band].get();
                notch->m_pProcess(notch, source, outputs[c], frames);
                source = outputs[c];
            }
        }
        else
        {
            std::copy(inputs[c], inputs[c] + frames, outputs[c]);
        }
    }
    analyseChunk(outputs, frames);
}

void QDKorrinAlgo::analyseChunk(float** outputs, int frames)
{
    const int channels = CAlgoBasis::m_nInputs;
    if (!m_pResampler)
    {
        for (int c = 0; c < channels; ++c)
        {
            Analyse& analyser = *m_ppAnalysers[c];
            analyser.process(&outputs[c], &outputs[c], frames, 0);
        }
        return;
    }

    // The converter writes at most one analysis buffer per call and may take more input than it
    // has converted: go on until the chunk is used up and a call leaves room in the buffer, so
    // the analysers get every frame of the chunk now, not with a later one.
    int offset = 0;
    int produced = 0;
    do
    {
        for (int c = 0; c < channels; ++c)
            m_analysisPointers[c] = outputs[c] + offset;
        int consumed = 0;
        produced = 0;
        m_pResampler->process(m_analysisPointers.data(), m_analysisOutputs.data(), frames - offset,
                              kAnalysisFftSize, &consumed, &produced);
        for (int c = 0; c < channels && produced > 0; ++c)
        {
            Analyse& analyser = *m_ppAnalysers[c];
            analyser.process(&m_analysisOutputs[c], &m_analysisOutputs[c], produced, 0);
        }
        if (consumed <= 0 && produced <= 0)
            break;
        offset += consumed;
    } while (offset < frames || produced == kAnalysisFftSize);
}

int QDKorrinAlgo::getFrameCount() const
{
    return m_ppAnalysers.empty() ? 0 : m_ppAnalysers.front()->m_nFrames;
}

float** QDKorrinAlgo::getAveragedSpectra()
{
    const int frames = getFrameCount();
    const int channels = CAlgoBasis::m_nInputs;
    assert(channels > 0 && "the framework refuses arrangements without channels");
    if (channels < 1)
        return nullptr;
    for (int c = 0; c < channels; ++c)
        m_pppSpectra[c] = m_ppAnalysers[c]->takeHistory();

    float** rows = m_pppSpectra[0];
    const float scale = 1.0f / float(channels);
    for (int r = 0; r < frames; ++r)
    {
        for (int b = 0; b < m_nBins; ++b)
        {
            float sum = rows[r][b];
            for (int c = 1; c < channels; ++c)
                sum += m_pppSpectra[c][r][b];
            rows[r][b] = sum * scale;
        }
    }
    if (m_pStretcher)
    {
        for (int r = 0; r < frames; ++r)
            m_pStretcher->interpolate(rows[r], rows[r]);
    }
    return rows;
}
