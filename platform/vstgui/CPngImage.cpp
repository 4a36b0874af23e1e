/*
 * Reads the PNG header with libpng's simplified interface, checks the size, then decodes into a
 * local buffer that reaches the members only on success.
 */
#include "platform/vstgui/CPngImage.h"

#include <png.h>

#include <cstring>
#include <limits>

bool CPngImage::decode(const uint8_t* data, std::size_t size)
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_vPixels.clear();
    if (data == nullptr || size == 0)
        return false;

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0)
        return false;
    // PNG_IMAGE_SIZE depends on the format, so this must come before the buffer is sized.
    image.format = PNG_FORMAT_RGBA;
    constexpr png_uint_32 kMaxSide = 32767;  // the editor rectangle holds 16-bit sizes
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide)
    {
        png_image_free(&image);
        return false;
    }
    // The side limit keeps this within 32 bits: 32767 * 32767 * 4 is 4294705156.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        png_image_free(&image);
        return false;
    }
    m_nWidth = static_cast<int>(image.width);
    m_nHeight = static_cast<int>(image.height);
    m_vPixels = std::move(pixels);
    return true;
}
