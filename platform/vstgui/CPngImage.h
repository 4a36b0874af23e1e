#pragma once
// A PNG file decoded into 8-bit RGBA pixels, rows top down, with straight (not premultiplied)
// alpha. Thread: any; the decoder keeps no state between calls.

#include <cstddef>
#include <cstdint>
#include <vector>

class CPngImage
{
public:
    // False, leaving the image empty, when the bytes are not a PNG that libpng can read.
    bool decode(const uint8_t* data, std::size_t size);

    int getWidth() const noexcept { return m_nWidth; }
    int getHeight() const noexcept { return m_nHeight; }
    bool isEmpty() const noexcept { return m_vPixels.empty(); }
    // Four bytes per pixel: red, green, blue, alpha.
    const uint8_t* pixels() const noexcept { return m_vPixels.data(); }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint8_t> m_vPixels;
};
