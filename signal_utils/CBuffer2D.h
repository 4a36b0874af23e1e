#pragma once

#include "signal_utils/ChannelBuffers.h"
#include "signal_utils/IBuffer.h"

namespace mirrow
{
// An owned block of `channels` rows of `length` elements each, in the channel-buffer layout
// (rows() is the per-channel pointer array every processor takes).
// Used by the thread that owns its processor; resize allocates, everything else is real-time
// safe. Not copyable: the rows have one owner.
template <typename T>
class CBuffer2D : public IBuffer
{
public:
    CBuffer2D() = default;
    CBuffer2D(int numChannels, int length) { resize(numChannels, length); }
    CBuffer2D(const CBuffer2D&) = delete;
    CBuffer2D& operator=(const CBuffer2D&) = delete;
    ~CBuffer2D() override { release(); }

    // Replaces the block by numChannels zeroed rows of length elements. The old rows are released
    // first; when the allocation fails (a negative count included) the buffer is left empty and
    // std::bad_alloc propagates.
    void resize(int numChannels, int length)
    {
        release();
        allocateChannelBuffers(&m_ppData, numChannels, length);
        m_nChannels = numChannels;
        m_nLength = length;
    }

    void fill(T value) noexcept
    {
        if (m_ppData == nullptr)
            return;
        for (int k = 0; k < m_nChannels; ++k)
            for (int i = 0; i < m_nLength; ++i)
                m_ppData[k][i] = value;
    }

    bool getChannel(int channel, void*& data) override
    {
        const bool exists = m_ppData != nullptr && channel >= 0 && channel < m_nChannels;
        data = exists ? static_cast<void*>(m_ppData[channel]) : nullptr;
        return exists;
    }

    bool getNumChannels(int& count) override
    {
        count = m_nChannels;
        return true;
    }

    T** rows() const noexcept { return m_ppData; }
    int channels() const noexcept { return m_nChannels; }
    int length() const noexcept { return m_nLength; }

private:
    void release() noexcept
    {
        releaseChannelBuffers(m_ppData, m_nChannels);
        m_ppData = nullptr;
        m_nChannels = 0;
        m_nLength = 0;
    }

    T** m_ppData = nullptr;
    int m_nChannels = 0;
    int m_nLength = 0;
};
}  // namespace mirrow
