// Module loading with dlopen.
#include "tools/vsthost/CPluginLoader.h"

#include <dlfcn.h>

namespace
{
constexpr const char* kEntryNames[] = {"VSTPluginMain", "main", "MAIN"};
}

CPluginLoader::~CPluginLoader()
{
    unload();
}

bool CPluginLoader::load(const std::string& path, std::string& error)
{
    unload();
    // Without a slash dlopen would search the library path instead of the named file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // The module stays mapped after dlclose, so a leak found at exit can still be traced into it.
    m_pModule = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_pModule)
    {
        const char* pReason = dlerror();
        error = "cannot load " + path + ": " + (pReason ? pReason : "unknown error");
        return false;
    }
    for (const char* pName : kEntryNames)
    {
        if (void* pSymbol = dlsym(m_pModule, pName))
        {
            m_pEntry = reinterpret_cast<VstPluginMainProc>(pSymbol);
            m_sPath = path;
            return true;
        }
    }
    error = path + " has no VST entry point (VSTPluginMain or main)";
    unload();
    return false;
}

void CPluginLoader::unload() noexcept
{
    m_pEntry = nullptr;
    if (m_pModule)
        dlclose(m_pModule);
    m_pModule = nullptr;
}

void* CPluginLoader::symbol(const char* name) const noexcept
{
    return m_pModule != nullptr ? dlsym(m_pModule, name) : nullptr;
}
