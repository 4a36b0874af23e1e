// The stand-in's test interface: not wired yet.
#include "platform/win32/standin_test_posix.h"

namespace platform::standin
{

void injectMouse(HWND, UINT, int, int, WPARAM) {}
void injectWheel(HWND, int, int, int, WPARAM) {}
void injectKey(HWND, UINT, WPARAM) {}
LRESULT injectCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(window, WM_COMMAND, wParam, lParam);
}
int runMessages()
{
    return 0;
}
bool readWindowPixels(HWND, CWindowPixels&)
{
    return false;
}
CLiveCounts liveCounts()
{
    return {};
}

} // namespace platform::standin
