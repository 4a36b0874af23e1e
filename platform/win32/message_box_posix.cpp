/*
 * Turns every box into the shared stderr line and ignores the style.
 */
#include "platform/win32/message_box.h"
#include "platform/win32/message_box_show.h"

namespace platform::detail
{

int showMessageBox(const char* text, const char* title, unsigned /*style*/)
{
    return printMessageBox(text, title);
}

}  // namespace platform::detail
