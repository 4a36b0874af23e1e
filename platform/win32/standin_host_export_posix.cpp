// The module's export of its window stand-in to a host (standin_host_interface.h). Linked
// into Linux modules only; the Windows DLL has real windows.
#include <algorithm>
#include <cstring>

#include "platform/win32/standin_host_interface.h"
#include "platform/win32/standin_test_posix.h"

namespace
{

void* createParent(int width, int height)
{
    return platform::standin::createHostParent(width, height);
}

void destroyWindow(void* window)
{
    DestroyWindow(static_cast<HWND>(window));
}

int runMessages()
{
    // Called without a root, so every window of the module is served.
    return platform::standin::runMessages();
}

void injectMouse(void* window, unsigned message, int x, int y)
{
    platform::standin::injectMouse(static_cast<HWND>(window), message, x, y);
}

int readPixels(void* window, std::uint32_t* pixels, int capacity, int* width, int* height)
{
    platform::standin::CWindowPixels read;
    if (!platform::standin::readWindowPixels(static_cast<HWND>(window), read))
        return 0;
    *width = read.nWidth;
    *height = read.nHeight;
    // The size is already written, so a null buffer serves to ask for it. Capacity counts pixels,
    // not bytes: a 4 x 3 window needs 12.
    if (pixels == nullptr || static_cast<std::size_t>(capacity) < read.pixels.size())
        return 0;
    std::copy(read.pixels.begin(), read.pixels.end(), pixels);
    return 1;
}

void liveCounts(int* windows, int* gdiObjects, int* gdiplusObjects)
{
    const platform::standin::CLiveCounts counts = platform::standin::liveCounts();
    *windows = counts.nWindows;
    *gdiObjects = counts.nGdiObjects;
    *gdiplusObjects = counts.nGdiplusObjects;
}

const StandInHostInterface kInterface{
    kStandInHostInterfaceVersion, &createParent, &destroyWindow, &runMessages, &injectMouse, &readPixels, &liveCounts};

}  // namespace

// C linkage keeps the name unmangled, as the host looks it up.
extern "C" __attribute__((visibility("default"))) const StandInHostInterface* Win32StandInHostInterface()
{
    return &kInterface;
}
