/*
 * Builds small PNG files in memory and checks that CPngImage decodes them to top-down RGBA bytes,
 * or ends up empty when the data cannot be used. makePng frames each part with appendChunk, which
 * writes its numbers through appendBigEndian, so a test states just a size, a colour type and
 * samples. The results are compared through pixelsOf, a copy of the decoded bytes. Most bad inputs
 * are derived from such built files.
 */
#include "platform/vstgui/CPngImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
void appendBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    // PNG stores integers high byte first: 0x01020304 goes out as 01 02 03 04. The shift is signed
    // because it must reach -8 to end the loop.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    appendBigEndian(out, uint32_t(data.size()));
    // The checksum covers the type letters and the data but not the length, so those two are
    // joined first.
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    appendBigEndian(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// An 8-bit PNG of the given colour type (0 grey, 2 RGB, 6 RGBA) from its rows' raw samples.
std::vector<uint8_t> makePng(uint32_t width, uint32_t height, uint8_t colorType, const std::vector<uint8_t>& samples)
{
    const std::size_t channels = colorType == 0 ? 1 : (colorType == 2 ? 3 : 4);
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < height; ++y)
    {
        raw.push_back(0);  // no filter
        const auto row = samples.begin() + std::ptrdiff_t(y * width * channels);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(width * channels));
    }
    // compress takes the buffer's capacity in packedSize and replaces it with the bytes written,
    // hence the worst-case allocation first and the resize afterwards.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, colorType, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> pixelsOf(const CPngImage& image)
{
    return std::vector<uint8_t>(image.pixels(), image.pixels() + 4 * image.getWidth() * image.getHeight());
}
}  // namespace

TEST(CPngImage, DecodesEveryColourTypeToRgba)
{
    struct Case
    {
        uint8_t colorType;
        std::vector<uint8_t> samples;
        std::vector<uint8_t> rgba;
    };
    const Case cases[] = {
        {6, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {2, {10, 20, 30, 40, 50, 60}, {10, 20, 30, 255, 40, 50, 60, 255}},
        {0, {0, 200}, {0, 0, 0, 255, 200, 200, 200, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.colorType));
        const std::vector<uint8_t> png = makePng(2, 1, c.colorType, c.samples);
        CPngImage image;
        ASSERT_TRUE(image.decode(png.data(), png.size()));
        EXPECT_EQ(2, image.getWidth());
        EXPECT_EQ(1, image.getHeight());
        EXPECT_EQ(c.rgba, pixelsOf(image));
    }
}

TEST(CPngImage, RowsRunTopDown)
{
    const std::vector<uint8_t> png = makePng(1, 2, 0, {11, 22});
    CPngImage image;
    ASSERT_TRUE(image.decode(png.data(), png.size()));
    EXPECT_EQ((std::vector<uint8_t>{11, 11, 11, 255, 22, 22, 22, 255}), pixelsOf(image));
}

TEST(CPngImage, UnreadableDataLeavesTheImageEmpty)
{
    const std::vector<uint8_t> good = makePng(2, 2, 0, {1, 2, 3, 4});
    // Cutting 20 bytes removes the 12-byte IEND chunk, the 4-byte IDAT checksum and the last 4
    // bytes of compressed data.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 20));
    std::vector<uint8_t> badCrc = good;
    // The last 16 bytes hold IEND and the IDAT checksum; offset 30 lies before them, among the
    // bytes that checksum covers.
    badCrc[good.size() - 30] ^= 0xFF;
    const std::string text = "not a png at all";
    // Well-formed apart from its size, so the width is what must get it refused.
    const std::vector<uint8_t> huge = makePng(40000, 1, 0, std::vector<uint8_t>(40000, 0));

    struct Case
    {
        const char* what;
        const uint8_t* data;
        std::size_t size;
    };
    const Case cases[] = {
        {"null", nullptr, 0},
        {"text", reinterpret_cast<const uint8_t*>(text.data()), text.size()},
        {"truncated", truncated.data(), truncated.size()},
        {"damaged", badCrc.data(), badCrc.size()},
        {"wider than an editor can be", huge.data(), huge.size()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPngImage image;
        // A good decode first gives the image something to lose, so the checks below prove that a
        // failed decode clears it.
        ASSERT_TRUE(image.decode(good.data(), good.size()));
        EXPECT_FALSE(image.decode(c.data, c.size));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(0, image.getWidth());
        EXPECT_EQ(0, image.getHeight());
    }
}
