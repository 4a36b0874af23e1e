#pragma once

// Replaces the global allocation functions of the test program that includes this header (include
// it from exactly one source file): counts live blocks and can make a chosen allocation fail.
// New blocks are filled with kFreshByte, so memory that should have been zeroed never reads as
// zero by chance.

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace probe
{
constexpr unsigned char kFreshByte = 0xA5;
inline std::atomic<long> g_liveBlocks{0};
inline std::atomic<long> g_allocationsUntilFailure{-1};  // -1: never fail

// While it exists, the allocation with index `failing` (0 = the next one) raises bad_alloc.
class ScopedAllocationFailure
{
public:
    explicit ScopedAllocationFailure(long failing) { g_allocationsUntilFailure = failing; }
    ~ScopedAllocationFailure() { g_allocationsUntilFailure = -1; }
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

inline long liveBlocks()
{
    return g_liveBlocks.load();
}

struct SweepResult
{
    bool built = false;        // build succeeded once no allocation failed any more
    long failedAttempts = 0;   // attempts that ended in bad_alloc
    long leakingAttempt = -1;  // the first attempt after which blocks stayed live; -1: none
};

// Runs build() with allocation 0, 1, 2, ... failing in turn until it succeeds (at most `limit`
// attempts), checking after each attempt that every block it took was released.
template <typename Build>
SweepResult sweepAllocationFailures(Build build, long limit = 64)
{
    SweepResult result;
    const long before = liveBlocks();
    for (long failing = 0; !result.built && failing < limit; ++failing)
    {
        {
            ScopedAllocationFailure failure(failing);
            try
            {
                build();
                result.built = true;
            }
            catch (const std::bad_alloc&)
            {
                ++result.failedAttempts;
            }
        }
        if (liveBlocks() != before && result.leakingAttempt < 0)
            result.leakingAttempt = failing;
    }
    return result;
}
}  // namespace probe

// The replacements below pair malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    long remaining = probe::g_allocationsUntilFailure.load();
    if (remaining == 0)
    {
        probe::g_allocationsUntilFailure = -1;
        throw std::bad_alloc();
    }
    if (remaining > 0)
        probe::g_allocationsUntilFailure = remaining - 1;
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    std::memset(block, probe::kFreshByte, size);
    ++probe::g_liveBlocks;
    return block;
}

void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    --probe::g_liveBlocks;
    std::free(block);
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete[](void* block) noexcept
{
    operator delete(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    operator delete(block);
}
// The nothrow forms as well: the standard library takes them for temporary buffers (stable_sort)
// and gives the blocks back through the plain operator delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}

#pragma GCC diagnostic pop
