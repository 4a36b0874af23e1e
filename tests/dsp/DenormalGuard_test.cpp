#include "dsp/DenormalGuard.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{

constexpr unsigned kExceptionFlags = 0x3Fu;  // sticky status bits, set by the arithmetic itself

// Through volatile so that nothing is folded at compile time.
float product(float a, float b)
{
    volatile float x = a;
    volatile float y = b;
    return x * y;
}

}  // namespace

#if DSP_DENORMAL_GUARD_MXCSR

TEST(DenormalGuard, FlushesWhileAliveAndRestoresAfter)
{
    const float subnormal = FLT_MIN / 4.0f;
    const unsigned before = _mm_getcsr() & ~kExceptionFlags;
    ASSERT_NE(product(FLT_MIN, 0.5f), 0.0f) << "test needs gradual underflow outside the guard";
    {
        DenormalGuard guard;
        EXPECT_EQ(product(FLT_MIN, 0.5f), 0.0f);    // results flushed
        EXPECT_EQ(product(subnormal, 4.0f), 0.0f);  // inputs read as zero
        EXPECT_EQ(product(1.0f, 2.0f), 2.0f);
        {
            DenormalGuard inner;
            EXPECT_EQ(product(FLT_MIN, 0.5f), 0.0f);
        }
        EXPECT_EQ(product(FLT_MIN, 0.5f), 0.0f);  // inner guard restored the outer setting
    }
    EXPECT_EQ(_mm_getcsr() & ~kExceptionFlags, before);
    EXPECT_EQ(product(subnormal, 4.0f), FLT_MIN);
}

#else

TEST(DenormalGuard, IsHarmlessWithoutMxcsr)
{
    DenormalGuard guard;
    EXPECT_EQ(product(1.0f, 2.0f), 2.0f);
}

#endif
