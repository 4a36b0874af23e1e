/*
 * Passes a box's text, title and style straight to MessageBoxA and hands back the button pressed.
 */
#include "platform/win32/message_box.h"
#include "platform/win32/message_box_show.h"
#include "platform/win32/win32_api.h"

namespace platform::detail
{

int showMessageBox(const char* text, const char* title, unsigned style)
{
    return MessageBoxA(nullptr, text, title, style);
}

}  // namespace platform::detail
