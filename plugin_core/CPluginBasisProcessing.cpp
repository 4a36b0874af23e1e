#include "plugin_core/CPluginBasis.h"

#include "plugin_core/CEditorLink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kMinSampleRate = 1.0f;
// Above any audio interface's rate; the algorithm's buffers grow with the rate.
constexpr float kMaxSampleRate = 1536000.0f;
}  // namespace

void CPluginBasis::processReplacing(float** inputs, float** outputs, VstInt32 frames)
{
    if (frames <= 0 || !inputs || !outputs)
        return;
    fitBlockSize(frames);
    if (m_bProcessing.load())
        processAlgo(inputs, outputs, frames, false);
    else
        copyInputToOutput(inputs, outputs, frames);
}

void CPluginBasis::processAccumulating(float** inputs, float** outputs, int frames)
{
    if (frames <= 0 || !inputs || !outputs)
        return;
    fitBlockSize(frames);
    if (m_bProcessing.load())
        processAlgo(inputs, outputs, frames, true);
}

void CPluginBasis::fitBlockSize(int frames) noexcept
{
    if (frames <= blockSize)
        return;
    try
    {
        setBlockSize(frames);
        recreateAlgo();
    }
    catch (...)
    {
        // A rebuild that failed (out of memory) left processing off: the block passes through.
    }
}

void CPluginBasis::processAlgo(float** /*inputs*/, float** /*outputs*/, int /*frames*/, bool /*accumulate*/) {}

void CPluginBasis::copyInputToOutput(float** inputs, float** outputs, int frames) noexcept
{
    if (!inputs || !outputs || frames <= 0)
        return;
    for (int k = 0; k < cEffect.numOutputs; ++k)
    {
        float* out = outputs[k];
        if (!out)
            continue;
        const float* in = k < cEffect.numInputs ? inputs[k] : nullptr;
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
    if (m_pEditorLink)
        m_pEditorLink->setSampleRate(rate);
}

void CPluginBasis::setBlockSize(VstInt32 size)
{
    if (size < 1 || size == blockSize)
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
    m_bArrangementChanged = true;
    return result;
}
