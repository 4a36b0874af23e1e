/*
 * Rejects a null handle first, then lets IsWindow decide whether it names a live window.
 */
#include "platform/win32/host_window.h"

#include "platform/win32/win32_api.h"

namespace platform
{

bool isUsableParentWindow(void* parent) noexcept
{
    return parent != nullptr && IsWindow(static_cast<HWND>(parent)) != FALSE;
}

} // namespace platform
