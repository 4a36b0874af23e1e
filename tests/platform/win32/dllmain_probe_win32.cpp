// A module with DllMain and a resource of its own, loaded by dllmain_check_win32.cpp.
#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

extern "C" __declspec(dllexport) HINSTANCE probeModuleInstance()
{
    return platform::moduleInstance();
}

// Size of the module's BINARY 2001 as the description loader finds it, or -1.
extern "C" __declspec(dllexport) int probeDescriptionSize()
{
    const HMODULE module = platform::moduleInstance();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(2001), WIDE_TEXT("BINARY"));
    return resource != nullptr ? static_cast<int>(SizeofResource(module, resource)) : -1;
}
