/*
 * Turns the arguments after the program name into a HostOptions, or into one message at the first
 * problem found. Two tables drive it: kCommands gives a subcommand its bit and plug-in count, and
 * kOptions says which subcommands take an option and whether a value follows. parse walks the
 * arguments once, checks options against the tables and hands their text to applyOption, which
 * converts numbers through the small parse helpers. Rules that span several options, such as a
 * required output, are tested after the walk, so they do not depend on the order of the arguments.
 */
#include "tools/vsthost/CCommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Separate powers of two, so that one mask can name several subcommands: kProcess | kBench is 2 |
// 8 = 10, and masking that with kEditor (16) gives 0.
enum CommandBit : unsigned
{
    kInfo = 1,
    kProcess = 2,
    kValidate = 4,
    kBench = 8,
    kEditor = 16
};

struct CommandDesc
{
    const char* pName;
    unsigned bit;
    int nMinPlugins;
    int nMaxPlugins;
};

constexpr CommandDesc kCommands[] = {
    {"info", kInfo, 1, 1},   {"process", kProcess, 1, 1}, {"validate", kValidate, 1, 1},
    {"bench", kBench, 1, 2}, {"editor", kEditor, 1, 1},
};

struct OptionDesc
{
    const char* pName;
    unsigned commands;
    bool bFlag = false;  // takes no value
};

// A new option needs a row here and a branch in applyOption. Without the row parse rejects it as
// unknown; without the branch it is accepted and has no effect.
constexpr OptionDesc kOptions[] = {
    {"--in", kProcess | kEditor},
    {"--demo", kProcess | kEditor},
    {"--out", kProcess | kEditor},
    {"--rate", kProcess | kBench | kEditor},
    {"--block", kProcess | kBench},
    {"--channels", kProcess | kBench},
    {"--seconds", kProcess | kBench | kEditor},
    {"--param", kProcess | kBench | kEditor},
    {"--save-bank", kProcess},
    {"--load-bank", kProcess},
    {"--save-preset", kProcess},
    {"--load-preset", kProcess},
    {"--program", kProcess},
    {"--seed", kValidate},
    {"--levels-at", kProcess},
    {"--peer", kBench},
    {"--peer-param", kBench},
    {"--runs", kBench},
    {"--editor", kBench, true},
    {"--move", kEditor},
    {"--click", kEditor},
    {"--x11", kEditor, true},
};

// Accepts a whole decimal number from minimum to maximum, both included, and leaves value
// untouched on failure.
bool parseInteger(const std::string& text, long long minimum, long long maximum, long long& value)
{
    // strtoll would return 0 for an empty text with pEnd at the terminator, which would pass
    // wherever 0 is in range.
    if (text.empty())
        return false;
    char* pEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number fail.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &pEnd, 10);
    if (*pEnd != '\0' || errno != 0 || parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

bool parseReal(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &pEnd);
    // strtod also reads inf and nan, hence the isfinite test; callers can then compare ranges
    // without thinking of either.
    if (*pEnd != '\0' || errno != 0 || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool parseParameter(const std::string& value, std::pair<int, float>& parameter)
{
    long long number = 0;
    double real = 0.0;
    // Splits at the first equals sign: 3=0.5 gives {3, 0.5f}. An empty half fails, and so does
    // 1=2=3, because 2=3 is not wholly a number. The index is only held to 1048576 here, not to
    // the number of parameters the plug-in has.
    const size_t equals = value.find('=');
    if (equals == std::string::npos || !parseInteger(value.substr(0, equals), 0, 1 << 20, number) ||
        !parseReal(value.substr(equals + 1), real) || real < 0.0 || real > 1.0)
        return false;
    parameter = {static_cast<int>(number), static_cast<float>(real)};
    return true;
}

// Expects a name that parse has found in kOptions, since an unknown one would fall through to
// success. A repeated option replaces its earlier value, except --param, --peer-param, --move and
// --click, which append. The limits quoted in the messages are typed by hand and have to follow
// the constants of CCommandLine.
bool applyOption(const std::string& name, const std::string& value, HostOptions& options, std::string& error)
{
    long long number = 0;
    double real = 0.0;
    const auto bad = [&](const char* what) {
        error = "bad value '" + value + "' for " + name + " (" + what + ")";
        return false;
    };
    if (name == "--in")
        options.inPath = value;
    else if (name == "--demo")
        options.demo = value;
    else if (name == "--out")
        options.outPath = value;
    else if (name == "--rate")
    {
        if (!parseInteger(value, CCommandLine::kMinSampleRate, CCommandLine::kMaxSampleRate, number))
            return bad("a sample rate in Hz from 1000 to 768000");
        options.nSampleRate = static_cast<int>(number);
        // Tells an explicit 44100 from the default of the same value.
        options.bRateGiven = true;
    }
    else if (name == "--block")
    {
        if (!parseInteger(value, 1, CCommandLine::kMaxBlockSize, number))
            return bad("frames from 1 to 65536");
        options.nBlockSize = static_cast<int>(number);
    }
    else if (name == "--channels")
    {
        if (!parseInteger(value, 1, CCommandLine::kMaxChannels, number))
            return bad("from 1 to 64");
        options.nChannels = static_cast<int>(number);
        options.bChannelsGiven = true;
    }
    else if (name == "--seconds")
    {
        // Zero is refused because dSeconds = 0 stands for not given, which checkProcess relies on.
        if (!parseReal(value, real) || !(real > 0.0) || real > CCommandLine::kMaxSeconds)
            return bad("above 0, at most 3600");
        options.dSeconds = real;
    }
    else if (name == "--param" || name == "--peer-param")
    {
        std::pair<int, float> parameter;
        if (!parseParameter(value, parameter))
            return bad("INDEX=VALUE with a normalised value from 0 to 1");
        (name == "--param" ? options.parameters : options.peerParameters).push_back(parameter);
    }
    else if (name == "--peer")
        options.peer = value;
    else if (name == "--editor")
        options.bEditorOpen = true;
    else if (name == "--x11")
        options.bX11 = true;
    else if (name == "--runs")
    {
        if (!parseInteger(value, 1, CCommandLine::kMaxBenchRuns, number))
            return bad("from 1 to 1000");
        options.nRuns = static_cast<int>(number);
    }
    else if (name == "--save-bank")
        options.saveBank = value;
    else if (name == "--load-bank")
        options.loadBank = value;
    else if (name == "--save-preset")
        options.savePreset = value;
    else if (name == "--load-preset")
        options.loadPreset = value;
    else if (name == "--program")
    {
        if (!parseInteger(value, 0, 1 << 20, number))
            return bad("a program number from 0");
        options.nProgram = static_cast<int>(number);
    }
    else if (name == "--move" || name == "--click")
    {
        // 10,20 gives x 10 and y 20, each at most 32768. A second comma stays in the y part and
        // makes it fail.
        const size_t comma = value.find(',');
        long long y = 0;
        if (comma == std::string::npos || !parseInteger(value.substr(0, comma), 0, 1 << 15, number) ||
            !parseInteger(value.substr(comma + 1), 0, 1 << 15, y))
            return bad("X,Y in editor pixels from 0");
        options.pointer.push_back({name == "--click", static_cast<int>(number), static_cast<int>(y)});
    }
    else if (name == "--levels-at")
    {
        options.levelsAt.clear();
        // For 100,1000 (size 8) the first pass reads 100 and moves start to 4; the second finds no
        // comma, reads up to 8 and moves start to 9, which ends the loop. The <= matters for a
        // trailing comma: 100, gets one more pass over an empty piece, which parseReal refuses.
        for (std::size_t start = 0; start <= value.size();)
        {
            const std::size_t comma = std::min(value.find(',', start), value.size());
            if (!parseReal(value.substr(start, comma - start), real) || !(real > 0.0))
                return bad("frequencies in Hz above 0, separated by commas");
            options.levelsAt.push_back(real);
            start = comma + 1;
        }
    }
    else if (name == "--seed")
    {
        if (!parseInteger(value, 0, 0xFFFFFFFFll, number))
            return bad("an unsigned 32-bit number");
        options.nSeed = static_cast<uint32_t>(number);
    }
    return true;
}

// The result is read from error, so error has to be empty on entry; parse does not clear it.
bool checkEditor(const HostOptions& options, std::string& error)
{
    if (options.outPath.empty())
        error = "editor needs --out FILE.png";
    else if (!options.inPath.empty() && !options.demo.empty())
        error = "editor takes at most one of --in FILE and --demo SIGNAL";
    return error.empty();
}

// The two empty() results are equal when both sources or neither are given, so one comparison
// covers both mistakes. Like checkEditor, it needs error empty on entry.
bool checkProcess(const HostOptions& options, std::string& error)
{
    if (options.outPath.empty())
        error = "process needs --out FILE";
    else if (options.inPath.empty() == options.demo.empty())
        error = "process needs exactly one of --in FILE and --demo SIGNAL";
    else if (!options.inPath.empty() && options.dSeconds > 0.0)
        error = "--seconds applies to --demo only; --in processes the whole file";
    return error.empty();
}
}  // namespace

bool CCommandLine::parse(const std::vector<std::string>& args, HostOptions& options, std::string& error)
{
    // Nothing carries over from an earlier call. After a failure the options hold whatever was
    // read up to that point.
    options = HostOptions{};
    if (args.empty())
    {
        error = "no subcommand given";
        return false;
    }
    const CommandDesc* pCommand = nullptr;
    for (const CommandDesc& desc : kCommands)
        if (args[0] == desc.pName)
            pCommand = &desc;
    if (!pCommand)
    {
        error = "unknown subcommand '" + args[0] + "'";
        return false;
    }
    options.command = args[0];
    for (size_t i = 1; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Only a leading double dash marks an option; other arguments, even with a single dash,
        // count as plug-in paths.
        if (arg.rfind("--", 0) != 0)
        {
            options.plugins.push_back(arg);
            continue;
        }
        const OptionDesc* pOption = nullptr;
        for (const OptionDesc& desc : kOptions)
            if (arg == desc.pName)
                pOption = &desc;
        if (!pOption)
        {
            error = "unknown option " + arg;
            return false;
        }
        if (!(pOption->commands & pCommand->bit))
        {
            error = options.command + " takes no " + arg;
            return false;
        }
        if (pOption->bFlag)
        {
            // The result can be ignored because the flag branches have no failing path.
            applyOption(arg, std::string(), options, error);
            continue;
        }
        if (i + 1 >= args.size())
        {
            error = arg + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so --out --demo stores
        // --demo as the output path.
        if (!applyOption(arg, args[++i], options, error))
            return false;
    }
    const int nPlugins = static_cast<int>(options.plugins.size());
    if (nPlugins < pCommand->nMinPlugins || nPlugins > pCommand->nMaxPlugins)
    {
        error = options.command +
                (pCommand->nMaxPlugins == 1 ? " takes one plug-in file" : " takes one or two plug-in files");
        return false;
    }
    // Returning before the peer test skips nothing, since kOptions gives --peer-param to bench
    // alone.
    if (pCommand->bit == kProcess)
        return checkProcess(options, error);
    if (!options.peerParameters.empty() && options.peer.empty())
    {
        error = "--peer-param needs --peer MONO_PLUGIN";
        return false;
    }
    if (pCommand->bit == kEditor)
        return checkEditor(options, error);
    return true;
}

// Plain text that is not built from the tables, so a change to kCommands or kOptions has to be
// repeated here.
const char* CCommandLine::usage() noexcept
{
    return "usage:\n"
           "  vsthost info PLUGIN\n"
           "  vsthost process PLUGIN (--in FILE | --demo sweep|hum|noise|sine:FREQ) --out FILE.wav\n"
           "          [--rate R] [--block N] [--channels C] [--seconds S] [--param I=V ...]\n"
           "          [--load-bank F] [--program K] [--load-preset F] [--save-bank F] [--save-preset F]\n"
           "          [--levels-at F1,F2,...]\n"
           "  vsthost validate PLUGIN [--seed N]\n"
           "  vsthost bench PLUGIN [PLUGIN2] [--channels C] [--rate R] [--block N] [--seconds S]\n"
           "          [--runs K] [--param I=V ...] [--peer MONO_PLUGIN [--peer-param I=V ...]] [--editor]\n"
           "  vsthost editor PLUGIN [--demo SIGNAL | --in FILE] [--rate R] [--seconds S] [--param I=V ...]\n"
           "          [--move X,Y ...] [--click X,Y ...] [--x11] --out SHOT.png\n";
}
