// The validate battery's two-thread check, in process, so a ThreadSanitizer build sees both
// the host and a module built with it.
#include "tools/vsthost/ValidateChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{
class HostThreads : public ::testing::TestWithParam<const char*>
{
};

TEST_P(HostThreads, ParameterChangesWhileAnotherThreadProcesses)
{
    if (!std::filesystem::exists(GetParam()))
        GTEST_SKIP() << GetParam() << " is not installed or built";
    CPluginLoader loader;
    std::string error;
    ASSERT_TRUE(loader.load(GetParam(), error)) << error;
    ValidateSetup setup;
    // The setup holds only a pointer, so the loader must outlive the checks.
    setup.pLoader = &loader;
    setup.path = GetParam();
    // The report needs a stream to write to; this temporary file vanishes when closed, and only
    // the counts are examined.
    std::FILE* pLog = std::tmpfile();
    ASSERT_NE(pLog, nullptr);
    CCheckReport report(pLog);
    runThreadChecks(setup, report);
    std::fclose(pLog);
    EXPECT_EQ(report.numFailed(), 0);
    // Exactly one pass is required, because no failures alone would also be true if the check had
    // not run.
    EXPECT_EQ(report.numPassed(), 1);
}

// Looked up by position, so the order must match the modules in the instantiation below; a module
// added there needs its name here.
constexpr const char* kModuleNames[] = {"Fixture", "Product", "Dpf"};

std::string moduleName(const ::testing::TestParamInfo<const char*>& info)
{
    return kModuleNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Modules, HostThreads, ::testing::Values(FIXTURE_PLUGIN, PRODUCT_PLUGIN, DPF_PLUGIN),
                         moduleName);
}  // namespace
