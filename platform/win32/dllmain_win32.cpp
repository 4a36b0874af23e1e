// The module's entry point: keeps the instance handle for the resource loaders and the toolkit.
#include "platform/win32/module_handle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH)
        platform::setModuleInstance(instance);
    return TRUE;
}
