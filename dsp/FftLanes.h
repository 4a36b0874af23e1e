#pragma once

#include <cstring>

// Four floats in one register (SSE2 on x86-64) through the compiler's vector extension: each
// operator works lane by lane with the same single-precision rounding as the scalar code, so a
// loop over lanes gives the scalar loop's floats bit for bit (the build keeps contraction off).
// Unaligned loads and stores; plain functions, any thread.
namespace lanes
{
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));  // lane masks: all bits set or clear

constexpr int kWidth = 4;

inline Float4 load(const float* p) noexcept
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Float4 v) noexcept
{
    std::memcpy(p, &v, sizeof v);
}

// p[0 .. 3] in the order p[3], p[2], p[1], p[0].
inline Float4 loadReversed(const float* p) noexcept
{
    const Float4 v = load(p);
    return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

inline void storeReversed(float* p, Float4 v) noexcept
{
    store(p, __builtin_shufflevector(v, v, 3, 2, 1, 0));
}

inline Float4 splat(float x) noexcept
{
    return Float4{x, x, x, x};
}
}  // namespace lanes
