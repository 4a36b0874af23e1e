// Module loading with LoadLibrary.
#include "tools/vsthost/CPluginLoader.h"

#include <windows.h>

namespace
{
// load() tries these in order and stops at the first export found, so a module with both MAIN and
// main is entered through MAIN.
constexpr const char* kEntryNames[] = {"VSTPluginMain", "MAIN", "main"};

std::string lastErrorText()
{
    char text[512] = {};
    // Taken before FormatMessageA, which can itself change the last error, and kept for the
    // numeric fallback.
    const DWORD code = GetLastError();
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                       nullptr) == 0)
        return "error " + std::to_string(code);
    std::string message(text);
    // System messages usually end in "\r\n"; popping from the back removes both characters.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}
}  // namespace

CPluginLoader::~CPluginLoader()
{
    unload();
}

bool CPluginLoader::load(const std::string& path, std::string& error)
{
    unload();
    HMODULE hModule = LoadLibraryA(path.c_str());
    if (!hModule)
    {
        error = "cannot load " + path + ": " + lastErrorText();
        return false;
    }
    m_pModule = hModule;
    for (const char* pName : kEntryNames)
    {
        if (FARPROC pSymbol = GetProcAddress(hModule, pName))
        {
            m_pEntry = reinterpret_cast<VstPluginMainProc>(reinterpret_cast<void*>(pSymbol));
            m_sPath = path;
            return true;
        }
    }
    error = path + " has no VST entry point (VSTPluginMain or MAIN)";
    // The module did load, so it must be released here for a failed load to leave both pointers
    // null.
    unload();
    return false;
}

void CPluginLoader::unload() noexcept
{
    // The entry points into the module, so it is cleared too. Nulling m_pModule makes a repeated
    // call harmless, as when the destructor follows a failed load().
    m_pEntry = nullptr;
    if (m_pModule)
        FreeLibrary(static_cast<HMODULE>(m_pModule));
    m_pModule = nullptr;
}

void* CPluginLoader::symbol(const char* name) const noexcept
{
    if (m_pModule == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_pModule), name));
}
