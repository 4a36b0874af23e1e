#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A fixed set of equally long float arrays with the float** table the processing routines
// take. Allocated and zeroed once by the constructor; movable, not copyable (the table points
// into the storage). Any thread, one at a time. The first array starts on a 64-byte boundary,
// and so does every one whose length is a multiple of 16 floats (the transforms' widest lanes
// then load and store whole cache lines).
class ChannelArrays
{
public:
    ChannelArrays() = default;
    ChannelArrays(int count, int length)
        : m_vSamples(std::size_t(std::max(count, 0)) * std::size_t(std::max(length, 0)) + kAlignment / sizeof(float),
                     0.0f),
          m_vTable(std::size_t(std::max(count, 0)), nullptr)
    {
        const std::size_t stride = std::size_t(std::max(length, 0));
        const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(m_vSamples.data()) % kAlignment;
        float* const first = m_vSamples.data() + (kAlignment - misalignment) % kAlignment / sizeof(float);
        for (std::size_t k = 0; k < m_vTable.size(); ++k)
            m_vTable[k] = first + k * stride;
    }
    ChannelArrays(const ChannelArrays&) = delete;
    ChannelArrays& operator=(const ChannelArrays&) = delete;
    ChannelArrays(ChannelArrays&&) noexcept = default;
    ChannelArrays& operator=(ChannelArrays&&) noexcept = default;

    float** table() noexcept { return m_vTable.data(); }
    float* operator[](int k) noexcept { return m_vTable[std::size_t(k)]; }
    void zero() noexcept { std::fill(m_vSamples.begin(), m_vSamples.end(), 0.0f); }

private:
    static constexpr std::size_t kAlignment = 64;

    std::vector<float> m_vSamples;
    std::vector<float*> m_vTable;
};
