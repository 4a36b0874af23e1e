#pragma once
// Files of the tests that run programs: a private temporary directory per test program, and
// paths quoted for the shell that runs the program.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// The text as one shell word: in single quotes, each quote inside closed, escaped and reopened.
inline std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A directory of its own under the system's temporary folder, removed with everything in it.
class CTestDirectory
{
public:
    CTestDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvane_test_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~CTestDirectory()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    CTestDirectory(const CTestDirectory&) = delete;
    CTestDirectory& operator=(const CTestDirectory&) = delete;

    // The path of a file in the directory.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The test program's directory, made on first use and removed when the program ends.
inline const CTestDirectory& testDirectory()
{
    static const CTestDirectory directory;
    return directory;
}
