#pragma once
// The instance handle of the module the product is linked into, kept process-wide for the
// resource loaders and the view toolkit. Windows: set by DllMain on attach; before that (and in
// test programs, which have no DllMain) null, which Win32 reads as the program's own module.
// Linux: a fixed handle standing for this image. Set once at load; read from any thread.

#include "platform/win32/win32_api.h"

namespace platform
{

HINSTANCE moduleInstance() noexcept;
void setModuleInstance(HINSTANCE instance) noexcept;

}  // namespace platform
