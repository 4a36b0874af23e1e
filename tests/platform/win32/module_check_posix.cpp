#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

namespace
{

using InstanceProc = HINSTANCE (*)();
using SizeProc = int (*)();

// The probe module loaded as a host loads a plug-in: its resource table registered itself when
// it was loaded, and its lookups see its own resources, not the program's.
TEST(Module, FindsItsOwnResources)
{
    void* module = dlopen(PROBE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto instance = reinterpret_cast<InstanceProc>(dlsym(module, "probeModuleInstance"));
    auto size = reinterpret_cast<SizeProc>(dlsym(module, "probeDescriptionSize"));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_NE(instance(), platform::moduleInstance());
    EXPECT_EQ(size(), 19);  // fixtures/text.txt
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(2001), WIDE_TEXT("BINARY")), nullptr);
    dlclose(module);
}

}  // namespace
