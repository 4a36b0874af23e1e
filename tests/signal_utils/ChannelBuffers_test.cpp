/*
 * Checks channel lookup, zeroing on resize and allocation failure for two owning buffers and for a
 * pair of functions that allocate and release a table of rows. Values are filled in before a
 * resize so that leftovers would show, and channel lookups start from a non-null pointer so that a
 * missing write would show. The failure tests compare the number of live blocks before and after,
 * which needs the owners to be destroyed before the second count.
 */
#include "AllocationProbe.h"

#include "signal_utils/CBuffer.h"
#include "signal_utils/CBuffer2D.h"
#include "signal_utils/ChannelBuffers.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
using mirrow::CBuffer;
using mirrow::CBuffer2D;

// Each owner releases its own storage, so a memberwise copy would release the same blocks twice.
static_assert(!std::is_copy_constructible_v<CBuffer<double>> && !std::is_copy_assignable_v<CBuffer<double>>);
static_assert(!std::is_copy_constructible_v<CBuffer2D<float>> && !std::is_copy_assignable_v<CBuffer2D<float>>);

struct ChannelCase
{
    int channel;
    bool exists;
};

TEST(CBufferTest, OnlyChannelZeroExists)
{
    CBuffer<double> empty;
    CBuffer<double> sized(4);
    for (const auto& [channel, exists] : {ChannelCase{0, true}, ChannelCase{1, false}, ChannelCase{-1, false}})
    {
        // Starts as a non-null value, so null afterwards proves that getChannel wrote it. Channel
        // 0 of the empty buffer is reported as existing although its data is null.
        void* data = &data;
        EXPECT_EQ(sized.getChannel(channel, data), exists) << channel;
        EXPECT_EQ(data, exists ? static_cast<void*>(sized.data()) : nullptr) << channel;
        data = &data;
        EXPECT_EQ(empty.getChannel(channel, data), exists) << channel;
        EXPECT_EQ(data, nullptr) << channel;
    }
    int count = 0;
    EXPECT_TRUE(empty.getNumChannels(count));
    EXPECT_EQ(count, 1);
}

TEST(CBufferTest, ResizeZeroesAndFillWritesEveryElement)
{
    CBuffer<float*> pointers(3);
    float sample = 0.0f;
    pointers.fill(&sample);
    for (int i = 0; i < pointers.size(); ++i)
        EXPECT_EQ(pointers[i], &sample);
    // Resizing does not keep contents: the first three elements must be null as well as the two
    // new ones.
    pointers.resize(5);
    ASSERT_EQ(pointers.size(), 5);
    for (int i = 0; i < pointers.size(); ++i)
        EXPECT_EQ(pointers[i], nullptr);

    CBuffer<double> none;
    none.fill(1.0);  // no elements: nothing to write
    EXPECT_EQ(none.data(), nullptr);
    CBuffer<double> zero(0);
    zero.fill(1.0);
    EXPECT_EQ(zero.size(), 0);
}

TEST(CBuffer2DTest, ChannelsInRangeOnly)
{
    CBuffer2D<float> block(2, 8);
    for (const auto& [channel, exists] :
         {ChannelCase{0, true}, ChannelCase{1, true}, ChannelCase{2, false}, ChannelCase{-1, false}})
    {
        void* data = &data;
        EXPECT_EQ(block.getChannel(channel, data), exists) << channel;
        EXPECT_EQ(data, exists ? static_cast<void*>(block.rows()[channel]) : nullptr) << channel;
    }
    // An empty two-dimensional buffer reports 0 channels, where an empty CBuffer still reports 1.
    CBuffer2D<float> empty;
    void* data = &data;
    EXPECT_FALSE(empty.getChannel(0, data));
    EXPECT_EQ(data, nullptr);
    int count = -1;
    EXPECT_TRUE(empty.getNumChannels(count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(block.getNumChannels(count));
    EXPECT_EQ(count, 2);
}

TEST(CBuffer2DTest, ResizeGivesSilenceWhateverWasThere)
{
    CBuffer2D<float> block(3, 16);
    block.fill(0.5f);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(block.rows()[k][i], 0.5f);
    // The same shape again (the allocator may hand back the very blocks) and a new one.
    for (const auto& [channels, length] : {std::pair{3, 16}, std::pair{2, 32}})
    {
        block.resize(channels, length);
        ASSERT_EQ(block.channels(), channels);
        ASSERT_EQ(block.length(), length);
        for (int k = 0; k < channels; ++k)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ(block.rows()[k][i], 0.0f) << channels << "x" << length;
        // Leaves non-zero samples behind for the next shape to clear.
        block.fill(0.5f);
    }

    // A length of 0 still gives a row table, whereas a default-constructed block has none; fill
    // must cope with both.
    block.resize(2, 0);  // rows that hold nothing
    EXPECT_NE(block.rows(), nullptr);
    block.fill(1.0f);
    CBuffer2D<float> empty;
    empty.fill(1.0f);
    EXPECT_EQ(empty.rows(), nullptr);
}

TEST(ChannelBufferAllocationTest, NegativeCountsRaiseBadAllocAndLeaveBuffersEmpty)
{
    CBuffer<double> buffer(4);
    // The old contents are not kept on failure: pointer and size must read as empty, not as the
    // former 4 elements.
    EXPECT_THROW(buffer.resize(-1), std::bad_alloc);
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size(), 0);

    for (const auto& [channels, length] : {std::pair{-1, 4}, std::pair{2, -1}})
    {
        CBuffer2D<float> block(2, 4);
        EXPECT_THROW(block.resize(channels, length), std::bad_alloc);
        EXPECT_EQ(block.rows(), nullptr);
        EXPECT_EQ(block.channels(), 0);
        EXPECT_EQ(block.length(), 0);
        EXPECT_THROW((CBuffer2D<float>(channels, length)), std::bad_alloc);
    }
}

// Every allocation of a resize or an allocateChannelBuffers call is made to fail in turn: the
// error reaches the caller, nothing leaks, and the owner is destroyed without a second release.
TEST(ChannelBufferAllocationTest, FailedAllocationsLeakNothingAndReleaseOnce)
{
    constexpr int kChannels = 3;
    const long before = probe::liveBlocks();
    // Three channels need four allocations, the table and three rows, so failing runs from 0 to
    // kChannels inclusive.
    for (long failing = 0; failing <= kChannels; ++failing)
    {
        {
            CBuffer2D<float> block(2, 8);
            {
                // The scope ends the forced failure before the block is resized again below.
                probe::ScopedAllocationFailure failure(failing);
                EXPECT_THROW(block.resize(kChannels, 8), std::bad_alloc) << failing;
            }
            EXPECT_EQ(block.rows(), nullptr);
            block.resize(1, 4);  // still usable
        }
        {
            CBuffer<double> buffer(8);
            probe::ScopedAllocationFailure failure(0);
            EXPECT_THROW(buffer.resize(16), std::bad_alloc);
        }
        // Must still be null after the throw, so a caller holds no pointer to released rows.
        float** table = nullptr;
        {
            probe::ScopedAllocationFailure failure(failing);
            EXPECT_THROW(mirrow::allocateChannelBuffers(&table, kChannels, 8), std::bad_alloc) << failing;
        }
        EXPECT_EQ(table, nullptr);
        // Block and buffer have left their scopes here, so a surplus would be a leak.
        EXPECT_EQ(probe::liveBlocks(), before) << failing;
    }
}

TEST(ChannelBufferAllocationTest, AllocatedTableIsZeroedAndReleasedWhole)
{
    const long before = probe::liveBlocks();
    float** table = nullptr;
    mirrow::allocateChannelBuffers(&table, 4, 64);
    ASSERT_NE(table, nullptr);
    // Four rows plus the table itself.
    EXPECT_EQ(probe::liveBlocks(), before + 5);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(table[k][i], 0.0f);
    mirrow::releaseChannelBuffers(table, 4);
    EXPECT_EQ(probe::liveBlocks(), before);

    // Even with no rows the table is a block of its own and has to be released.
    mirrow::allocateChannelBuffers(&table, 0, 64);  // a table that holds no rows
    ASSERT_NE(table, nullptr);
    mirrow::releaseChannelBuffers(table, 0);
    EXPECT_EQ(probe::liveBlocks(), before);
}
}  // namespace
