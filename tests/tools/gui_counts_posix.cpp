/*
 * Asks the loaded plug-in for its live window and GDI counts through an exported function,
 * returning false with the counts untouched if that is unavailable.
 */
#include "tests/tools/GuiCounts.h"

#include "platform/win32/standin_host_interface.h"

bool guiCounts(const CPluginLoader& loader, CGuiCounts& counts)
{
    auto entry = reinterpret_cast<StandInHostInterfaceProc>(loader.symbol(STANDIN_HOST_INTERFACE_NAME));
    const StandInHostInterface* pInterface = entry != nullptr ? entry() : nullptr;
    if (pInterface == nullptr)
        return false;
    pInterface->liveCounts(&counts.nWindows, &counts.nGdiObjects, &counts.nGdiplusObjects);
    return true;
}
