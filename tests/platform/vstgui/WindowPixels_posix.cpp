#include "WindowPixels.h"

#include "platform/win32/standin_test_posix.h"

bool paintAndRead(HWND window, CPixels& out)
{
    platform::standin::runMessages();
    platform::standin::CWindowPixels pixels;
    if (!platform::standin::readWindowPixels(window, pixels))
        return false;
    out.nWidth = pixels.nWidth;
    out.nHeight = pixels.nHeight;
    out.bgra = std::move(pixels.pixels);
    return true;
}
