#include <gtest/gtest.h>

#include "platform/win32/win32_api.h"

namespace
{

using InstanceProc = HINSTANCE (*)();
using SizeProc = int (*)();

// The probe module is loaded as a host loads a plug-in; its DllMain must have kept its own
// handle, so that its resources, not the program's, are found.
TEST(Module, DllMainKeepsTheHandleThatFindsItsOwnResources)
{
    HMODULE module = LoadLibraryA(PROBE_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    // Through void (*)(), the generic function pointer type.
    auto instance =
        reinterpret_cast<InstanceProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "probeModuleInstance")));
    auto size =
        reinterpret_cast<SizeProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "probeDescriptionSize")));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(instance(), module);
    EXPECT_EQ(size(), 19);  // fixtures/text.txt
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(2001), WIDE_TEXT("BINARY")), nullptr);
    FreeLibrary(module);
}

}  // namespace
