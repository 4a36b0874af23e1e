// Windows: every host gives a window of the system itself.
#include "platform/win32/host_window.h"

namespace platform
{

std::unique_ptr<CHostWindow> attachHostWindow(void*, int, int)
{
    return nullptr;
}

}  // namespace platform
