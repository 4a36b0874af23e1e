/*
 * Looks up resources linked into the test program by type and id, and reads them through the find,
 * load, size and lock sequence. The lookup table covers hits and near misses, and the other tests
 * compare contents and the handling of empty and missing resources. The expected ids and bytes
 * must match the resources built into the program.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"
#include "tests/platform/win32/CaseName.h"

namespace
{

// Stored under type PNG although it is plain text: the type is only a lookup key here. The final
// newline counts as content.
const std::string kFixtureText = "<resource fixture>\n";

// The bytes of a resource the way the description loader reads them.
std::string loadResource(HMODULE module, int id, LPCWSTR type)
{
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (resource == nullptr)
        return "<not found>";
    HGLOBAL data = LoadResource(module, resource);
    if (data == nullptr)
        return "<not loaded>";
    const DWORD size = SizeofResource(module, resource);
    const auto* bytes = static_cast<const char*>(LockResource(data));
    // The size has to be passed, because resource data may hold zeros and has no terminator to
    // rely on.
    std::string result(bytes, size);
    FreeResource(data);
    return result;
}

struct FindCase
{
    const char* what;
    int id;
    // Type and id must match together: 2001 exists under BINARY, but not under PNG or the integer
    // type 10.
    LPCWSTR type;
    bool found;
};

class ResourceLookup : public testing::TestWithParam<FindCase>
{
};

TEST_P(ResourceLookup, FindsByTypeNameAndId)
{
    const FindCase& c = GetParam();
    HRSRC resource = FindResourceW(platform::moduleInstance(), MAKEINTRESOURCEW(c.id), c.type);
    EXPECT_EQ(resource != nullptr, c.found) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ResourceLookup,
                         testing::Values(FindCase{"description", 2001, WIDE_TEXT("BINARY"), true},
                                         FindCase{"bitmap", 1001, WIDE_TEXT("PNG"), true},
                                         FindCase{"type name ignores case", 1001, WIDE_TEXT("png"), true},
                                         FindCase{"generated file", 1004, WIDE_TEXT("PNG"), true},
                                         FindCase{"hole between ids", 1003, WIDE_TEXT("PNG"), false},
                                         FindCase{"id of another type", 2001, WIDE_TEXT("PNG"), false},
                                         FindCase{"unknown type", 1001, WIDE_TEXT("BITMAP"), false},
                                         FindCase{"type name prefix", 1001, WIDE_TEXT("PN"), false},
                                         FindCase{"integer type", 2001, MAKEINTRESOURCEW(10), false},
                                         FindCase{"id 0", 0, WIDE_TEXT("BINARY"), false}),
                         CaseName());

TEST(Resources, ContentIsTheFileByteForByte)
{
    // Covers each byte value once, so a zero, a line ending or a high byte that was altered on the
    // way into the program would show.
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.push_back(static_cast<char>(i));
    const HMODULE module = platform::moduleInstance();
    EXPECT_EQ(loadResource(module, 2001, WIDE_TEXT("BINARY")), allBytes);
    EXPECT_EQ(loadResource(module, 1001, WIDE_TEXT("PNG")), kFixtureText);
    EXPECT_EQ(loadResource(module, 1004, WIDE_TEXT("PNG")), kFixtureText);
}

TEST(Resources, EmptyFileIsAResourceOfSizeZero)
{
    const HMODULE module = platform::moduleInstance();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1002), WIDE_TEXT("PNG"));
    // A missing resource also reports size 0, so the handle must be checked first to tell an empty
    // file from an absent one.
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(SizeofResource(module, resource), 0u);
}

TEST(Resources, NullModuleMeansThisImage)
{
    EXPECT_EQ(loadResource(nullptr, 1001, WIDE_TEXT("PNG")), kFixtureText);
}

TEST(Resources, MissingResourceGivesNoHandleAndNoSize)
{
    const HMODULE module = platform::moduleInstance();
    // The null handle of a failed lookup may be passed on, and each call answers it with its own
    // empty value.
    EXPECT_EQ(LoadResource(module, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(module, nullptr), 0u);
}

}  // namespace
