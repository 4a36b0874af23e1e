/*
 * A ring of equal-sized rows of floats, tracked by two counters that run freely and wrap. put
 * fills slots and then advances m_nWritten; take hands out pointers into the slots, and release or
 * discard advances m_nRead to give them back. Each counter is stored by one side only, and their
 * unsigned difference is the number of frames waiting.
 */
#include "effect/CSpectrumHandOver.h"

#include <algorithm>
#include <bit>

CSpectrumHandOver::CSpectrumHandOver(int32_t capacityFrames, int32_t bins)
    :  // A power of two keeps the slots in order when the counters wrap.
      m_nCapacity(int32_t(std::bit_ceil(uint32_t(std::max(capacityFrames, 1))))), m_nBins(std::max(bins, 1)),
      m_vFrames(std::size_t(m_nCapacity) * std::size_t(m_nBins))
{
}

int32_t CSpectrumHandOver::put(const float* const* rows, int32_t count, int32_t bins) noexcept
{
    if (!rows || count <= 0 || bins <= 0)
        return 0;
    const uint32_t written = m_nWritten.load(std::memory_order_relaxed);
    const uint32_t read = m_nRead.load(std::memory_order_acquire);
    const int32_t room = m_nCapacity - int32_t(written - read);
    const int32_t stored = std::min(count, room);
    // With a capacity of 8, 10 written and 4 read, there is room for 2: of 5 rows the first 3 are
    // dropped and rows 3 and 4 stored.
    const int32_t first = count - stored;
    const int32_t copied = std::min(bins, m_nBins);
    for (int32_t i = 0; i < stored; ++i)
    {
        float* target = slot(written + uint32_t(i));
        const float* source = rows[first + i];
        if (source)
            std::copy_n(source, copied, target);
        // A null row becomes a frame of zeros, so no old data stays in a reused slot.
        std::fill(target + (source ? copied : 0), target + m_nBins, 0.0f);
    }
    // Stored after the copies, with release order: a reader that sees the new count also sees the
    // samples.
    m_nWritten.store(written + uint32_t(stored), std::memory_order_release);
    if (first > 0)
        m_nDropped.fetch_add(uint32_t(first), std::memory_order_relaxed);
    return stored;
}

int32_t CSpectrumHandOver::take(float** rows, int32_t maxRows) noexcept
{
    const uint32_t read = m_nRead.load(std::memory_order_relaxed);
    const uint32_t written = m_nWritten.load(std::memory_order_acquire);
    const int32_t frames = std::min(int32_t(written - read), std::max(maxRows, 0));
    // m_nRead stays put, so a second take without a release gives the same frames again.
    for (int32_t i = 0; i < frames; ++i)
        rows[i] = slot(read + uint32_t(i));
    return frames;
}

void CSpectrumHandOver::release(int32_t frames) noexcept
{
    const uint32_t read = m_nRead.load(std::memory_order_relaxed);
    const uint32_t written = m_nWritten.load(std::memory_order_acquire);
    // Limited to what is waiting, so m_nRead cannot pass m_nWritten.
    const uint32_t released = std::min(uint32_t(std::max(frames, 0)), written - read);
    m_nRead.store(read + released, std::memory_order_release);
}

void CSpectrumHandOver::discard() noexcept
{
    m_nRead.store(m_nWritten.load(std::memory_order_acquire), std::memory_order_release);
}
