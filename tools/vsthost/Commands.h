#pragma once
// The host's subcommands. Each prints to stdout, reports errors on stderr and answers the
// process exit code: 0 success, 1 a failed check or processing fault, 2 an error.

#include "tools/vsthost/CCommandLine.h"

#include <cstdio>
#include <string>

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitError = 2;

int runInfo(const HostOptions& options);
int runProcess(const HostOptions& options);
int runValidate(const HostOptions& options);
int runBench(const HostOptions& options);
int runEditor(const HostOptions& options);

class CPluginInstance;
// The parameter table as info prints it: "parameters: N", then index, name, label, display
// text and value of each.
void printParameters(CPluginInstance& instance);

// Prints "vsthost: message" on stderr and answers kExitError.
inline int reportError(const std::string& message)
{
    std::fprintf(stderr, "vsthost: %s\n", message.c_str());
    return kExitError;
}
