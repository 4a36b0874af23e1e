// The validator on an effect with one planted fault: the check meant for it must fail.
#include "tests/tools/HostRunner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A fault's name as the effect reads it from VSTHOST_FAULT, and the text that must directly follow
// "FAIL " in the validator's output.
struct FaultCase
{
    const char* pFault;
    const char* pFailingCheck;
};

// GoogleTest calls this to show the parameter in its messages; the fault's name says more than the
// raw bytes of two pointers.
void PrintTo(const FaultCase& fault, std::ostream* pOut)
{
    *pOut << fault.pFault;
}

class ValidatorFaults : public ::testing::TestWithParam<FaultCase>
{
};

// The baseline for the cases below: if the effect failed a check with no fault planted, a failure
// there would prove nothing about the fault.
TEST(ValidatorFaults, TheSoundEffectPassesEveryCheck)
{
    const HostRun run = runHostWithEnvironment("VSTHOST_FAULT", "", std::string("validate ") + FAULTY_PLUGIN);
    EXPECT_EQ(run.nExitCode, 0) << run.output;
    // The leading ", " before the 0 keeps a count such as "10 failed" from matching.
    EXPECT_NE(run.output.find(" passed, 0 failed\n"), std::string::npos) << run.output;
}

TEST_P(ValidatorFaults, TheCheckForThePlantedFaultFails)
{
    const HostRun run =
        runHostWithEnvironment("VSTHOST_FAULT", GetParam().pFault, std::string("validate ") + FAULTY_PLUGIN);
    EXPECT_EQ(run.nExitCode, 1) << run.output;
    // The newline ties FAIL to the start of a line, and the check's name must come right after it,
    // so a failure of some other check does not satisfy this.
    EXPECT_NE(run.output.find(std::string("\nFAIL ") + GetParam().pFailingCheck), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(" passed, 0 failed\n"), std::string::npos) << run.output;
}

// Each expected text is a prefix and may stop where the message goes on. For the grown outputs,
// 8192 of 16384 samples is one whole channel of two: the effect goes on writing the old channel
// count until it is resumed again.
INSTANTIATE_TEST_SUITE_P(
    Faults, ValidatorFaults,
    ::testing::Values(
        FaultCase{"nan-at-low-rates", "process at 8000 Hz: defaults: "},
        FaultCase{"subnormal-silence", "process at 44100 Hz: defaults: 5514 subnormal of 22050 samples"},
        FaultCase{"ignores-chunks", "state round trip, bank: after other values"},
        FaultCase{"unstable-chunks", "state round trip, preset: chunk after restoring differs"},
        FaultCase{"accepts-any-arrangement", "mismatched speaker arrangement refused: accepted 3 in and 3 out"},
        FaultCase{"not-in-place", "separate and in-place buffers: in-place output differs"},
        FaultCase{"nan-on-long-blocks", "blocks longer than announced: longer blocks: "},
        FaultCase{"unnormalised-values", "parameter fuzz: parameter 0 set to"},
        FaultCase{"bad-automation", "random automation in 32-sample blocks: "},
        FaultCase{"nan-after-second-resume", "resume twice: processing after a second resume"},
        FaultCase{"unchecked-chunks", "chunk fuzz: after a random chunk of"},
        FaultCase{"unwritten-grown-outputs",
                  "speaker arrangement grown while resumed: grown to 2 channels: 8192 unwritten of "
                  "16384 samples"},
        FaultCase{"long-blocks-differ", "blocks longer than announced: longer blocks differ from the same audio in "
                                        "announced pieces, first at channel 0 frame 512"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // GoogleTest allows only letters, digits and underscores in test names, so
        // "nan-at-low-rates" becomes "nanatlowrates". Names must stay distinct without their
        // hyphens.
        std::string name;
        for (const char* p = info.param.pFault; *p; ++p)
            if (*p != '-')
                name += *p;
        return name;
    });
}  // namespace
