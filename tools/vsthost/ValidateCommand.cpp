// vsthost validate: the whole battery on one module.
#include "tools/vsthost/Commands.h"
#include "tools/vsthost/ValidateChecks.h"

// Loads one module and passes it, with its path and seed, through four groups of checks that share
// a single report; one failed check is enough to make the exit code kExitFailed.
int runValidate(const HostOptions& options)
{
    CPluginLoader loader;
    std::string error;
    if (!loader.load(options.plugins[0], error))
        return reportError(error);
    std::printf("validating %s (seed %u)\n", options.plugins[0].c_str(), options.nSeed);
    // Flushed before the checks start, so the module and seed are on screen even if an effect
    // brings the process down.
    std::fflush(stdout);
    ValidateSetup setup;
    setup.pLoader = &loader;
    setup.path = options.plugins[0];
    setup.nSeed = options.nSeed;
    CCheckReport report;
    runLifecycleChecks(setup, report);
    runProcessChecks(setup, report);
    runStateChecks(setup, report);
    runThreadChecks(setup, report);
    report.printSummary();
    return report.numFailed() == 0 ? kExitSuccess : kExitFailed;
}
