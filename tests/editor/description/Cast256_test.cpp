/*
 * Checks a block cipher at two levels. The block tests fill a schedule with cast256SetKey first
 * and then pass it to the encrypt and decrypt functions, with published vectors as the reference.
 * The stream tests hand a Cast256Key to the stream functions, mostly through run, and look at the
 * length, zero fill and start position of the output. Blocks are handled independently, so stream
 * results can be compared block by block with separately deciphered ones.
 */
#include "editor/description/Cast256.h"
#include "editor/description/DescriptionKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Turns two hex digits at a time into a byte, so "2342" gives 0x23, 0x42. An odd last digit is
// dropped, and std::stoul throws when a pair does not start with a hex digit.
std::vector<uint8_t> fromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    // The bound is written as i + 1 < size because size() is unsigned: size() - 1 would wrap to a
    // huge value for an empty string.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Takes the encrypting or the deciphering stream function, since both share this signature. The
// result is the complete output, including the zero bytes that fill the last block.
std::string run(void (*stream)(const Cast256Key&, std::istream&, std::ostream&), const Cast256Key& key,
                const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    stream(key, in, out);
    return out.str();
}

// Copies exactly one block, so the pointer must have at least 16 readable bytes behind it. The
// explicit length matters: ciphered and all-zero blocks contain zero bytes, which would otherwise
// end the string early.
std::string blockOf(const uint8_t* bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes), kCast256BlockBytes);
}

const std::vector<uint8_t> kKey128 = fromHex("2342bb9efa38542c0af75647f29f615d");
}  // namespace

// The published vectors: an all-zero plaintext under keys of 128, 192 and 256 bits.
TEST(Cast256Block, PublishedVectorsBothDirections)
{
    struct Case
    {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"2342bb9efa38542c0af75647f29f615d", "c842a08972b43d20836c91d1b7530f6b"},
        {"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "1b386c0210dcadcbdd0e41aa08a7a7e8"},
        {"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604", "4f6a2038286897b9c9870136553317fa"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        const std::vector<uint8_t> keyBytes = fromHex(c.key);
        // Eight words hold the longest key, 32 bytes. A 192-bit key fills six of them and leaves
        // the last two at zero.
        uint32_t keyWords[8] = {};
        // Copies the key bytes in memory order, so the words depend on the machine's byte order
        // just as a direct read of the bytes would.
        std::memcpy(keyWords, keyBytes.data(), keyBytes.size());
        uint32_t schedule[kCast256ScheduleWords];
        // The key length is passed in bits: 32 hex digits make 16 bytes, hence 128.
        cast256SetKey(keyWords, static_cast<int>(keyBytes.size() * 8), schedule);

        const std::vector<uint8_t> cipher = fromHex(c.cipher);
        const uint8_t zero[kCast256BlockBytes] = {};
        uint8_t out[kCast256BlockBytes];
        cast256EncryptBlock(zero, out, schedule);
        EXPECT_EQ(blockOf(out), blockOf(cipher.data()));
        // Reuses the schedule from the encryption, because one schedule serves both directions.
        cast256DecryptBlock(cipher.data(), out, schedule);
        EXPECT_EQ(blockOf(out), blockOf(zero));
    }
}

TEST(Cast256Block, InPlaceEqualsSeparateBuffers)
{
    uint32_t keyWords[4];
    std::memcpy(keyWords, kKey128.data(), 16);
    uint32_t schedule[kCast256ScheduleWords];
    cast256SetKey(keyWords, 128, schedule);
    uint8_t block[kCast256BlockBytes];
    // Fills the block with differing bytes, wrapped at 256: index 0 gives 1, index 1 gives 38,
    // index 7 gives 260 and so 4.
    for (int i = 0; i < kCast256BlockBytes; ++i)
        block[i] = static_cast<uint8_t>(i * 37 + 1);
    uint8_t separate[kCast256BlockBytes];
    cast256DecryptBlock(block, separate, schedule);
    // Has to come after the call with the separate output, as it overwrites the input that both
    // calls need.
    cast256DecryptBlock(block, block, schedule);
    EXPECT_EQ(blockOf(block), blockOf(separate));
}

TEST(Cast256Key, HoldsGivenBytesOrTheDefaultKey)
{
    const Cast256Key given(kKey128.data());
    EXPECT_EQ(0, std::memcmp(given.words(), kKey128.data(), 16));

    // A null pointer selects the default key instead of being read.
    const Cast256Key fallback(nullptr);
    EXPECT_EQ(0, std::memcmp(fallback.words(), kCast256DefaultKey, 16));
    // If the two constants were equal, the check above could not tell which of them the null case
    // picked.
    EXPECT_NE(0, std::memcmp(kCast256DefaultKey, kCast256DescriptionKey, 16));
}

TEST(Cast256Stream, DeciphersWholeBlocksAndZeroFillsTheLast)
{
    const Cast256Key key(kKey128.data());
    // blockOf copies the bytes before the temporary vector is destroyed at the end of this
    // statement.
    const std::string vector = blockOf(fromHex("c842a08972b43d20836c91d1b7530f6b").data());

    // Two equal blocks decipher to two equal blocks (no chaining).
    const std::string two = run(cast256DecryptStream, key, vector + vector);
    ASSERT_EQ(32u, two.size());
    EXPECT_EQ(std::string(16, '\0'), two.substr(0, 16));
    EXPECT_EQ(two.substr(0, 16), two.substr(16));

    // 17 bytes: the second block is the 17th byte followed by 15 zero bytes.
    const std::string seventeen = run(cast256DecryptStream, key, vector + "\x5a");
    // 17 bytes round up to two blocks, so the output is longer than the input.
    ASSERT_EQ(32u, seventeen.size());
    EXPECT_EQ(std::string(16, '\0'), seventeen.substr(0, 16));
    // Deciphers the expected zero-filled block by itself. Equality shows both the fill and that
    // the block before it has no influence.
    EXPECT_EQ(run(cast256DecryptStream, key, std::string("\x5a") + std::string(15, '\0')), seventeen.substr(16));
}

TEST(Cast256Stream, EmptyOrFailedInputWritesNothing)
{
    const Cast256Key key(kKey128.data());
    std::istringstream empty;
    // A string stream built this way writes from its start, so a stray block would overwrite
    // "keep" rather than follow it.
    std::ostringstream out("keep");
    cast256DecryptStream(key, empty, out);
    EXPECT_EQ("keep", out.str());

    // The text is exactly one whole block, so it is the failed state and not a short length that
    // keeps the output empty.
    std::istringstream failed("0123456789abcdef");
    failed.setstate(std::ios::failbit);
    std::ostringstream out2;
    cast256DecryptStream(key, failed, out2);
    EXPECT_TRUE(out2.str().empty());
}

TEST(Cast256Stream, StartsAtTheInputPosition)
{
    const Cast256Key key(kKey128.data());
    const std::string plain = "<parameters><p name=\"a\"/></parameters>";
    const std::string cipher = run(cast256EncryptStream, key, plain);
    // The plain text has 38 bytes, which round up to three blocks of 16. Deciphering therefore
    // gives 10 zero bytes after the text.
    ASSERT_EQ(48u, cipher.size());
    std::istringstream in("skip" + cipher);
    // Leaves the stream four bytes in, which is no multiple of the block size. Blocks must be
    // counted from here and not from the start of the stream.
    in.seekg(4);
    std::ostringstream out;
    cast256DecryptStream(key, in, out);
    EXPECT_EQ(plain + std::string(48 - plain.size(), '\0'), out.str());
}
