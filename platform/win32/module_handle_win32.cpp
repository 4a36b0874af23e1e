/*
 * Keeps the handle in one atomic, constant-initialised to null so that it is valid before dynamic
 * initialisers run; the release store pairs with the acquire load.
 */
#include "platform/win32/module_handle.h"

#include <atomic>

namespace platform
{
namespace
{

constinit std::atomic<HINSTANCE> g_hInstance{nullptr};

}  // namespace

HINSTANCE moduleInstance() noexcept
{
    return g_hInstance.load(std::memory_order_acquire);
}

void setModuleInstance(HINSTANCE instance) noexcept
{
    g_hInstance.store(instance, std::memory_order_release);
}

}  // namespace platform
