#include "tests/tools/HostRunner.h"

#include "tests/tools/TestFiles.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace
{
// Debian's LSP modules load their own core library and unload it before the leak check at exit,
// so what it leaks can no longer be traced to it by path: their runs are not checked for leaks.
constexpr const char* kUntraceableModules = "/usr/lib/vst/lsp-plugins/";

HostRun runCommand(std::string command)
{
    if (command.find(kUntraceableModules) != std::string::npos)
        command = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " + command;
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
}  // namespace

HostRun runHost(const std::string& args)
{
    return runCommand(shellQuoted(VSTHOST_PATH) + " " + args);
}  // namespace

HostRun runHostWithEnvironment(const std::string& variable, const std::string& value, const std::string& args)
{
    return runCommand(variable + "=" + shellQuoted(value) + " " + shellQuoted(VSTHOST_PATH) + " " + args);
}
