#pragma once
// Input as a user makes it and the message loop run for it: the stand-in's injection on Linux,
// the same messages through the system's queue on Windows. GUI thread of the test.

#include "platform/win32/win32_api.h"

// The pointer moved to (x, y) of the window's client area: the cursor goes there, so that the
// window's tracking of the pointer leaving it sees it inside, and the window gets WM_MOUSEMOVE.
void moveMouse(HWND window, int x, int y);
// Dispatches what is pending now: posted messages, paints and due timers.
void runPendingMessages();
// A key press to the window: WM_KEYDOWN, WM_CHAR when character is not 0, then WM_KEYUP.
void pressKey(HWND window, WPARAM virtualKey, WCHAR character);
