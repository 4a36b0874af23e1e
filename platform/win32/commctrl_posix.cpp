// Stand-in of the common controls' module: always present, reporting version 5.82, the version
// a program without a common-controls manifest gets.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/win32_api.h"

namespace
{

HRESULT standInDllGetVersion(DLLVERSIONINFO* info)
{
    if (info == nullptr || info->cbSize < sizeof(DLLVERSIONINFO))
        return E_INVALIDARG;
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 82;
    info->dwBuildNumber = 0;
    info->dwPlatformID = 2;  // DLLVER_PLATFORM_NT
    return S_OK;
}

// The address of this object stands for the common-controls module.
const char kCommonControlsModule = 0;

HMODULE commonControlsHandle()
{
    return reinterpret_cast<HMODULE>(const_cast<char*>(&kCommonControlsModule));
}

}  // namespace

void InitCommonControls() {}

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return lower == "comctl32.dll" || lower == "comctl32" ? commonControlsHandle() : nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (module != commonControlsHandle() || name == nullptr || std::strcmp(name, "DllGetVersion") != 0)
        return nullptr;
    // Through void (*)(), the generic function pointer type.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&standInDllGetVersion));
}
