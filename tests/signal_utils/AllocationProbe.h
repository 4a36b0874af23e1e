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

inline long liveBlocks() { return g_liveBlocks.load(); }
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

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

#pragma GCC diagnostic pop
