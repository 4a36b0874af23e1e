#pragma once
// The round functions of CAST-256, shared by the key schedule and both block directions.

#include "editor/description/Cast256.h"

#include <cstdint>

extern const uint32_t kCast256SBoxes[4][256];

namespace cast256
{
inline uint32_t rotateLeft(uint32_t x, uint32_t n) noexcept
{
    n &= 31u;
    return n == 0 ? x : (x << n) | (x >> (32u - n));
}

inline uint32_t sBoxMix1(uint32_t i) noexcept
{
    return ((kCast256SBoxes[0][i >> 24] ^ kCast256SBoxes[1][(i >> 16) & 0xFF]) - kCast256SBoxes[2][(i >> 8) & 0xFF]) +
           kCast256SBoxes[3][i & 0xFF];
}

inline uint32_t sBoxMix2(uint32_t i) noexcept
{
    return ((kCast256SBoxes[0][i >> 24] - kCast256SBoxes[1][(i >> 16) & 0xFF]) + kCast256SBoxes[2][(i >> 8) & 0xFF]) ^
           kCast256SBoxes[3][i & 0xFF];
}

inline uint32_t sBoxMix3(uint32_t i) noexcept
{
    return ((kCast256SBoxes[0][i >> 24] + kCast256SBoxes[1][(i >> 16) & 0xFF]) ^ kCast256SBoxes[2][(i >> 8) & 0xFF]) -
           kCast256SBoxes[3][i & 0xFF];
}

// Type 1, 2 and 3 round functions: masking key combined by addition, exclusive-or and
// subtraction, then rotated by the rotation key's low 5 bits.
inline uint32_t f1(uint32_t d, uint32_t kr, uint32_t km) noexcept
{
    return sBoxMix1(rotateLeft(km + d, kr));
}

inline uint32_t f2(uint32_t d, uint32_t kr, uint32_t km) noexcept
{
    return sBoxMix2(rotateLeft(km ^ d, kr));
}

inline uint32_t f3(uint32_t d, uint32_t kr, uint32_t km) noexcept
{
    return sBoxMix3(rotateLeft(km - d, kr));
}

inline uint32_t loadBigEndian(const uint8_t* p) noexcept
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void storeBigEndian(uint32_t w, uint8_t* p) noexcept
{
    p[0] = uint8_t(w >> 24);
    p[1] = uint8_t(w >> 16);
    p[2] = uint8_t(w >> 8);
    p[3] = uint8_t(w);
}

// Block words A, B, C, D and one quad-round's keys: Kr[0..3] then Km[0..3].
struct Block
{
    uint32_t a, b, c, d;
};

inline void quadRound(Block& x, const uint32_t* k) noexcept
{
    x.c ^= f1(x.d, k[0], k[4]);
    x.b ^= f2(x.c, k[1], k[5]);
    x.a ^= f3(x.b, k[2], k[6]);
    x.d ^= f1(x.a, k[3], k[7]);
}

inline void reverseQuadRound(Block& x, const uint32_t* k) noexcept
{
    x.d ^= f1(x.a, k[3], k[7]);
    x.a ^= f3(x.b, k[2], k[6]);
    x.b ^= f2(x.c, k[1], k[5]);
    x.c ^= f1(x.d, k[0], k[4]);
}

inline Block loadBlock(const uint8_t* p) noexcept
{
    return {loadBigEndian(p), loadBigEndian(p + 4), loadBigEndian(p + 8), loadBigEndian(p + 12)};
}

inline void storeBlock(const Block& x, uint8_t* p) noexcept
{
    storeBigEndian(x.a, p);
    storeBigEndian(x.b, p + 4);
    storeBigEndian(x.c, p + 8);
    storeBigEndian(x.d, p + 12);
}

using BlockFunction = void (*)(const uint8_t* input, uint8_t* output, const uint32_t* schedule) noexcept;

// Schedules the key, then runs every block of input, zero-filled when short, through transform.
void transformStream(const Cast256Key& key, std::istream& input, std::ostream& output, BlockFunction transform);
}  // namespace cast256
