/*
 * Runs tables of conversions between UTF-8 or the ANSI code page and 16-bit text, and compares
 * counts and converted text with what Win32 gives. Each table row becomes one test named after its
 * description. A count of 0 means failure or an empty source, and then the buffer's content is not
 * looked at. The CP_ACP rows need an ANSI code page that puts the euro sign at 0x80 and the degree
 * sign at 0xB0, as 1252 does.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_api.h"
#include "tests/platform/win32/CaseName.h"

namespace
{

// Sizes as Win32 counts them; kAll converts through the terminating zero. Argument checks on
// which Wine is laxer than Win32 (flags, a default character for UTF-8) are left out.
constexpr int kAll = -1;

using WString = std::basic_string<WCHAR>;

// One call and its outcome. For example, the four UTF-8 bytes F0 9F 8E B5 are U+1F3B5, which needs
// the surrogate pair D83C DFB5, so result is 2 and not 1.
struct ToWideCase
{
    const char* what;
    UINT codePage;
    DWORD flags;
    std::string source;  // may hold zeros and invalid bytes
    int sourceBytes;     // kAll: through the zero after source
    int capacity;        // 0: size query
    // Counts 16-bit units, including the terminator when sourceBytes is kAll: "abc" gives 4
    // through its zero, but 3 with an explicit length of 3.
    int result;
    WString converted;  // compared when result > 0 and capacity > 0
};

class MultiByteToWide : public testing::TestWithParam<ToWideCase>
{
};

TEST_P(MultiByteToWide, ConvertsAndCountsLikeWin32)
{
    const ToWideCase& c = GetParam();
    WCHAR buffer[32];
    // The marker makes a unit that the call counted but did not write show up as '#' instead of as
    // a stray zero.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // A capacity of 0 goes with a null buffer, which asks only for the size needed.
    const int result = MultiByteToWideChar(c.codePage, c.flags, c.source.c_str(), c.sourceBytes,
                                           c.capacity > 0 ? buffer : nullptr, c.capacity);
    EXPECT_EQ(result, c.result) << c.what;
    if (result > 0 && c.capacity > 0)
    {
        // Built with an explicit length, so embedded zeros and the terminator take part in the
        // comparison.
        EXPECT_EQ(WString(buffer, result), c.converted) << c.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiByteToWide,
    testing::Values(
        ToWideCase{"terminator counted", CP_UTF8, 0, "abc", kAll, 32, 4, {'a', 'b', 'c', 0}},
        ToWideCase{"explicit length", CP_UTF8, 0, "abc", 3, 32, 3, WIDE_TEXT("abc")},
        ToWideCase{"degree sign", CP_UTF8, 0, "\xC2\xB0" "C", kAll, 32, 3, {0xB0, 'C', 0}},
        ToWideCase{"euro sign", CP_UTF8, 0, "\xE2\x82\xAC", 3, 32, 1, WIDE_TEXT("\u20AC")},
        ToWideCase{"beyond 16 bits", CP_UTF8, 0, "\xF0\x9F\x8E\xB5", 4, 32, 2, {0xD83C, 0xDFB5}},
        ToWideCase{"size query", CP_UTF8, 0, "\xC2\xB0" "C", kAll, 0, 3, WIDE_TEXT("")},
        ToWideCase{"exact fit", CP_UTF8, 0, "abc", kAll, 4, 4, {'a', 'b', 'c', 0}},
        ToWideCase{"one short", CP_UTF8, 0, "abc", kAll, 3, 0, WIDE_TEXT("")},
        ToWideCase{"embedded zero", CP_UTF8, 0, std::string("a\0b", 3), 3, 32, 3, {'a', 0, 'b'}},
        ToWideCase{"stray continuation", CP_UTF8, 0, "a\x80" "b", 3, 32, 3, WIDE_TEXT("a\uFFFDb")},
        ToWideCase{"invalid lead", CP_UTF8, 0, "\xFF", 1, 32, 1, WIDE_TEXT("\uFFFD")},
        ToWideCase{"invalid refused", CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, 32, 0, WIDE_TEXT("")},
        ToWideCase{"valid with refusal flag", CP_UTF8, MB_ERR_INVALID_CHARS, "\xC2\xB0", 2, 32, 1,
                   WIDE_TEXT("\u00B0")},
        ToWideCase{"zero length", CP_UTF8, 0, "abc", 0, 32, 0, WIDE_TEXT("")},
        ToWideCase{"ansi degree and euro", CP_ACP, 0, "\xB0" "C\x80", kAll, 32, 4,
                   {0xB0, 'C', 0x20AC, 0}},
        ToWideCase{"ansi quotes", CP_ACP, 0, "\x93q\x94", 3, 32, 3, WIDE_TEXT("\u201Cq\u201D")},
        ToWideCase{"ansi one short", CP_ACP, 0, "abc", 3, 2, 0, WIDE_TEXT("")}),
    CaseName());
// clang-format on

TEST(MultiByteToWide, NullSourceOrMissingBufferFails)
{
    WCHAR buffer[4];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, kAll, buffer, 4), 0);
    // A null buffer is accepted only with capacity 0; with capacity 4 it is a bad argument, not a
    // size query.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", kAll, nullptr, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", kAll, buffer, -1), 0);
}

// The opposite direction, where capacity and result count bytes. "a" and the euro sign need 1 + 3
// bytes, so a capacity of 3 gives 0 rather than a cut character.
struct ToNarrowCase
{
    const char* what;
    UINT codePage;
    DWORD flags;
    WString source;
    int sourceChars;
    int capacity;
    // Null leaves the choice to the code page, which the table expects to be '?'.
    const char* defaultChar;
    int result;
    std::string converted;
    BOOL usedDefault;  // checked for the ANSI code page
};

class WideToMultiByte : public testing::TestWithParam<ToNarrowCase>
{
};

TEST_P(WideToMultiByte, ConvertsAndCountsLikeWin32)
{
    const ToNarrowCase& c = GetParam();
    char buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // Neither TRUE nor FALSE, so a call that never sets the flag fails the comparison below.
    BOOL usedDefault = -1;
    // Win32 refuses a used-default pointer for UTF-8, so it is passed and checked only for the
    // ANSI rows.
    const bool ansi = c.codePage != CP_UTF8;
    const int result =
        WideCharToMultiByte(c.codePage, c.flags, c.source.c_str(), c.sourceChars, c.capacity > 0 ? buffer : nullptr,
                            c.capacity, c.defaultChar, ansi ? &usedDefault : nullptr);
    EXPECT_EQ(result, c.result) << c.what;
    if (result > 0 && c.capacity > 0)
    {
        EXPECT_EQ(std::string(buffer, result), c.converted) << c.what;
        if (ansi)
        {
            EXPECT_EQ(usedDefault, c.usedDefault) << c.what;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, WideToMultiByte,
    testing::Values(
        ToNarrowCase{"ansi degree", CP_ACP, 0, WIDE_TEXT("\u00B0C"), kAll, 32, nullptr, 3,
                     std::string("\xB0" "C\0", 3), FALSE},
        ToNarrowCase{"ansi euro and dash", CP_ACP, 0, WIDE_TEXT("\u20AC\u2013"), 2, 32, nullptr, 2,
                     "\x80\x96", FALSE},
        ToNarrowCase{"ansi unmappable", CP_ACP, 0, WIDE_TEXT("a\u4E2D"), 2, 32, nullptr, 2, "a?", TRUE},
        ToNarrowCase{"ansi given default", CP_ACP, 0, WIDE_TEXT("\u4E2D"), 1, 32, "*", 1, "*", TRUE},
        ToNarrowCase{"ansi size query", CP_ACP, 0, WIDE_TEXT("abc"), kAll, 0, nullptr, 4, "", FALSE},
        ToNarrowCase{"ansi one short", CP_ACP, 0, WIDE_TEXT("abc"), kAll, 3, nullptr, 0, "", FALSE},
        ToNarrowCase{"utf8 degree", CP_UTF8, 0, WIDE_TEXT("\u00B0"), 1, 32, nullptr, 2, "\xC2\xB0", FALSE},
        ToNarrowCase{"utf8 pair", CP_UTF8, 0, WIDE_TEXT("\U0001F3B5"), 2, 32, nullptr, 4,
                     "\xF0\x9F\x8E\xB5", FALSE},
        ToNarrowCase{"utf8 lone surrogate", CP_UTF8, 0, WString{0xD800, 'x'}, 2, 32, nullptr, 4,
                     "\xEF\xBF\xBDx", FALSE},
        ToNarrowCase{"utf8 lone surrogate refused", CP_UTF8, WC_ERR_INVALID_CHARS, WString{0xDC00}, 1,
                     32, nullptr, 0, "", FALSE},
        ToNarrowCase{"utf8 does not split a character", CP_UTF8, 0, WIDE_TEXT("a\u20AC"), 2, 3, nullptr, 0,
                     "", FALSE},
        ToNarrowCase{"zero length", CP_UTF8, 0, WIDE_TEXT("a"), 0, 32, nullptr, 0, "", FALSE}),
    CaseName());
// clang-format on

// The parameter-label path: a UTF-8 label turned in place into the ANSI code page through a
// 256-character wide buffer.
TEST(CodePages, Utf8LabelBecomesAnsiInPlace)
{
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the \xB0 escape.
    char label[256] = "\xC2\xB0"  // degree sign
                      "C";
    WCHAR wide[256];
    // Four bytes with the zero become three wide characters: the degree sign, C and the
    // terminator.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, label, kAll, wide, 256), 3);
    // Writing over label is possible because this call reads from wide. The length kAll carries
    // the terminator along, which the string comparison below depends on.
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, kAll, label, 256, nullptr, nullptr), 3);
    const char ansiDegreeC[] = {'\xB0', 'C', 0};
    EXPECT_STREQ(label, ansiDegreeC);
}

}  // namespace
