#pragma once

#include "signal_utils/CProcessSamplesBasis.h"

#include <algorithm>

namespace mirrow
{
// Lets a processor take blocks of any length while its own work (`processChunk`) is written for
// chunks of at most a fixed length. Chunks run in order on the caller's memory (nothing is
// copied), so state flows from one chunk into the next as if the block were processed whole.
// Audio thread; allocates nothing after construction. A hook must not keep the chunk tables it
// receives. With a maximum chunk below 1 no chunk can be formed and nothing is processed.
template <typename T>
class CLimitSamples : public CProcessSamplesBasis<T>
{
public:
    // Note the order: inputs, maximum chunk length, outputs.
    CLimitSamples(int numInputs, int maxChunk, int numOutputs)
        : CProcessSamplesBasis<T>(numInputs, numOutputs, maxChunk), m_chunkInPointers(numInputs),
          m_chunkOutPointers(numOutputs)
    {
    }
    ~CLimitSamples() override = default;

    void process(T** in, T** out, int n) override
    {
        const int maxChunk = this->m_nBlockLength;
        if (n < 1 || maxChunk < 1)
            return;
        for (int p = 0; p < n;)
        {
            for (int k = 0; k < this->m_nInputs; ++k)
                m_chunkInPointers[k] = in[k] + p;
            for (int k = 0; k < this->m_nOutputs; ++k)
                m_chunkOutPointers[k] = out[k] + p;
            const int length = std::min(n - p, maxChunk);
            processChunk(m_chunkInPointers.data(), m_chunkOutPointers.data(), length);
            p += length;
        }
    }

protected:
    // One chunk of 1 to maxChunk frames.
    virtual void processChunk(T** /*in*/, T** /*out*/, int /*n*/) {}

private:
    CBuffer<T*> m_chunkInPointers;
    CBuffer<T*> m_chunkOutPointers;
};
}  // namespace mirrow
