#pragma once
// Files of the tests that run programs: a private temporary directory per test program, and
// paths quoted for the shell that runs the program.

#include <filesystem>
#include <random>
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
    // A random name that nobody else holds: create_directory answers false for an existing one.
    CTestDirectory()
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt)
        {
            const auto candidate =
                std::filesystem::temp_directory_path() / ("sorvane_test_" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                m_path = candidate;
        }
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
