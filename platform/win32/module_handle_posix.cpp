#include "platform/win32/module_handle.h"

#include <atomic>

namespace platform
{
namespace
{

// The address of an object of this image stands for its module handle.
const char kImageMarker = 0;

std::atomic<HINSTANCE>& instanceSlot() noexcept
{
    static std::atomic<HINSTANCE> slot{reinterpret_cast<HINSTANCE>(const_cast<char*>(&kImageMarker))};
    return slot;
}

}  // namespace

HINSTANCE moduleInstance() noexcept
{
    return instanceSlot().load(std::memory_order_acquire);
}

void setModuleInstance(HINSTANCE instance) noexcept
{
    instanceSlot().store(instance, std::memory_order_release);
}

}  // namespace platform
