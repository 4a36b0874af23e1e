#include "plugin_core/COpcodesBasis.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A rebuild re-arms every entry while the host keeps changing parameters on another thread:
// whatever the interleaving, every flagged entry stays counted, so the audio side, which looks
// at the flags only while the count is above 0, never misses a change.
TEST(COpcodesBasisThreads, MarkAllChangedNeverLeavesAConcurrentChangeUncounted)
{
    constexpr int kEntries = 4;
    for (int round = 0; round < 50; ++round)
    {
        COpcodesBasis table(kEntries);
        for (int i = 0; i < kEntries; ++i)
        {
            OpcodeDesc record;
            record.index = i;
            table.addOpcode(record);
        }
        std::atomic<bool> started{false}, stop{false};
        std::thread host([&] {
            started = true;
            for (int n = 0; !stop.load(std::memory_order_relaxed); ++n)
            {
                table.setValue(n % kEntries, float(n));
                table.getValueAndClear((n + 1) % kEntries);
            }
        });
        while (!started.load())
            std::this_thread::yield();
        for (int n = 0; n < 2000; ++n)
            table.markAllChanged();
        stop = true;
        host.join();

        int flagged = 0;
        for (int i = 0; i < kEntries; ++i)
            flagged += table.isChanged(i) ? 1 : 0;
        ASSERT_GE(table.m_nChanged.load(), flagged) << "round " << round;
    }
}
