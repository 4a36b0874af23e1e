/*
 * Checks the queue that carries spectrum frames from a sender to a receiver. put copies rows into
 * free slots, take lends pointers to the oldest waiting ones, and release gives those slots back,
 * so each take here is followed by a release of the same count. Distinct first values per frame
 * show which frames arrived and in what order.
 */
#include "effect/CSpectrumHandOver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<std::vector<float>> frames(int count, int bins, float first)
{
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(std::size_t(bins), first + float(i));
    return rows;
}

std::vector<const float*> pointers(const std::vector<std::vector<float>>& rows)
{
    // The pointers refer into rows, so the caller must keep that vector alive and unresized while
    // they are used.
    std::vector<const float*> list;
    for (const auto& r : rows)
        list.push_back(r.data());
    return list;
}
}  // namespace

TEST(CSpectrumHandOver, FramesArriveInOrderAsCopies)
{
    CSpectrumHandOver handOver(8, 4);
    auto rows = frames(3, 4, 10.0f);
    EXPECT_EQ(handOver.put(pointers(rows).data(), 3, 4), 3);
    rows[0][0] = -1.0f;  // the sender's rows may change at once

    float* taken[8];
    ASSERT_EQ(handOver.take(taken, 2), 2);
    EXPECT_EQ(taken[0][0], 10.0f);
    EXPECT_EQ(taken[1][3], 11.0f);
    handOver.release(2);
    // Asking for 8 yields just the one frame left of three, since take returns what waits rather
    // than filling the request.
    ASSERT_EQ(handOver.take(taken, 8), 1);
    EXPECT_EQ(taken[0][0], 12.0f);
    handOver.release(1);
    EXPECT_EQ(handOver.take(taken, 8), 0);
}

TEST(CSpectrumHandOver, AFullHandOverKeepsTheNewestThatFit)
{
    CSpectrumHandOver handOver(4, 2);
    auto first = frames(3, 2, 0.0f);
    auto second = frames(3, 2, 100.0f);
    handOver.put(pointers(first).data(), 3, 2);
    // Three of the four slots are taken, so one of the new frames fits. The newest, 102, gets it,
    // and 100 and 101 count as dropped.
    EXPECT_EQ(handOver.put(pointers(second).data(), 3, 2), 1);
    EXPECT_EQ(handOver.getDropped(), 2u);
    float* taken[4];
    ASSERT_EQ(handOver.take(taken, 4), 4);
    EXPECT_EQ(taken[3][0], 102.0f);
    handOver.release(4);

    // Wrapping round the slots, and a discard that forgets what waits.
    for (int round = 0; round < 5; ++round)
    {
        auto rows = frames(3, 2, float(round));
        handOver.put(pointers(rows).data(), 3, 2);
        ASSERT_EQ(handOver.take(taken, 4), 3);
        EXPECT_EQ(taken[2][1], float(round + 2));
        handOver.release(3);
    }
    handOver.put(pointers(first).data(), 3, 2);
    handOver.discard();
    EXPECT_EQ(handOver.take(taken, 4), 0);
}

TEST(CSpectrumHandOver, RowsOfAnotherLengthAreCutOrPadded)
{
    CSpectrumHandOver handOver(3, 4);
    EXPECT_EQ(handOver.getCapacity(), 4);  // rounded up to a power of two
    auto shorter = frames(1, 2, 5.0f);
    auto longer = frames(1, 9, 7.0f);
    handOver.put(pointers(shorter).data(), 1, 2);
    handOver.put(pointers(longer).data(), 1, 9);
    // A null row still takes a slot and arrives as zeros, while a null list, tried last, puts
    // nothing.
    const float* none[] = {nullptr};
    handOver.put(none, 1, 4);
    float* taken[4];
    ASSERT_EQ(handOver.take(taken, 4), 3);
    EXPECT_EQ(std::vector<float>(taken[0], taken[0] + 4), (std::vector<float>{5.0f, 5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(std::vector<float>(taken[1], taken[1] + 4), std::vector<float>(4, 7.0f));
    EXPECT_EQ(std::vector<float>(taken[2], taken[2] + 4), std::vector<float>(4, 0.0f));
    EXPECT_EQ(handOver.put(nullptr, 1, 4), 0);
}
