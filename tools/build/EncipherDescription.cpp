// Build step: checks that the editor description reads without error and writes it enciphered
// under the description key (ECB, the last block filled with zero bytes, which end the text
// for the reader).
//
//   sorvane_encipher <description.xml> <output.bin>
//
// Fails (exit code 1, message on stderr) on an unreadable input, a text that holds a zero byte
// (the reader would stop there), a text the reader rejects, or a failed write. Prints no key.

#include "editor/description/Cast256.h"
#include "editor/description/DescriptionKeys.h"
#include "editor/description/XmlParser.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
bool readFile(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The reader's verdict on the text; empty when it reads without error.
std::string readingError(const std::string& text)
{
    try
    {
        XmlParser parser;
        std::istringstream in(text);
        parser.parse(in);
        if (parser.getNumOpcodeDescs() == 0 || parser.getNumControlDescs() == 0)
            return "no parameters or no controls";
    }
    catch (const std::string& error)
    {
        return error;
    }
    return {};
}

int fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "sorvane_encipher: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    return 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: sorvane_encipher <description.xml> <output.bin>", {});

    std::string text;
    if (!readFile(argv[1], text))
        return fail("cannot read", argv[1]);
    if (text.empty())
        return fail("empty description", argv[1]);
    if (text.find('\0') != std::string::npos)
        return fail("description holds a zero byte", argv[1]);
    const std::string error = readingError(text);
    if (!error.empty())
        return fail("description does not read", error);

    std::istringstream plain(text);
    std::ostringstream enciphered;
    cast256EncryptStream(Cast256Key(kCast256DescriptionKey), plain, enciphered);

    const std::string bytes = enciphered.str();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        return fail("cannot write", argv[2]);
    return 0;
}
