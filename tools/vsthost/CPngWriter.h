#pragma once
// Writes 32-bit BGRA pixels (rows top-down) as an 8-bit RGB PNG file through libpng. Any thread.

#include <cstdint>
#include <string>
#include <vector>

class CPngWriter
{
public:
    // False with a message when the file cannot be written.
    static bool write(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height,
                      std::string& error);
};
