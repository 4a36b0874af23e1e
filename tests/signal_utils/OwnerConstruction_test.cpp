#include "AllocationProbe.h"

#include "signal_utils/CBypass.h"
#include "signal_utils/CDelay.h"
#include "signal_utils/CLimitSamples.h"
#include "signal_utils/CProcessSamplesBasis.h"
#include "signal_utils/CResampler.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <type_traits>

namespace
{
template <typename T>
constexpr bool kNotCopyable = !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>;

static_assert(kNotCopyable<mirrow::CProcessSamplesBasis<float>>);
static_assert(kNotCopyable<mirrow::CLimitSamples<float>>);
static_assert(kNotCopyable<mirrow::CDelay<float>>);
static_assert(kNotCopyable<mirrow::CBypass<float>>);
static_assert(kNotCopyable<mirrow::CResampler>);
static_assert(kNotCopyable<mirrow::CResamplerFilter>);

struct OwnerCase
{
    const char* name;
    std::function<void()> build;  // constructs one owner and destroys it again
};

// Every allocation of a constructor is made to fail in turn until the constructor succeeds: the
// error reaches the caller and the parts built before it are released, each once.
TEST(OwnerConstructionTest, AFailedAllocationReleasesWhatWasBuilt)
{
    const OwnerCase cases[] = {
        {"processing base", [] { mirrow::CProcessSamplesBasis<float> owner(3, 2, 64); }},
        {"chunking", [] { mirrow::CLimitSamples<float> owner(3, 2048, 3); }},
        {"delay line", [] { mirrow::CDelay<float> owner(3, 100); }},
        {"bypass", [] { mirrow::CBypass<float> owner(3, 100, 64); }},
        {"converter", [] { mirrow::CResampler owner(3, 32000, 40000, 0.1f); }},
    };
    for (const auto& [name, build] : cases)
    {
        const probe::SweepResult sweep = probe::sweepAllocationFailures(build);
        EXPECT_EQ(sweep.leakingAttempt, -1) << name << ": blocks left with that allocation failing";
        EXPECT_TRUE(sweep.built) << name;
        EXPECT_GT(sweep.failedAttempts, 1) << name << ": the constructor allocates more than once";
    }
}
}  // namespace
