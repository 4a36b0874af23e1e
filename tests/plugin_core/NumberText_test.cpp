/*
 * Checks that numbers are read from text with a decimal point whatever the locale, that trailing
 * text is ignored, and that a failed scan leaves the caller's value alone.
 */
#include "plugin_core/NumberText.h"
#include "tests/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
struct ScanCase
{
    const char* text;
    bool read;
    float value;
};
}  // namespace

TEST(NumberText, ScansLikeFormatFInTheCLocale)
{
    // Reading stops at the first character that does not fit, so "1,5" gives 1. A number beyond
    // the float range, such as 1e60, counts as not read.
    const ScanCase cases[] = {
        {"1.5", true, 1.5f},       {"  -2.25dB", true, -2.25f}, {"+3", true, 3.0f},   {"1e3", true, 1000.0f},
        {".5", true, 0.5f},        {"20 Hz", true, 20.0f},      {"abc", false, 0.0f}, {"", false, 0.0f},
        {"-", false, 0.0f},        {"+-1", false, 0.0f},        {"nan", false, 0.0f}, {"-inf", false, 0.0f},
        {"infinity", false, 0.0f}, {"1e60", false, 0.0f},       {"1,5", true, 1.0f},
    };
    for (const auto& c : cases)
    {
        float value = -99.0f;
        EXPECT_EQ(scanNumber(c.text, value), c.read) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(value, c.read ? c.value : -99.0f) << '"' << c.text << '"';
    }
    float value = 1.0f;
    EXPECT_FALSE(scanNumber(nullptr, value));
}

TEST(NumberText, IgnoresACommaLocale)
{
    float value = 0.0f;
    bool read = false;
    {
        // The checks stand after this scope, so the comma locale covers the scan alone.
        const CCommaLocaleScope comma(LC_NUMERIC);
        if (!comma.found())
            GTEST_SKIP() << "no locale with a decimal comma is installed";
        read = scanNumber("2.5", value);
    }
    EXPECT_TRUE(read);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST(NumberText, DecimalCommaBecomesPoint)
{
    char text[] = "1,5,0";
    decimalCommaToPoint(text);
    EXPECT_STREQ(text, "1.5.0");
    decimalCommaToPoint(nullptr);
}
