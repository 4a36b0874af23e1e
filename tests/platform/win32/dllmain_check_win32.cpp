#include <gtest/gtest.h>

#include "platform/win32/win32_api.h"

namespace
{

using InstanceProc = HINSTANCE (*)();
using SizeProc = int (*)();

// The probe module is loaded as a host loads a plug-in; its DllMain must have kept its own
// handle, so that its resources, not the program's, are found.
TEST(DllMain, ModuleFindsItsOwnResourcesThroughTheKeptHandle)
{
    HMODULE module = LoadLibraryA(PROBE_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    auto instance = reinterpret_cast<InstanceProc>(GetProcAddress(module, "probeModuleInstance"));
    auto size = reinterpret_cast<SizeProc>(GetProcAddress(module, "probeDescriptionSize"));
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(instance(), module);
    EXPECT_EQ(size(), 19); // fixtures/text.txt
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(2001), L"BINARY"), nullptr);
    FreeLibrary(module);
}

} // namespace
