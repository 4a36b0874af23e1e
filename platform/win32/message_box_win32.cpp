/*
 * Shows a box through MessageBoxA, or hands it to the stderr form when the environment disables
 * boxes. The variable is read again for each box.
 */
#include <cstdlib>
#include <cstring>

#include "platform/win32/message_box.h"
#include "platform/win32/message_box_show.h"
#include "platform/win32/win32_api.h"

namespace platform::detail
{
namespace
{

bool boxesDisabled() noexcept
{
    const char* value = std::getenv("SORVANE_NO_MESSAGE_BOXES");
    // Only the exact text 1 counts; values such as 0 or true leave boxes on.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

int showMessageBox(const char* text, const char* title, unsigned style)
{
    if (boxesDisabled())
        return printMessageBox(text, title);
    return MessageBoxA(nullptr, text, title, style);
}

}  // namespace platform::detail
