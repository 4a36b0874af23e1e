/*
 * Counts the users of GDI+ under one mutex: the first acquire starts it, and the last release
 * shuts it down with the token from that start.
 */
#include "platform/win32/gdiplus_session.h"

#include <mutex>

#include "platform/win32/gdiplus_api.h"

namespace platform
{
namespace
{

std::mutex g_sessionMutex;
int g_nUsers = 0;
ULONG_PTR g_nToken = 0;

}  // namespace

bool acquireGdiplus()
{
    std::lock_guard<std::mutex> lock(g_sessionMutex);
    if (g_nUsers == 0)
    {
        GdiplusStartupInput input;
        input.GdiplusVersion = 1;
        input.DebugEventCallback = nullptr;
        input.SuppressBackgroundThread = FALSE;
        input.SuppressExternalCodecs = FALSE;
        // A failed start leaves the count at zero, so the next acquire tries again.
        if (GdiplusStartup(&g_nToken, &input, nullptr) != Ok)
            return false;
    }
    ++g_nUsers;
    return true;
}

void releaseGdiplus()
{
    std::lock_guard<std::mutex> lock(g_sessionMutex);
    // Without this check an extra release would make the count negative.
    if (g_nUsers == 0)
        return;
    if (--g_nUsers == 0)
    {
        GdiplusShutdown(g_nToken);
        g_nToken = 0;
    }
}

}  // namespace platform
