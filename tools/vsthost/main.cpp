// vsthost: loads a VST 2.x effect and shows, runs, checks or times it.
#include "tools/vsthost/Commands.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// Parses the arguments into a HostOptions and passes it to one run function, whose result becomes
// the exit status. Help and parse failures return before any command runs, and an exception is
// printed to stderr and falls through to kExitError.
int main(int argc, char** argv)
{
    try
    {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.empty() || args[0] == "--help" || args[0] == "-h")
        {
            // With no arguments usage is an error report on stderr; when asked for, it is normal
            // output on stdout.
            std::fputs(CCommandLine::usage(), args.empty() ? stderr : stdout);
            return args.empty() ? kExitError : kExitSuccess;
        }
        HostOptions options;
        std::string error;
        if (!CCommandLine::parse(args, options, error))
        {
            std::fprintf(stderr, "vsthost: %s\n%s", error.c_str(), CCommandLine::usage());
            return kExitError;
        }
        if (options.command == "info")
            return runInfo(options);
        if (options.command == "process")
            return runProcess(options);
        if (options.command == "validate")
            return runValidate(options);
        if (options.command == "editor")
            return runEditor(options);
        // Any command not matched above ends up here.
        return runBench(options);
    }
    catch (const std::exception& exception)
    {
        std::fprintf(stderr, "vsthost: %s\n", exception.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "vsthost: unexpected error\n");
    }
    return kExitError;
}
