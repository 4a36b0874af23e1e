#include "tests/tools/HostRunner.h"

#include <sys/wait.h>

#include <cstdio>

namespace
{
HostRun runCommand(const std::string& command)
{
    HostRun run;
    FILE* pPipe = popen((command + " 2>&1").c_str(), "r");
    if (!pPipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pPipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pPipe);
    run.nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
}

HostRun runHost(const std::string& args)
{
    return runCommand(std::string(VSTHOST_PATH) + " " + args);
}

HostRun runHostWithEnvironment(const std::string& variable, const std::string& value, const std::string& args)
{
    return runCommand(variable + "='" + value + "' " + VSTHOST_PATH + " " + args);
}
