// A module with its own description resource (and, on Windows, DllMain), loaded by the module
// check. PROBE_EXPORT comes from the build.
#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

extern "C" PROBE_EXPORT HINSTANCE probeModuleInstance()
{
    return platform::moduleInstance();
}

// Size of the module's BINARY 2001 as the description loader finds it, or -1.
extern "C" PROBE_EXPORT int probeDescriptionSize()
{
    const HMODULE module = platform::moduleInstance();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(2001), WIDE_TEXT("BINARY"));
    return resource != nullptr ? static_cast<int>(SizeofResource(module, resource)) : -1;
}
