/*
 * Returns at once when the condition holds; otherwise shows a message box, with null text as
 * empty.
 */
#include "plugin_core/AssertBox.h"

#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

void assertBox(bool condition, const char* text, const char* title)
{
    if (condition)
        return;
    platform::messageBox(text ? text : "", title ? title : "Assertion", MB_ICONERROR | MB_TOPMOST);
}
