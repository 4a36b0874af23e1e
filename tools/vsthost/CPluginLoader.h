#pragma once
// Loads a VST 2.x module and finds its entry point.

#include "platform/vst/VstAbi.h"

#include <string>

// One loaded module (a shared object or a DLL). The module stays loaded until the loader is
// destroyed, so every effect made from it must be closed first. One thread at a time.
class CPluginLoader
{
public:
    CPluginLoader() = default;
    ~CPluginLoader();
    CPluginLoader(const CPluginLoader&) = delete;
    CPluginLoader& operator=(const CPluginLoader&) = delete;

    // Loads the module and looks up VSTPluginMain, then the older entry names; false with a
    // message when the file cannot be loaded or has no entry.
    bool load(const std::string& path, std::string& error);
    void unload() noexcept;

    bool loaded() const noexcept { return m_pEntry != nullptr; }
    // An exported symbol of the loaded module, or null.
    void* symbol(const char* name) const noexcept;
    VstPluginMainProc entry() const noexcept { return m_pEntry; }
    const std::string& path() const noexcept { return m_sPath; }

private:
    void* m_pModule = nullptr;
    VstPluginMainProc m_pEntry = nullptr;
    std::string m_sPath;
};
