// A plug-in-shaped DLL linked against the compiler's run-time DLLs, which the DLL check must
// refuse. Built by a plain compiler call, without the project's static link flags.
#include <string>

extern "C" __declspec(dllexport) void* VSTPluginMain(void*)
{
    static std::string name = "probe";
    return &name;
}

extern "C" __declspec(dllexport) void* MAIN(void* host)
{
    return VSTPluginMain(host);
}
