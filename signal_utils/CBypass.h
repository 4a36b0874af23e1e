#pragma once

#include "signal_utils/CBuffer2D.h"
#include "signal_utils/CDelay.h"

#include <algorithm>
#include <atomic>

namespace mirrow
{
// Latency-keeping bypass: the dry input always runs through the delay line; while bypassed the
// delayed dry signal replaces the caller's output, otherwise the output is left untouched, so
// switching never shifts the signal in time.
// process runs on the audio thread; setBypass may be called from any thread and takes effect at
// the next process call. Allocates only in the constructor.
template <typename T>
class CBypass : public CDelay<T>
{
public:
    CBypass(int numChannels, int delay, int bufferLength)
        : CDelay<T>(numChannels, delay), m_scratch(numChannels, bufferLength)
    {
    }
    ~CBypass() override = default;

    void setBypass(bool bypass) noexcept { m_bBypass.store(bypass, std::memory_order_relaxed); }

    void process(T** in, T** out, int n) override
    {
        if (m_bBypass.load(std::memory_order_relaxed))
        {
            CDelay<T>::process(in, out, n);
        }
        else if (n <= m_scratch.length())
        {
            CDelay<T>::process(in, m_scratch.rows(), n);
        }
        else if (n > 0)
        {
            // Longer than the scratch block: advance the history as process would, without
            // materialising the output nobody reads.
            const int fromRing = std::min(n, this->getDelay());
            this->writeRing(in, n - fromRing, fromRing);
            this->skipRing(fromRing);
        }
    }

private:
    CBuffer2D<T> m_scratch;
    std::atomic<bool> m_bBypass{false};
};
}  // namespace mirrow
