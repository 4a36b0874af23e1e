#pragma once
// Results of the validate battery: one line per check and a closing summary.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// What one check found: failures make it fail; notes are printed beside a pass.
class CCheckOutcome
{
public:
    void fail(const std::string& detail) { m_failures.push_back(detail); }
    void note(const std::string& text) { m_notes.push_back(text); }
    bool failed() const noexcept { return !m_failures.empty(); }
    const std::vector<std::string>& failures() const noexcept { return m_failures; }
    const std::vector<std::string>& notes() const noexcept { return m_notes; }

private:
    std::vector<std::string> m_failures;
    std::vector<std::string> m_notes;
};

// Runs checks and prints "PASS name[: notes]" or "FAIL name: failures" as each ends, then
// "N passed, N failed". One thread.
class CCheckReport
{
public:
    explicit CCheckReport(std::FILE* pOut = stdout) noexcept : m_pOut(pOut) {}

    // Runs the check; an exception it throws counts as a failure.
    void run(const std::string& name, const std::function<void(CCheckOutcome&)>& check);

    int numPassed() const noexcept { return m_nPassed; }
    int numFailed() const noexcept { return m_nFailed; }
    void printSummary() const;

    // Failures printed per check; the rest are counted.
    static constexpr size_t kMaxListed = 3;

private:
    std::FILE* m_pOut;
    int m_nPassed = 0;
    int m_nFailed = 0;
};
