#include "InputProbes.h"

#include "platform/win32/standin_test_posix.h"

void runPendingMessages()
{
    platform::standin::runMessages();
}

void moveMouse(HWND window, int x, int y)
{
    platform::standin::injectMouse(window, WM_MOUSEMOVE, x, y);
}

void pressKey(HWND window, WPARAM virtualKey, WCHAR character)
{
    platform::standin::injectKey(window, WM_KEYDOWN, virtualKey);
    // A character of 0 marks a key that produces no text, such as an arrow key.
    if (character != 0)
        platform::standin::injectKey(window, WM_CHAR, static_cast<WPARAM>(character));
    platform::standin::injectKey(window, WM_KEYUP, virtualKey);
    platform::standin::runMessages();
}
