/*
 * Feeds command lines, written as plain strings and cut into words, to CCommandLine::parse and
 * checks what comes back. Refused lines run through one parameterised test, which wants a false
 * result and a telling part of the error text. Accepted lines run through two plain tests, which
 * compare the filled HostOptions field by field and print the error text if parsing fails. Each
 * test makes its own options and error string, so no state passes from one test to another.
 */
#include "tools/vsthost/CCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Words are cut at white space and quotes have no meaning, so a test line cannot hold an argument
// with a space in it. An empty line gives an empty vector, which is how the "no subcommand" case
// is made.
std::vector<std::string> split(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

struct RejectCase
{
    // The whole line without the program's name; the subcommand is its first word.
    const char* pLine;
    // Looked up as a substring, so the rest of the message may be reworded without touching the
    // case.
    const char* pMessagePart;
};

class CommandLineRejects : public ::testing::TestWithParam<RejectCase>
{
};

TEST_P(CommandLineRejects, WithAMessageNamingTheFault)
{
    HostOptions options;
    std::string error;
    EXPECT_FALSE(CCommandLine::parse(split(GetParam().pLine), options, error));
    EXPECT_NE(error.find(GetParam().pMessagePart), std::string::npos) << error;
}

// Several cases sit right at a limit: block 65537, and seed 4294967296, which is one more than the
// 4294967295 accepted further down. Others break the form of a value: "44.1k" has a tail after its
// number, "50,,100" an empty item, and the bare --rate at the end of a line has nothing after it.
// A new option or limit needs its line here.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRejects,
    ::testing::Values(RejectCase{"", "no subcommand"}, RejectCase{"play p.so", "unknown subcommand"},
                      RejectCase{"info", "one plug-in"}, RejectCase{"info a.so b.so", "one plug-in"},
                      RejectCase{"bench a.so b.so c.so", "one or two"},
                      RejectCase{"bench a.so --peer-param 1=0.5", "--peer-param needs --peer"},
                      RejectCase{"bench a.so --runs 0", "--runs"},
                      RejectCase{"process a.so --demo hum --out x.wav --editor", "takes no --editor"},
                      RejectCase{"bench a.so --peer b.so --peer-param 1=2", "--peer-param"},
                      RejectCase{"info p.so --out x.wav", "info takes no --out"},
                      RejectCase{"validate p.so --rate 48000", "validate takes no --rate"},
                      RejectCase{"process p.so --demo sweep", "--out"},
                      RejectCase{"process p.so --out o.wav", "exactly one of --in"},
                      RejectCase{"process p.so --in i.wav --demo hum --out o.wav", "exactly one of --in"},
                      RejectCase{"process p.so --in i.wav --seconds 2 --out o.wav", "--seconds"},
                      RejectCase{"process p.so --demo hum --out o.wav --rate", "--rate needs a value"},
                      RejectCase{"process p.so --demo hum --out o.wav --rate 999", "--rate"},
                      RejectCase{"process p.so --demo hum --out o.wav --rate 44.1k", "--rate"},
                      RejectCase{"process p.so --demo hum --out o.wav --block 0", "--block"},
                      RejectCase{"process p.so --demo hum --out o.wav --block 65537", "--block"},
                      RejectCase{"process p.so --demo hum --out o.wav --channels 65", "--channels"},
                      RejectCase{"process p.so --demo hum --out o.wav --seconds 0", "--seconds"},
                      RejectCase{"process p.so --demo hum --out o.wav --seconds nan", "--seconds"},
                      RejectCase{"process p.so --demo hum --out o.wav --param 3", "--param"},
                      RejectCase{"process p.so --demo hum --out o.wav --param 3=1.5", "--param"},
                      RejectCase{"process p.so --demo hum --out o.wav --param -1=0.5", "--param"},
                      RejectCase{"process p.so --demo hum --out o.wav --program x", "--program"},
                      RejectCase{"validate p.so --seed 4294967296", "--seed"},
                      RejectCase{"process p.so --demo hum --out o.wav --levels-at 50,,100", "--levels-at"},
                      RejectCase{"process p.so --demo hum --out o.wav --levels-at 0", "--levels-at"},
                      RejectCase{"validate p.so --verbose", "unknown option --verbose"}));

TEST(CommandLine, ProcessTakesEveryOptionInAnyOrder)
{
    HostOptions options;
    std::string error;
    // The plug-in stands between two options, which shows that its place is free. --param is given
    // twice and must add up to two entries in the order given.
    ASSERT_TRUE(CCommandLine::parse(split("process --demo sine:440 p.so --out o.wav --rate 48000 --block 17 "
                                          "--channels 6 --seconds 1.5 --param 0=0.25 --param 6=1 --save-bank b.bin "
                                          "--load-bank lb.bin --save-preset p.bin --load-preset lp.bin --program 3 "
                                          "--levels-at 50,100.5"),
                                    options, error))
        << error;
    EXPECT_EQ(options.command, "process");
    EXPECT_EQ(options.plugins, std::vector<std::string>{"p.so"});
    EXPECT_EQ(options.demo, "sine:440");
    EXPECT_EQ(options.outPath, "o.wav");
    EXPECT_EQ(options.nSampleRate, 48000);
    EXPECT_TRUE(options.bRateGiven);
    EXPECT_EQ(options.nBlockSize, 17);
    EXPECT_EQ(options.nChannels, 6);
    EXPECT_TRUE(options.bChannelsGiven);
    EXPECT_DOUBLE_EQ(options.dSeconds, 1.5);
    // An assertion that stops the test, because the lines below index the first two entries.
    ASSERT_EQ(options.parameters.size(), 2u);
    EXPECT_EQ(options.parameters[0], (std::pair<int, float>{0, 0.25f}));
    EXPECT_EQ(options.parameters[1], (std::pair<int, float>{6, 1.0f}));
    EXPECT_EQ(options.saveBank, "b.bin");
    EXPECT_EQ(options.loadBank, "lb.bin");
    EXPECT_EQ(options.savePreset, "p.bin");
    EXPECT_EQ(options.loadPreset, "lp.bin");
    EXPECT_EQ(options.nProgram, 3);
    EXPECT_EQ(options.levelsAt, (std::vector<double>{50.0, 100.5}));
}

TEST(CommandLine, DefaultsAndTwoPluginBench)
{
    // The same options object goes through all three parses below, so the later checks also depend
    // on how parse treats fields filled by an earlier line.
    HostOptions options;
    std::string error;
    ASSERT_TRUE(CCommandLine::parse(split("bench a.so b.so"), options, error)) << error;
    EXPECT_EQ(options.plugins.size(), 2u);
    EXPECT_EQ(options.nSampleRate, 44100);
    EXPECT_EQ(options.nBlockSize, 512);
    EXPECT_EQ(options.nChannels, 2);
    EXPECT_FALSE(options.bRateGiven);
    EXPECT_EQ(options.nRuns, 1);
    EXPECT_FALSE(options.bEditorOpen);
    ASSERT_TRUE(CCommandLine::parse(split("bench a.so --param 6=1 --editor --peer m.so --peer-param 10=0.15 --runs 5"),
                                    options, error))
        << error;
    EXPECT_TRUE(options.bEditorOpen);
    EXPECT_EQ(options.peer, "m.so");
    // --param and --peer-param fill separate lists: 6=1 must not show up among the peer's values,
    // nor 10=0.15 here.
    EXPECT_EQ(options.parameters, (std::vector<std::pair<int, float>>{{6, 1.0f}}));
    EXPECT_EQ(options.peerParameters, (std::vector<std::pair<int, float>>{{10, 0.15f}}));
    EXPECT_EQ(options.nRuns, 5);
    ASSERT_TRUE(CCommandLine::parse(split("validate a.so --seed 4294967295"), options, error)) << error;
    // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value; a signed conversion on the way
    // would not hold it.
    EXPECT_EQ(options.nSeed, 4294967295u);
    // No line in this test gives --program, so -1 stands for none chosen; program 0 stays a real
    // choice.
    EXPECT_EQ(options.nProgram, -1);
}
}  // namespace
