#pragma once

#include "signal_utils/IBuffer.h"

#include <algorithm>
#include <memory>
#include <new>

namespace mirrow
{
// One owned array of elements (samples, coefficients or channel pointers).
// Used by the thread that owns its processor; resize allocates, everything else is real-time
// safe. Not copyable: the elements have one owner.
template <typename T>
class CBuffer : public IBuffer
{
public:
    CBuffer() = default;
    explicit CBuffer(int size) { resize(size); }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;
    ~CBuffer() override = default;

    // Replaces the elements by `size` zeroed ones. The old elements are released first; when the
    // allocation fails (a negative size included) the buffer is left empty and std::bad_alloc
    // propagates.
    void resize(int size)
    {
        m_pData.reset();
        m_nSize = 0;
        if (size < 0)
            throw std::bad_alloc();
        m_pData.reset(new T[size]);
        m_nSize = size;
        fill(T{});
    }

    void fill(T value) noexcept
    {
        if (m_pData)
            std::fill_n(m_pData.get(), m_nSize, value);
    }

    bool getChannel(int channel, void*& data) override
    {
        data = channel == 0 ? static_cast<void*>(m_pData.get()) : nullptr;
        return channel == 0;
    }

    bool getNumChannels(int& count) override
    {
        count = 1;
        return true;
    }

    T* data() const noexcept { return m_pData.get(); }
    int size() const noexcept { return m_nSize; }
    T& operator[](int index) const noexcept { return m_pData[index]; }

private:
    std::unique_ptr<T[]> m_pData;
    int m_nSize = 0;
};
}  // namespace mirrow
