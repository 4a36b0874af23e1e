/*
 * Runs each check against a fresh outcome, counts a thrown exception as a failure, prints the
 * verdict at once and keeps the totals for the summary.
 */
#include "tools/vsthost/CCheckReport.h"

#include <exception>

namespace
{
std::string joined(const std::vector<std::string>& items)
{
    std::string text;
    for (size_t i = 0; i < items.size() && i < CCheckReport::kMaxListed; ++i)
        text += (i ? "; " : "") + items[i];
    // Five items with kMaxListed at 3 end in "; and 2 more".
    if (items.size() > CCheckReport::kMaxListed)
        text += "; and " + std::to_string(items.size() - CCheckReport::kMaxListed) + " more";
    return text;
}
}  // namespace

void CCheckReport::run(const std::string& name, const std::function<void(CCheckOutcome&)>& check)
{
    CCheckOutcome outcome;
    try
    {
        check(outcome);
    }
    catch (const std::exception& exception)
    {
        outcome.fail(std::string("error: ") + exception.what());
    }
    catch (...)
    {
        outcome.fail("unexpected error");
    }
    // Notes of a failed check are dropped; only its failures are printed.
    if (outcome.failed())
    {
        ++m_nFailed;
        std::fprintf(m_pOut, "FAIL %s: %s\n", name.c_str(), joined(outcome.failures()).c_str());
    }
    else
    {
        ++m_nPassed;
        const std::string notes = joined(outcome.notes());
        std::fprintf(m_pOut, "PASS %s%s%s\n", name.c_str(), notes.empty() ? "" : ": ", notes.c_str());
    }
    // Flushed per check so that earlier verdicts are already out if a later check brings the
    // process down.
    std::fflush(m_pOut);
}

void CCheckReport::printSummary() const
{
    std::fprintf(m_pOut, "%d passed, %d failed\n", m_nPassed, m_nFailed);
    std::fflush(m_pOut);
}
