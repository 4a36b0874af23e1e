/*
 * Sends input straight to the window procedure with SendMessageW and drains the thread's queue
 * with a bounded loop; pressKey() ends with that drain, while moveMouse() leaves it to the caller.
 */
#include "InputProbes.h"

void runPendingMessages()
{
    MSG message{};
    // The bound keeps a test from hanging: a window that never validates its area is given
    // WM_PAINT again and again.
    for (int i = 0; i < 1000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE; ++i)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void moveMouse(HWND window, int x, int y)
{
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void pressKey(HWND window, WPARAM virtualKey, WCHAR character)
{
    SendMessageW(window, WM_KEYDOWN, virtualKey, 1);
    // The key message bypasses the queue, so TranslateMessage never sees it and makes no WM_CHAR;
    // it is sent by hand.
    if (character != 0)
        SendMessageW(window, WM_CHAR, static_cast<WPARAM>(character), 1);
    SendMessageW(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    runPendingMessages();
}
