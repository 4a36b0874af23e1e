#include "dsp/ChannelArrays.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// The arrays are zeroed, lie one after the other without overlapping, and start on 64-byte
// boundaries where their length is a multiple of 16 floats (the first one always).
TEST(ChannelArrays, ZeroedSeparateAndAligned)
{
    const struct
    {
        int count;
        int length;
    } cases[] = {{1, 2048}, {2, 2048}, {6, 1024}, {4, 16}, {3, 1025}, {2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.length);
        ChannelArrays arrays(c.count, c.length);
        for (int k = 0; k < c.count; ++k)
        {
            const float* a = arrays[k];
            if (k == 0 || c.length % 16 == 0)
            {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 64, 0u) << "array " << k;
            }
            if (k > 0)
            {
                EXPECT_EQ(a, arrays[k - 1] + c.length);
            }
            EXPECT_EQ(arrays.table()[k], a);
            for (int i = 0; i < c.length; ++i)
                ASSERT_EQ(a[i], 0.0f) << "array " << k << ", element " << i;
        }
    }
}
}  // namespace
