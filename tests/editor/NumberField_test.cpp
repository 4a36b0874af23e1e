#include "editor/NumberField.h"

#include "editor/EditorText.h"
#include "platform/win32/win32_api.h"
#include "tests/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

TEST(NumberField, TypedTextReadsWithPointOrCommaAndClamps)
{
    struct Case
    {
        const char* text;
        float min;
        float max;
        float natural;
        float normalised;
    };
    const Case cases[] = {
        {"1,5", 0.0f, 10.0f, 1.5f, 0.15f},
        {"abc", 10.0f, 20000.0f, 10.0f, 0.0f},  // no number reads 0, then clamped
        {"50000", 10.0f, 20000.0f, 20000.0f, 1.0f},
        {"5", 10.0f, 20000.0f, 10.0f, 0.0f},
        {" -2.5x", -5.0f, 5.0f, -2.5f, 0.25f},
        {"7", 3.0f, 3.0f, 3.0f, 0.0f},  // an empty range answers 0, never NaN
    };
    for (const Case& c : cases)
    {
        // The reader gets a writable copy, because the case texts are literals.
        std::string text = c.text;
        const float natural = clampToRange(readTypedNumber(text.data()), c.min, c.max);
        EXPECT_FLOAT_EQ(c.natural, natural) << c.text;
        // Normalising is (natural - min) / (max - min): -2.5 in the range -5 to 5 gives 2.5 / 10 =
        // 0.25.
        EXPECT_FLOAT_EQ(c.normalised, naturalToNormalised(natural, c.min, c.max)) << c.text;
    }
    EXPECT_FLOAT_EQ(50.0f, normalisedToNatural(0.5f, 0.0f, 100.0f));
}

TEST(NumberField, EditConversionRewritesTheNumberWithOneDecimal)
{
    char input[kValueTextSize] = "12,345";
    char output[kValueTextSize] = {};
    // The input buffer is rewritten as well, so both hold the shortened number, with a point for
    // the typed comma.
    convertTypedNumber(input, sizeof input, output, sizeof output);
    EXPECT_STREQ("12.3", input);
    EXPECT_STREQ("12.3", output);
}

TEST(EditorText, FixedFormatIsBounded)
{
    char text[kValueTextSize];
    struct Case
    {
        float value;
        int decimals;
        const char* expected;
    };
    for (const Case c :
         {Case{12.34f, 1, "12.3"}, Case{-0.04f, 1, "-0.0"}, Case{3.14159f, 2, "3.14"}, Case{1e38f, 1, nullptr}})
    {
        const std::size_t length = formatFixed(c.value, c.decimals, text, sizeof text);
        if (c.expected != nullptr)
            EXPECT_STREQ(c.expected, text);
        else
            EXPECT_EQ(40u, length);  // 39 digits and ".0" fit the buffer
        EXPECT_EQ(std::strlen(text), length);
    }
    char small[4];
    EXPECT_EQ(0u, formatFixed(12.34f, 1, small, sizeof small));  // "12.3" needs 5 bytes
    EXPECT_STREQ("", small);
    EXPECT_EQ(0u, formatFixed(INFINITY, 1, text, sizeof text));
    EXPECT_EQ(0u, formatFixed(std::nanf(""), 1, text, sizeof text));
}

TEST(EditorText, FixedFormatWritesAPointUnderACommaLocale)
{
    char text[16] = {};
    {
        const CCommaLocaleScope comma(LC_NUMERIC);
        if (!comma.found())
            GTEST_SKIP() << "no locale with a decimal comma is installed";
        formatFixed(1.5f, 1, text, sizeof text);
    }
    EXPECT_STREQ("1.5", text);
}

TEST(EditorText, DescriptionTextsBecomeValidUtf8)
{
    struct Case
    {
        const char* text;
        bool utf8;
        const char* expected;
    };
    // With utf8 set, valid sequences are kept and a byte outside one is read as Windows-1252, so
    // both kinds can mix in one text.
    const Case cases[] = {
        {"Line\nbreak", true, "Line\nbreak"},
        {"caf\xC3\xA9", true, "caf\xC3\xA9"},                          // valid UTF-8 kept
        {"caf\xE9 \xE8t\xE9", true, "caf\xC3\xA9 \xC3\xA8t\xC3\xA9"},  // escaped letters: Windows-1252
        {"\xE9\xC3\xA9", true, "\xC3\xA9\xC3\xA9"},                    // an escape next to a UTF-8 letter
        {"\x80 \x81", true, "\xE2\x82\xAC \xEF\xBF\xBD"},              // euro sign; a hole of the code page
        {"caf\xE9", false, "caf\xC3\xA9"},                             // system code page (Windows-1252)
        {"", true, ""},
    };
    for (const Case& c : cases)
    {
        char utf8[kUtf8TextSize];
        EXPECT_TRUE(descriptionTextToUtf8(c.text, c.utf8, utf8, sizeof utf8)) << c.text;
        EXPECT_STREQ(c.expected, utf8);
    }
}

TEST(EditorText, LongestTooltipFitsAndOverflowGivesAnEmptyText)
{
    // 254 accented letters, each 2 bytes in UTF-8; the Euro sign takes 3.
    const std::string accents(254, '\xE9');
    // 254 characters is also where the description parser cuts a tooltip; as Euro signs they need
    // 762 bytes and the null.
    const std::string euros(254, '\x80');
    char utf8[kUtf8TextSize];
    for (const bool isUtf8 : {true, false})
    {
        ASSERT_TRUE(descriptionTextToUtf8(euros.c_str(), isUtf8, utf8, sizeof utf8));
        EXPECT_EQ(3u * 254u, std::strlen(utf8));
        char small[100];
        EXPECT_FALSE(descriptionTextToUtf8(accents.c_str(), isUtf8, small, sizeof small));
        EXPECT_STREQ("", small);
    }
    EXPECT_FALSE(descriptionTextToUtf8(nullptr, true, utf8, sizeof utf8));
    EXPECT_STREQ("", utf8);
}

TEST(EditorText, Utf8BecomesWideText)
{
    WCHAR wide[kWideTextSize];
    ASSERT_TRUE(utf8ToWide("caf\xC3\xA9", wide, kWideTextSize));
    EXPECT_EQ(0xE9, int(wide[3]));
    EXPECT_EQ(0, wide[4]);
    // The text needs 5 units with its null, so the call fails and leaves an empty string.
    WCHAR small[3];
    EXPECT_FALSE(utf8ToWide("abcd", small, 3));
    EXPECT_EQ(0, small[0]);
}
