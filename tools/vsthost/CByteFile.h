#pragma once
// Whole files as byte blocks (the chunk files of the process command).

#include <string>
#include <vector>

// Reads and writes a file in one piece; false with a message on failure. Any thread.
class CByteFile
{
public:
    static bool read(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);
    static bool write(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
};
