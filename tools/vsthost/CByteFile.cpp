/*
 * Moves whole files between disk and a byte vector in binary mode, reporting failure as false plus
 * a message that names the path.
 */
#include "tools/vsthost/CByteFile.h"

#include <fstream>
#include <iterator>

bool CByteFile::read(const std::string& path, std::vector<unsigned char>& bytes, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        error = "error reading " + path;
        return false;
    }
    return true;
}

bool CByteFile::write(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing here flushes the buffered bytes while the stream can still report a failure; the
    // destructor would swallow it.
    if (file)
        file.close();
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
