/*
 * Allocates all sample memory once in the constructor and hands out tables of raw channel pointers
 * into it. A caller fills the inputs from planar audio, lets an effect process through the tables,
 * then appends the outputs to another recording. The frame counts passed in must not exceed the
 * capacity, as the copies do not check it.
 */
#include "tools/vsthost/CAudioBuffers.h"

#include <algorithm>

CAudioBuffers::CAudioBuffers(int numInputs, int numOutputs, int capacity, bool inPlace) : m_nCapacity(capacity)
{
    const int nShared = inPlace ? std::min(numInputs, numOutputs) : 0;
    const int nBuffers = std::max(numInputs + numOutputs - nShared, 1);
    // One spare buffer keeps the tables non-empty for effects without inputs or outputs.
    m_storage.assign(static_cast<size_t>(nBuffers), std::vector<float>(static_cast<size_t>(capacity), 0.0f));
    for (int c = 0; c < numInputs; ++c)
        m_inputPointers.push_back(m_storage[static_cast<size_t>(c)].data());
    for (int c = 0; c < numOutputs; ++c)
    {
        // Unshared outputs follow the inputs in storage. In place with 2 inputs and 3 outputs,
        // outputs 0 and 1 use buffers 0 and 1, and output 2 uses 2 + 2 - 2 = 2.
        const int nBuffer = c < nShared ? c : numInputs + c - nShared;
        m_outputPointers.push_back(m_storage[static_cast<size_t>(nBuffer)].data());
    }
    // An empty side still gets one pointer, so its count reads 1. It refers to the last buffer,
    // which the other side's last channel uses too if there is one.
    if (m_inputPointers.empty())
        m_inputPointers.push_back(m_storage.back().data());
    if (m_outputPointers.empty())
        m_outputPointers.push_back(m_storage.back().data());
}

void CAudioBuffers::fillInputs(const AudioData& audio, long long startFrame, int frames)
{
    for (size_t c = 0; c < m_inputPointers.size(); ++c)
    {
        float* pInput = m_inputPointers[c];
        std::fill(pInput, pInput + frames, 0.0f);
        if (c >= audio.channels.size())
            continue;
        const std::vector<float>& channel = audio.channels[c];
        for (int i = 0; i < frames; ++i)
        {
            // The start may be negative: from -2 with 4 frames, two silent samples precede frames
            // 0 and 1.
            const long long frame = startFrame + i;
            if (frame >= 0 && frame < static_cast<long long>(channel.size()))
                pInput[i] = channel[static_cast<size_t>(frame)];
        }
    }
}

void CAudioBuffers::fillOutputs(float value)
{
    // Covers the full capacity. In place this also overwrites shared inputs, so it has to come
    // before fillInputs.
    for (float* pOutput : m_outputPointers)
        std::fill(pOutput, pOutput + m_nCapacity, value);
}

void CAudioBuffers::appendOutputs(AudioData& audio, int frames) const
{
    // The channel count comes from audio, so its channels must exist beforehand. Those without an
    // output get silence, which keeps all lengths growing equally.
    for (size_t c = 0; c < audio.channels.size(); ++c)
    {
        std::vector<float>& channel = audio.channels[c];
        if (c < m_outputPointers.size())
            channel.insert(channel.end(), m_outputPointers[c], m_outputPointers[c] + frames);
        else
            channel.insert(channel.end(), static_cast<size_t>(frames), 0.0f);
    }
}
