/*
 * Converts packed pixels to RGB and streams them to a PNG file through libpng, one row at a time
 * in a single reused buffer. The file closes itself on every return, but the libpng structs are
 * released by hand on each path. Errors inside libpng do not return: they jump back to the setjmp
 * point, which must therefore be set before the first write.
 */
#include "tools/vsthost/CPngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace
{
struct CFileCloser
{
    void operator()(std::FILE* pFile) const noexcept { std::fclose(pFile); }
};
}  // namespace

bool CPngWriter::write(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height,
                       std::string& error)
{
    // The product is formed in size_t, since width times height could overflow an int. Surplus
    // pixels are accepted and ignored.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height)
    {
        error = "no picture to write";
        return false;
    }
    std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        // png may itself be null here, which libpng accepts.
        png_destroy_write_struct(&png, nullptr);
        error = "cannot start the PNG writer";
        return false;
    }
    // Built before setjmp: a jump out of libpng runs no destructors, so objects that own memory
    // must already exist at that point to be released by the return.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        error = "cannot write the PNG data to " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
            // The top byte is dropped: 0x80FF2010 is stored as FF, 20, 10.
            row[std::size_t(x) * 3] = static_cast<png_byte>(pixel >> 16);
            row[std::size_t(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
            row[std::size_t(x) * 3 + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
