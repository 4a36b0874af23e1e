#pragma once

#include "signal_utils/CBuffer.h"

namespace mirrow
{
// Base of a processor of channel buffers with fixed input and output channel counts. Every entry
// point (one interleaved frame, one configured block, any length, in place, at frame offsets)
// ends in the virtual `process`, which a derived class overrides.
// One thread at a time: the frame and offset entry points share scratch pointer tables, so they
// are not reentrant. Nothing here allocates after construction.
template <typename T>
class CProcessSamplesBasis
{
public:
    CProcessSamplesBasis(int numInputs, int numOutputs, int blockLength)
        : m_nInputs(numInputs), m_nOutputs(numOutputs), m_nBlockLength(blockLength), m_inPointers(numInputs),
          m_outPointers(numOutputs)
    {
    }
    CProcessSamplesBasis(const CProcessSamplesBasis&) = delete;
    CProcessSamplesBasis& operator=(const CProcessSamplesBasis&) = delete;
    virtual ~CProcessSamplesBasis() = default;

    // One interleaved frame: channel k is element k of `in` and of `out`.
    virtual void processFrame(const T* in, T* out)
    {
        for (int k = 0; k < m_nInputs; ++k)
            m_inPointers[k] = const_cast<T*>(in) + k;
        for (int k = 0; k < m_nOutputs; ++k)
            m_outPointers[k] = out + k;
        process(m_inPointers.data(), m_outPointers.data(), 1);
    }
    virtual void processFrameInPlace(T* frame) { processFrame(frame, frame); }
    virtual void processBlock(T** in, T** out) { process(in, out, m_nBlockLength); }
    virtual void processBlockInPlace(T** io) { process(io, io, m_nBlockLength); }
    virtual void process(T** /*in*/, T** /*out*/, int /*n*/) {}
    virtual void processInPlace(T** io, int n) { process(io, io, n); }

    // Processes n frames starting at frame inOffset of every input and outOffset of every output.
    virtual void processOffset(T** in, int inOffset, T** out, int outOffset, int n)
    {
        for (int k = 0; k < m_nInputs; ++k)
            m_inPointers[k] = in[k] + inOffset;
        for (int k = 0; k < m_nOutputs; ++k)
            m_outPointers[k] = out[k] + outOffset;
        process(m_inPointers.data(), m_outPointers.data(), n);
    }

    // Processing delay in frames.
    virtual int getDelay() { return 0; }
    // Clears the running state.
    virtual void clear() {}

protected:
    int m_nInputs;
    int m_nOutputs;
    int m_nBlockLength;
    CBuffer<T*> m_inPointers;
    CBuffer<T*> m_outPointers;
};
}  // namespace mirrow
