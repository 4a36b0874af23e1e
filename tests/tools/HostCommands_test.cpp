// The host's subcommands run as a user runs them, on the fixture and on Debian's modules.
#include "tests/tools/HostRunner.h"
#include "tests/tools/TestFiles.h"
#include "tools/vsthost/CAudioFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace
{
namespace fs = std::filesystem;

// Tests in this program share one directory, so a name used twice means the same file. Tests that
// run once per module therefore put the module's label into the name.
std::string tempPath(const std::string& name)
{
    return testDirectory().file(name);
}

// A file that cannot be opened gives an empty vector, not an error, so two missing files would
// compare equal.
std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What one module under test is expected to report. The path decides whether its tests run or are
// skipped.
struct Module
{
    const char* pLabel;
    const char* pPath;
    std::vector<std::string> infoLines;  // lines that info must print
};

// GoogleTest finds this overload by argument-dependent lookup and shows the path in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const Module& module, std::ostream* pOut)
{
    *pOut << module.pPath;
}

// The label becomes the end of the test's name, as in
// Modules/HostOnModule.InfoPrintsIdentityChannelsAndParameters/Lsp, so labels must be unique and
// hold no spaces or punctuation.
std::string nameOf(const ::testing::TestParamInfo<Module>& info)
{
    return info.param.pLabel;
}

const Module kFixture{"Fixture", FIXTURE_PLUGIN, {"unique id: ", "parameters: "}};
// The id's hexadecimal form holds its four characters, the first in the highest byte: Q is 0x51, M
// 0x4d, Z 0x5a and 6 is 0x36. Programs are listed from 0, so the last of the 10 stands at 9.
const Module kProduct{"Product",
                      PRODUCT_PLUGIN,
                      {"effect name: Sorvane", "vendor: Veldmark International", "unique id: 'QMZ6' (0x514d5a36)",
                       "category: effect (1)", "inputs: 6", "outputs: 6", "latency: 0 samples", "parameters: 11",
                       "programs: 10", "    0  Init 1", "    9  Init 10"}};
// The flags add up from single bits: 0x01 for the editor, 0x10 for replacing and 0x20 for chunks
// give 0x31. The bank and preset test needs the chunks bit.
const Module kLsp{"Lsp",
                  LSP_PLUGIN,
                  {"effect name: Compressor Stereo", "inputs: 2", "outputs: 2", "parameters: 35",
                   "flags: 0x31 (editor, replacing, chunks)"}};
// The error cases further down rely on these counts: 6 parameters make index 6 the first invalid
// one, and a single program makes program 1 invalid.
const Module kDpf{"Dpf",
                  DPF_PLUGIN,
                  {"effect name: 3 Band EQ", "vendor: DISTRHO", "unique id: 'D3EQ' (0x44334551)", "parameters: 6",
                   "programs: 1", "category: effect (1)"}};

class HostOnModule : public ::testing::TestWithParam<Module>
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without this module
        // reports a skip and not a failure.
        if (!fs::exists(GetParam().pPath))
            GTEST_SKIP() << GetParam().pPath << " is not installed or built";
    }
    std::string path() const { return GetParam().pPath; }
};

TEST_P(HostOnModule, InfoPrintsIdentityChannelsAndParameters)
{
    const HostRun run = runHost("info " + shellQuoted(path()));
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    // EXPECT and not ASSERT, so that one run lists every missing line together with the output.
    for (const std::string& line : GetParam().infoLines)
        EXPECT_NE(run.output.find(line), std::string::npos) << "missing '" << line << "' in\n" << run.output;
    EXPECT_NE(run.output.find("VST version: "), std::string::npos);
    EXPECT_NE(run.output.find("latency: "), std::string::npos);
}

TEST_P(HostOnModule, ValidatePassesEveryCheckAndSummarises)
{
    const HostRun run = runHost("validate " + shellQuoted(path()) + " --seed 7");
    EXPECT_EQ(run.nExitCode, 0) << run.output;
    std::smatch summary;
    // The pattern ends at the end of the output, so the summary must be the last thing printed.
    // Its two groups capture the passed and the failed count.
    ASSERT_TRUE(std::regex_search(run.output, summary, std::regex("\n(\\d+) passed, (\\d+) failed\n$"))) << run.output;
    EXPECT_EQ(summary[2], "0");
    // The newline in front accepts PASS only at the start of a line, not inside a message. It also
    // means that a PASS on the very first line of output would not be counted.
    const std::regex passLine("\nPASS ");
    // A default-constructed sregex_iterator is the end marker, so the distance to it is the number
    // of matches. It must equal the summary's own count, which ties the total to the lines really
    // printed.
    const auto passes =
        std::distance(std::sregex_iterator(run.output.begin(), run.output.end(), passLine), std::sregex_iterator());
    EXPECT_EQ(std::to_string(passes), summary[1].str());
}

TEST_P(HostOnModule, ProcessWritesTheDemoAtTheAskedShape)
{
    const std::string out = tempPath(std::string(GetParam().pLabel) + "_demo.wav");
    const HostRun run =
        runHost("process " + shellQuoted(path()) +
                " --demo sine:1000 --rate 48000 --block 100 --channels 2 --seconds 0.5 --out " + shellQuoted(out));
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    AudioData audio;
    std::string error;
    ASSERT_TRUE(CAudioFile::read(out, audio, error)) << error;
    EXPECT_EQ(audio.nSampleRate, 48000);
    EXPECT_EQ(audio.numChannels(), 2);
    // Half a second at 48000 Hz is 24000 frames, which is exactly 240 blocks of 100.
    EXPECT_EQ(audio.numFrames(), 24000);
    // ASSERT stops at the first NaN or infinity; EXPECT could print a failure for each of the
    // 48000 samples.
    for (const std::vector<float>& channel : audio.channels)
        for (float sample : channel)
            ASSERT_TRUE(std::isfinite(sample));
}

TEST_P(HostOnModule, ProcessTakesRateAndLengthFromTheInputFile)
{
    AudioData input;
    input.nSampleRate = 32000;
    // 1234 is no multiple of the block size 256: four blocks cover 1024 frames and 210 remain. The
    // output must have neither 1280 frames, padded to a whole block, nor 1024, cut to one.
    input.channels.assign(2, std::vector<float>(1234, 0.125f));
    const std::string in = tempPath(std::string(GetParam().pLabel) + "_in.wav");
    const std::string out = tempPath(std::string(GetParam().pLabel) + "_out.wav");
    std::string error;
    ASSERT_TRUE(CAudioFile::write(in, input, error)) << error;
    // Neither --rate nor --channels is given, so the shape checked below has to come from the
    // input file.
    const HostRun run = runHost("process " + shellQuoted(path()) + " --in " + shellQuoted(in) + " --block 256 --out " +
                                shellQuoted(out));
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    AudioData audio;
    ASSERT_TRUE(CAudioFile::read(out, audio, error)) << error;
    EXPECT_EQ(audio.nSampleRate, 32000);
    EXPECT_EQ(audio.numChannels(), 2);
    EXPECT_EQ(audio.numFrames(), 1234);
}

// Each of the four tests above runs once for each of these four modules, 16 tests in all.
INSTANTIATE_TEST_SUITE_P(Modules, HostOnModule, ::testing::Values(kFixture, kProduct, kLsp, kDpf), nameOf);

// A neutral equaliser passes the demo through at its level.
TEST(HostProcess, NeutralEqualiserKeepsTheSineLevel)
{
    if (!fs::exists(DPF_PLUGIN))
        GTEST_SKIP() << DPF_PLUGIN << " is not installed";
    const std::string out = tempPath("eq.wav");
    const HostRun run =
        runHost("process " + shellQuoted(DPF_PLUGIN) + " --demo sine:1000 --seconds 0.25 --out " + shellQuoted(out));
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    // Half of full scale is 20 log10(0.5) = -6.02 dB, which starts with the text searched for.
    // Only the beginning of the number is matched, so further digits or a unit may follow.
    EXPECT_NE(run.output.find("output peak -6.0"), std::string::npos) << run.output;
}

// Each run is a new process, so state can pass from one to the next only through the files. The
// test saves a changed state, loads it into a fresh effect, saves again and compares the bytes.
TEST(HostProcess, BankAndPresetFilesRestoreTheState)
{
    if (!fs::exists(LSP_PLUGIN))
        GTEST_SKIP() << LSP_PLUGIN << " is not installed";
    // Every run writes the same s.wav, which is not read here; only the state files matter.
    const std::string base =
        "process " + shellQuoted(LSP_PLUGIN) + " --demo noise --seconds 0.1 --out " + shellQuoted(tempPath("s.wav"));
    // The bank of an untouched effect, the reference that shows whether the parameter changes
    // below alter the saved bytes.
    const std::string bankDefault = tempPath("default.bank");
    const std::string bank = tempPath("first.bank");
    const std::string preset = tempPath("first.preset");
    ASSERT_EQ(runHost(base + " --save-bank " + shellQuoted(bankDefault)).nExitCode, 0);
    ASSERT_EQ(
        runHost(base + " --param 1=0.8 --param 11=0.3 --save-bank " + bank + " --save-preset " + shellQuoted(preset))
            .nExitCode,
        0);
    // Must come before the comparisons: an empty result could also mean that the file was never
    // written.
    ASSERT_FALSE(fileBytes(bank).empty());
    EXPECT_NE(fileBytes(bank), fileBytes(bankDefault)) << "the parameters must reach the chunk";

    const std::string bankAgain = tempPath("again.bank");
    const std::string presetAgain = tempPath("again.preset");
    // No --param is given in the reloading runs, so values that differ from the defaults can only
    // come from the loaded file.
    ASSERT_EQ(runHost(base + " --load-bank " + shellQuoted(bank) + " --save-bank " + shellQuoted(bankAgain)).nExitCode,
              0);
    ASSERT_EQ(runHost(base + " --load-preset " + shellQuoted(preset) + " --save-preset " + shellQuoted(presetAgain))
                  .nExitCode,
              0);
    // Comparing bytes works only while the effect writes the same chunk for the same state; a time
    // stamp or counter in the chunk would break it.
    EXPECT_EQ(fileBytes(bankAgain), fileBytes(bank));
    EXPECT_EQ(fileBytes(presetAgain), fileBytes(preset));
}

TEST(HostBench, TimesTwoModulesSideBySide)
{
    if (!fs::exists(LSP_PLUGIN) || !fs::exists(DPF_PLUGIN))
        GTEST_SKIP() << "needs both Debian modules";
    const HostRun run =
        runHost("bench " + shellQuoted(LSP_PLUGIN) + " " + shellQuoted(DPF_PLUGIN) + " --seconds 0.5 --block 256");
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    // Only whole blocks count: 0.5 s at 44100 Hz is 22050 frames, and 22050 / 256 = 86.1 gives 86
    // blocks. Neither the rate nor the channel count is passed, so the line also pins their
    // defaults.
    EXPECT_NE(run.output.find("86 blocks of 256 frames, 2 channels at 44100 Hz"), std::string::npos) << run.output;
    // Timings change from run to run, so only the shape of the line is matched, never a value.
    // There must be one such line per module.
    const std::regex line(
        ": [0-9.]+ ms CPU per second of audio \\([0-9.]+ % of real time; [0-9.]+ ms wall\\), worst block [0-9.]+ us");
    EXPECT_EQ(std::distance(std::sregex_iterator(run.output.begin(), run.output.end(), line), std::sregex_iterator()),
              2)
        << run.output;
}

TEST(HostBench, ComparesWithAOneChannelPeerRunPerChannel)
{
    if (!fs::exists(LSP_PLUGIN) || !fs::exists(LSP_MONO_PLUGIN))
        GTEST_SKIP() << "needs both Debian modules";
    const HostRun run = runHost(std::string("bench ") + LSP_PLUGIN + " --peer " + LSP_MONO_PLUGIN +
                                " --peer-param 10=0.15 --seconds 0.2 --block 128 --runs 3");
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_NE(run.output.find("3 runs, interleaved"), std::string::npos) << run.output;
    // The one-channel peer is run twice over to cover the two channels of the first module, which
    // is why the results are also given per channel.
    EXPECT_NE(run.output.find(std::string(LSP_MONO_PLUGIN) + " (2 x 1 channels): "), std::string::npos) << run.output;
    // The range [1-3] follows from --runs 3 above; a larger number of runs needs a wider pattern,
    // or the test fails whenever the worst block falls in a later run.
    const std::regex worst("worst block [0-9.]+ us \\([0-9.]+ % of its [0-9.]+ us, block [0-9]+ of run [1-3]\\); per "
                           "channel min [0-9.]+ ms, median [0-9.]+ ms; worst block over the runs' minima [0-9.]+ us "
                           "\\([0-9.]+ %, block [0-9]+\\)");
    EXPECT_EQ(std::distance(std::sregex_iterator(run.output.begin(), run.output.end(), worst), std::sregex_iterator()),
              2)
        << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("per channel, .* / .*: min [0-9.]+, median [0-9.]+")))
        << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("memory: one instance of .* opened and resumed at 2 channels "
                                                         "adds [0-9.]+ MB to the resident set")))
        << run.output;
}

// An input file fixes rate and channels; options that disagree are refused before any processing.
TEST(HostProcess, RateAndChannelsMustAgreeWithTheInputFile)
{
    AudioData input;
    input.nSampleRate = 32000;
    input.channels.assign(2, std::vector<float>(100, 0.0f));
    const std::string in = tempPath("shape_in.wav");
    const std::string out = tempPath("shape_out.wav");
    std::string error;
    ASSERT_TRUE(CAudioFile::write(in, input, error)) << error;
    // The last case repeats the file's own 32000 Hz and 2 channels: an option is refused for
    // disagreeing with the file, not for being given. That run must then process all 100 frames.
    const struct
    {
        const char* pOption;
        int nExitCode;
        const char* pMessagePart;
    } cases[] = {
        {"--rate 8000", 2, "is at 32000 Hz; --rate must match it"},
        {"--channels 1", 2, "has 2 channels; --channels must match it"},
        {"--rate 32000 --channels 2", 0, "processed 100 frames of 2 channels at 32000 Hz"},
    };
    for (const auto& c : cases)
    {
        const HostRun run = runHost("process " + shellQuoted(FIXTURE_PLUGIN) + " --in " + shellQuoted(in) + " " +
                                    c.pOption + " --out " + shellQuoted(out));
        EXPECT_EQ(run.nExitCode, c.nExitCode) << c.pOption << "\n" << run.output;
        EXPECT_NE(run.output.find(c.pMessagePart), std::string::npos) << c.pOption << "\n" << run.output;
    }
}

// Such a library does load, so the message must differ from the "cannot load" that a file which is
// no library gets in the error cases below.
TEST(HostLoading, ALibraryWithoutEntryPointIsNamedAsSuch)
{
    const std::string library = PLAIN_LIBRARY;
    if (library.empty() || !fs::exists(library))
        GTEST_SKIP() << "no plain shared library found";
    const HostRun run = runHost("info " + shellQuoted(library));
    EXPECT_EQ(run.nExitCode, 2) << run.output;
    EXPECT_NE(run.output.find("has no VST entry point"), std::string::npos) << run.output;
}

// One command line that must fail. The arguments are a std::string because most are put together
// at run time from the quoted module path.
struct ErrorCase
{
    // Used as the end of the test's name, so letters and digits only.
    const char* pName;
    std::string args;
    const char* pMessagePart;
};

void PrintTo(const ErrorCase& error, std::ostream* pOut)
{
    *pOut << error.args;
}

class HostErrors : public ::testing::TestWithParam<ErrorCase>
{
};

// The skip covers every case, including those that do not use the module. The output holds stdout
// and stderr together, so the message is found on either stream.
TEST_P(HostErrors, ExitWithTwoAndSayWhy)
{
    if (!fs::exists(DPF_PLUGIN))
        GTEST_SKIP() << DPF_PLUGIN << " is not installed";
    const HostRun run = runHost(GetParam().args);
    EXPECT_EQ(run.nExitCode, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().pMessagePart), std::string::npos) << run.output;
}

// These three are built before main, in the order written, and the third needs the first two. The
// call to tempPath already makes the test directory at that point, which works because
// testDirectory creates it on first use.
const std::string kDpfProcess = "process " + shellQuoted(DPF_PLUGIN);
const std::string kUnused = shellQuoted(tempPath("unused.wav"));  // never written: the run stops first
const std::string kDpfDemo = kDpfProcess + " --demo hum --seconds 0.1 --out " + kUnused;

// Indices start at 0, so --param 6 and --program 1 are each one past the end. /bin/sh serves as a
// file that exists: the refusals must come from its not being a module, or from the effect having
// no chunk, not from a missing file. The last case shows that an unreadable input is reported as
// such even when a rate is given to compare with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostErrors,
    ::testing::Values(
        ErrorCase{"MissingModule", "info /nonexistent/effect.so", "cannot load /nonexistent/effect.so"},
        ErrorCase{"NotAModule", "info /bin/sh", "cannot load /bin/sh"}, ErrorCase{"NoSubcommand", "", "usage:"},
        ErrorCase{"ParameterOutsideTheEffect", kDpfDemo + " --param 6=0.5", "the effect has 6 parameters"},
        ErrorCase{"ProgramOutsideTheBank", kDpfDemo + " --program 1", "the effect has 1 programs"},
        ErrorCase{"ChunkForAnEffectWithout", kDpfDemo + " --load-bank /bin/sh", "keeps its state in no chunk"},
        ErrorCase{"MissingChunkFile", kDpfDemo + " --load-preset /nonexistent/p.bin", "cannot open /nonexistent/p.bin"},
        ErrorCase{"MissingInput", kDpfProcess + " --in /nonexistent/in.wav --out " + kUnused,
                  "cannot read /nonexistent/in.wav"},
        ErrorCase{"UnwritableOutput", kDpfProcess + " --demo hum --seconds 0.1 --out /nonexistent/o.wav",
                  "cannot write /nonexistent/o.wav"},
        ErrorCase{"MissingInputWithARate", kDpfProcess + " --in /nonexistent/in.wav --rate 8000 --out " + kUnused,
                  "cannot read"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.pName); });
}  // namespace
