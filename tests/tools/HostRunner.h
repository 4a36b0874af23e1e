#pragma once
// Runs the built host as a user would, for the tests.

#include <string>

struct HostRun
{
    int nExitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the host with args through the shell and waits for it; paths in args are quoted by the
// caller (shellQuoted).
HostRun runHost(const std::string& args);
// The same with one environment variable set for the host.
HostRun runHostWithEnvironment(const std::string& variable, const std::string& value, const std::string& args);
