#pragma once
// The host's command line.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Everything a subcommand needs, as given on the command line (defaults where not given).
// A pointer event of the editor command, in editor coordinates.
struct PointerEvent
{
    bool bClick = false;  // a left click (down and up), else a move
    int nX = 0;
    int nY = 0;
};

struct HostOptions
{
    std::string command;               // info, process, validate, bench or editor
    std::vector<std::string> plugins;  // one, or two for bench
    std::string inPath;                // --in
    std::string demo;                  // --demo
    std::string outPath;               // --out
    int nSampleRate = 44100;           // --rate
    int nBlockSize = 512;              // --block
    int nChannels = 2;                 // --channels
    double dSeconds = 0.0;             // --seconds; 0 = the command's default
    bool bRateGiven = false;
    bool bChannelsGiven = false;
    std::vector<std::pair<int, float>> parameters;  // --param i=v, normalised values
    std::string saveBank, loadBank, savePreset, loadPreset;
    int nProgram = -1;                                  // --program; -1 = leave the plug-in's choice
    uint32_t nSeed = 1;                                 // --seed
    std::string peer;                                   // --peer: a one-channel module, one instance per channel
    std::vector<std::pair<int, float>> peerParameters;  // --peer-param i=v
    int nRuns = 1;                                      // --runs: bench repetitions
    bool bEditorOpen = false;                           // --editor: bench with the first effect's editor open
    std::vector<double> levelsAt;                       // --levels-at F1,F2,...: frequencies in Hz to report
    std::vector<PointerEvent> pointer;                  // --move x,y and --click x,y in the order given
    bool bX11 = false;                                  // --x11: the editor's parent is an X11 window
};

// Parses and checks the arguments after the program name. Pure; any thread.
class CCommandLine
{
public:
    // False with a message in error for an unknown subcommand or option, a missing or bad
    // value, an option the subcommand does not take, or a missing required argument.
    static bool parse(const std::vector<std::string>& args, HostOptions& options, std::string& error);

    static const char* usage() noexcept;

    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxBenchRuns = 1000;
    static constexpr int kMaxSampleRate = 768000;
    static constexpr int kMaxBlockSize = 65536;
    static constexpr int kMaxChannels = 64;
    static constexpr double kMaxSeconds = 3600.0;
};
