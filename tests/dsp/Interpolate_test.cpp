/*
 * Checks the stretcher that spreads n input values over m > n outputs, in its linear and exact
 * modes. Mode and both lengths are fixed when a stretcher is built; interpolate then takes bare
 * pointers, so the caller must supply arrays of those sizes. The tests cover small exact results,
 * work within one array, the two end values, the lengths derived from host rates and the pairs the
 * constructor refuses.
 */
#include "dsp/Interpolate.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr int kBins = 1025;

std::vector<float> stretch(Interpolate& stretcher, const std::vector<float>& in, int outLength)
{
    // The -1 filler lies below every value the tests feed in, so an output the stretcher skips
    // fails the later check for values above 0.
    std::vector<float> out(static_cast<size_t>(outLength), -1.0f);
    stretcher.interpolate(in.data(), out.data());
    return out;
}

// Distinct values in [1, 2): every output a ramp reaches is nonzero.
std::vector<float> ramp(int n)
{
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        x[i] = 1.0f + static_cast<float>(i) / static_cast<float>(n);
    }
    return x;
}

// Input length of the analysis path's stretcher for a host rate above the analysis rate.
int inputLengthForHostRate(int hostRate)
{
    // The cast drops the fraction: 48000 Hz gives 40000 / 48000 * 1025 = 854.17, so 854, and 44100
    // Hz gives 929.7, so 929 and not 930.
    return static_cast<int>(40000.0f / static_cast<float>(hostRate) * static_cast<float>(kBins));
}

}  // namespace

TEST(Interpolate, SmallStretchInBothModes)
{
    struct Case
    {
        StretchMethod mode;
        std::vector<float> expected;
    };
    // The modes differ at output 3 of this stretch: linear repeats the 2 of output 2, exact gives
    // 3.
    const Case cases[] = {
        {StretchMethod::kLinear, {0, 1, 2, 2, 4}},
        {StretchMethod::kExact, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        Interpolate stretcher(c.mode, 3, 5);
        EXPECT_EQ(stretch(stretcher, {0, 2, 4}, 5), c.expected);
    }
}

TEST(Interpolate, InPlaceEqualsSeparateArrays)
{
    for (StretchMethod mode : {StretchMethod::kExact, StretchMethod::kLinear})
    {
        for (auto [n, m] : {std::pair{854, kBins}, std::pair{3, 5}, std::pair{100, 101}, std::pair{2, 50}})
        {
            SCOPED_TRACE(::testing::Message() << "mode " << int(mode) << ", " << n << " onto " << m);
            Interpolate stretcher(mode, n, m);
            const std::vector<float> in = ramp(n);
            const std::vector<float> expected = stretch(stretcher, in, m);
            // The shared array needs m floats, not n, because the result is longer than the input.
            // The 9s past the input must all be overwritten for the comparison to hold.
            std::vector<float> buffer(static_cast<size_t>(m), 9.0f);
            std::copy(in.begin(), in.end(), buffer.begin());
            stretcher.interpolate(buffer.data(), buffer.data());
            EXPECT_EQ(buffer, expected);
        }
    }
}

// For every length the analysis path may stretch onto the 1025 bins, both ends land on the
// ends and every output in between is reached.
TEST(Interpolate, EveryInputLengthReachesTheLastOutput)
{
    for (StretchMethod mode : {StretchMethod::kExact, StretchMethod::kLinear})
    {
        // Stops at 1024 because 1025 onto 1025 does not grow and would be refused; it starts at 2
        // because an input of 1 is refused too.
        for (int n = 2; n < kBins; ++n)
        {
            Interpolate stretcher(mode, n, kBins);
            const std::vector<float> in = ramp(n);
            const std::vector<float> out = stretch(stretcher, in, kBins);
            ASSERT_EQ(out.front(), in.front()) << "mode " << int(mode) << ", n " << n;
            ASSERT_EQ(out.back(), in.back()) << "mode " << int(mode) << ", n " << n;
            for (int j = 0; j < kBins; ++j)
            {
                ASSERT_GT(out[j], 0.0f) << "mode " << int(mode) << ", n " << n << ", output " << j;
            }
        }
    }
}

TEST(Interpolate, HostRatesOfTheAnalysisPath)
{
    struct Case
    {
        int hostRate;
        int inLength;
    };
    const Case cases[] = {{48000, 854}, {96000, 427}, {47952, 855}, {352800, 116}, {44100, 929}, {192000, 213}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hostRate);
        ASSERT_EQ(inputLengthForHostRate(c.hostRate), c.inLength);
        Interpolate stretcher(StretchMethod::kLinear, c.inLength, kBins);
        const std::vector<float> in = ramp(c.inLength);
        const std::vector<float> out = stretch(stretcher, in, kBins);
        EXPECT_EQ(out[0], in[0]);
        EXPECT_EQ(out[kBins - 1], in[c.inLength - 1]);
    }
}

TEST(Interpolate, RefusesPairsThatDoNotGrowAndUnsupportedModes)
{
    struct Case
    {
        StretchMethod mode;
        int n, m;
    };
    const Case cases[] = {
        {StretchMethod::kLinear, 10, 10}, {StretchMethod::kExact, 11, 10}, {StretchMethod::kZero, 3, 5},
        {StretchMethod::kLinear, 1, 5},   {StretchMethod::kExact, 0, 5},   {StretchMethod::kLinear, -4, 5},
        {StretchMethod(999), 3, 5},       {StretchMethod(0), 3, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << ", " << c.n << " onto " << c.m);
        // The constructor signals refusal by throwing the int -1. Without a throw, ADD_FAILURE
        // records the case and the loop goes on to the next one.
        try
        {
            Interpolate stretcher(c.mode, c.n, c.m);
            ADD_FAILURE() << "not refused";
        }
        catch (int code)
        {
            EXPECT_EQ(code, -1);
        }
    }
}
