#pragma once
// Channel buffers for one processReplacing call.

#include "tools/vsthost/CAudioFile.h"

#include <vector>

// Input and output channel pointers over buffers of a fixed capacity, allocated up front. In
// place, output k shares input k's buffer for every k both sides have. The pointer tables stay
// valid for the object's life. One thread at a time.
class CAudioBuffers
{
public:
    CAudioBuffers(int numInputs, int numOutputs, int capacity, bool inPlace = false);

    float** inputs() noexcept { return m_inputPointers.data(); }
    float** outputs() noexcept { return m_outputPointers.data(); }
    int numInputs() const noexcept { return static_cast<int>(m_inputPointers.size()); }
    int numOutputs() const noexcept { return static_cast<int>(m_outputPointers.size()); }
    int capacity() const noexcept { return m_nCapacity; }

    // Inputs := frames of audio from startFrame on (silence past its end or its channels).
    void fillInputs(const AudioData& audio, long long startFrame, int frames);
    // Every output sample := value, so untouched outputs can be told apart.
    void fillOutputs(float value);
    // Appends the first frames of output channels 0 to audio's channel count - 1.
    void appendOutputs(AudioData& audio, int frames) const;

private:
    int m_nCapacity;
    std::vector<std::vector<float>> m_storage;
    std::vector<float*> m_inputPointers;
    std::vector<float*> m_outputPointers;
};
