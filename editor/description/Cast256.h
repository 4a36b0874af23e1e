#pragma once
// CAST-256 block cipher (128-bit blocks; keys of 128 to 256 bits) in electronic-codebook mode
// over byte streams. The embedded editor description is stored enciphered with it.
//
// Thread: any. Nothing here holds mutable state; the S-boxes are read-only tables and every key
// schedule lives in the caller's buffer, so concurrent calls need no lock.

#include <cstdint>
#include <iosfwd>

constexpr int kCast256BlockBytes = 16;
constexpr int kCast256KeyBytes = 16;
constexpr int kCast256ScheduleWords = 96;

// A 128-bit key as four words holding the key bytes in their given order (a plain byte copy).
// Built from a null pointer it holds the built-in default key.
class Cast256Key
{
public:
    explicit Cast256Key(const uint8_t* key) noexcept;

    const uint32_t* words() const noexcept { return m_nWords; }

private:
    uint32_t m_nWords[kCast256KeyBytes / 4];
};

// Key schedule: 12 quad-rounds of four rotation keys followed by four masking keys.
// keyBits is 128, 160, 192, 224 or 256; key words are read big-endian from their bytes.
void cast256SetKey(const uint32_t* keyWords, int keyBits, uint32_t* schedule) noexcept;

// One 16-byte block; input and output may be the same buffer.
void cast256DecryptBlock(const uint8_t* input, uint8_t* output, const uint32_t* schedule) noexcept;
void cast256EncryptBlock(const uint8_t* input, uint8_t* output, const uint32_t* schedule) noexcept;

// From the input's position to its end, block by block, under a 128-bit key. A trailing partial
// block is filled with zero bytes and processed whole, so the output is the input's length
// rounded up to whole blocks. An empty input writes nothing.
void cast256DecryptStream(const Cast256Key& key, std::istream& input, std::ostream& output);
void cast256EncryptStream(const Cast256Key& key, std::istream& input, std::ostream& output);
