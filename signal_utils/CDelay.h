#pragma once

#include "signal_utils/CBuffer2D.h"
#include "signal_utils/CProcessSamplesBasis.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <type_traits>

namespace mirrow
{
// Delays every channel by the same number of frames on a ring of twice the capacity given to the
// constructor, block-wise or frame by frame, also in place.
// Audio thread; allocates only in the constructor. Delays outside 0 .. capacity are refused
// (setDelay keeps the current delay); a capacity below 1 gives an empty ring that passes the
// signal straight through.
template <typename T>
class CDelay : public CProcessSamplesBasis<T>
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    CDelay(int numChannels, int delay)
        : CProcessSamplesBasis<T>(numChannels, numChannels, delay), m_nRingLength(ringLengthFor(delay)),
          m_nReadIndex(0), m_nWriteIndex(m_nRingLength / 2), m_nDelay(m_nRingLength / 2),
          m_ring(numChannels, m_nRingLength)
    {
    }
    ~CDelay() override = default;

    void processFrame(const T* in, T* out) override
    {
        T** ring = m_ring.rows();
        for (int k = 0; k < this->m_nInputs; ++k)
        {
            if (m_nRingLength == 0)
            {
                out[k] = in[k];
                continue;
            }
            ring[k][m_nWriteIndex] = in[k];
            out[k] = ring[k][m_nReadIndex];
        }
        m_nWriteIndex = wrap(m_nWriteIndex + 1);
        m_nReadIndex = wrap(m_nReadIndex + 1);
    }

    // Each output frame is the input frame getDelay() frames earlier; in and out may be the same.
    void process(T** in, T** out, int n) override
    {
        if (n < 1)
            return;
        const int fromRing = std::min(n, m_nDelay);
        writeRing(in, n - fromRing, fromRing);
        if (n > fromRing)
        {
            for (int k = 0; k < this->m_nInputs; ++k)
                std::memmove(out[k] + fromRing, in[k], sizeof(T) * static_cast<std::size_t>(n - fromRing));
        }
        readRing(out, 0, fromRing);
    }

    int getDelay() override { return m_nDelay; }

    // Silences the history without moving the indices.
    void clear() override { m_ring.fill(T{}); }

    // Restarts the history with silence: the next `delay` output frames are 0. A delay below 0 or
    // above the capacity is ignored.
    virtual void setDelay(int delay)
    {
        if (delay < 0 || delay > m_nRingLength / 2)
            return;
        m_nDelay = delay;
        m_nReadIndex = wrap(m_nWriteIndex - delay + m_nRingLength);
        clear();
    }

    // Copies frames offset .. offset + n - 1 of every channel into the ring at the write index.
    virtual void writeRing(T** in, int offset, int n)
    {
        T** ring = m_ring.rows();
        while (n > 0 && m_nRingLength > 0)
        {
            const int piece = std::min(n, m_nRingLength - m_nWriteIndex);
            for (int k = 0; k < this->m_nInputs; ++k)
                std::memcpy(ring[k] + m_nWriteIndex, in[k] + offset, sizeof(T) * static_cast<std::size_t>(piece));
            m_nWriteIndex = wrap(m_nWriteIndex + piece);
            offset += piece;
            n -= piece;
        }
    }

    // Copies n frames from the ring at the read index to frames offset onwards of every channel.
    virtual void readRing(T** out, int offset, int n)
    {
        T** ring = m_ring.rows();
        while (n > 0 && m_nRingLength > 0)
        {
            const int piece = std::min(n, m_nRingLength - m_nReadIndex);
            for (int k = 0; k < this->m_nInputs; ++k)
                std::memcpy(out[k] + offset, ring[k] + m_nReadIndex, sizeof(T) * static_cast<std::size_t>(piece));
            m_nReadIndex = wrap(m_nReadIndex + piece);
            offset += piece;
            n -= piece;
        }
    }

protected:
    // Moves the read index on by n frames (0 .. getDelay()), as a readRing nobody reads.
    void skipRing(int n) noexcept { m_nReadIndex = wrap(m_nReadIndex + n); }

private:
    static int ringLengthFor(int delay)
    {
        if (delay > INT_MAX / 2)
            throw std::bad_alloc();
        return 2 * std::max(delay, 0);
    }

    int wrap(int index) const noexcept { return m_nRingLength > 0 ? index % m_nRingLength : 0; }

    int m_nRingLength;
    int m_nReadIndex;
    int m_nWriteIndex;
    int m_nDelay;
    CBuffer2D<T> m_ring;
};
}  // namespace mirrow
