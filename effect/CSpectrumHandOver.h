#pragma once
// Spectrum frames from the audio thread (one writer) to the editor's idle (one reader): put
// copies rows into slots made up front, take and release hand the oldest waiting ones to the
// GUI thread; two atomic counters, no lock. put never allocates, locks or waits; when the
// reader falls behind it keeps the newest frames of a call that fit and counts the rest.

#include <atomic>
#include <cstdint>
#include <vector>

class CSpectrumHandOver
{
public:
    // The capacity is rounded up to a power of two.
    CSpectrumHandOver(int32_t capacityFrames, int32_t bins);

    // Audio thread: count rows of bins floats (a row shorter than getBins() is padded with 0).
    // Answers the frames stored.
    int32_t put(const float* const* rows, int32_t count, int32_t bins) noexcept;

    // GUI thread: pointers to up to maxRows of the oldest waiting frames, oldest first; they
    // stay the reader's (writable) until release.
    int32_t take(float** rows, int32_t maxRows) noexcept;
    void release(int32_t frames) noexcept;
    // GUI thread: forgets every waiting frame (an editor that opens starts afresh).
    void discard() noexcept;

    int32_t getBins() const noexcept { return m_nBins; }
    int32_t getCapacity() const noexcept { return m_nCapacity; }
    uint32_t getDropped() const noexcept { return m_nDropped.load(std::memory_order_relaxed); }

private:
    float* slot(uint32_t frame) noexcept
    {
        return m_vFrames.data() + std::size_t(frame & uint32_t(m_nCapacity - 1)) * std::size_t(m_nBins);
    }

    int32_t m_nCapacity;
    int32_t m_nBins;
    std::vector<float> m_vFrames;
    std::atomic<uint32_t> m_nWritten{0};
    std::atomic<uint32_t> m_nRead{0};
    std::atomic<uint32_t> m_nDropped{0};
};
