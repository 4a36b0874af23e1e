/*
 * Checks how the text of a tool tip attribute is unescaped and how large its box becomes. Escapes
 * are replaced first, and the widths are then summed over the resulting characters, where the
 * widest line plus 2 counts. The height is 14 for one line and 12 more for each line feed escape.
 */
#include "DescriptionReading.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Returns a copy of the record, so the result outlives the parser that is local to this function.
ControlDesc controlWithToolTip(const std::string& toolTip)
{
    DescriptionReading r;
    r.read("<template><knob ToolTip=\"" + toolTip + "\"/></template>");
    return r.controls()[0];
}
}  // namespace

TEST(XmlParserToolTip, EscapesAndBoxSize)
{
    struct Case
    {
        const char* attribute;
        std::string text;
        int32_t width;
        int32_t height;
    };
    // For "caf/e" the escape becomes one byte and the widths add up to 5 + 5 + 3 + 6 + 2 = 21. Two
    // line feed escapes give a height of 14 + 2 * 12 = 38. A backslash or slash that starts no
    // known escape stays in the text, so in the fourth-row case of two backslashes and an n the
    // first one is kept and the second forms the line feed.
    const Case cases[] = {
        {"Off", "Off", 16, 14},
        {"On", "On", 16, 14},
        {"Gain\\ndB", "Gain\ndB", 22, 26},
        {"caf/e", "caf\xE9", 5 + 5 + 3 + 6 + 2, 14},
        {"\\\\n", "\\\n", 4 + 2, 26},
        {"end/", "end/", 5 + 6 + 6 + 4 + 2, 14},
        {"/", "/", 4 + 2, 14},
        {"A!b", "A!b", 17, 14},
        {"/i%i", "/i\xEF", 4 + 2 + 6 + 2, 14},
        {"%a%o%u%A%O%U", "\xE4\xF6\xFC\xC4\xD6\xDC", 36 + 2, 14},
        {"\\e\\E/e/E!e!E\\a\\A/a/A", "\xE8\xC8\xE9\xC9\xEA\xCA\xE0\xC0\xE1\xC1", 60 + 2, 14},
        {"/u/U\\u\\U/o/O%e%E%I/c/C", "\xFB\xDB\xF9\xD9\xF4\xD4\xEB\xCB\xCF\xE7\xC7", 66 + 2, 14},
        {"WW&#10;i", "WW\ni", 20 + 2, 14},  // a literal line feed splits lines, not the height
        {"a\\n\\nb", "a\n\nb", 6 + 2, 38},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        const ControlDesc d = controlWithToolTip(c.attribute);
        EXPECT_EQ(c.text, d.toolTip);
        EXPECT_EQ(c.width, d.toolTipWidth);
        EXPECT_EQ(c.height, d.toolTipHeight);
        EXPECT_EQ(1, d.hasToolTip);
    }
}

TEST(XmlParserToolTip, EmptyToolTipIsNoToolTip)
{
    const ControlDesc d = controlWithToolTip("");
    // An empty attribute is treated like a missing one, so not even the margin of 2 appears in the
    // width.
    EXPECT_EQ(0, d.hasToolTip);
    EXPECT_EQ(0, d.toolTipWidth);
    EXPECT_EQ(0, d.toolTipHeight);
}

TEST(XmlParserToolTip, CharacterWidthsOfBytesAbove127)
{
    // UTF-8 "é" is two bytes of 128 or more: each is 6 pixels wide.
    const ControlDesc d = controlWithToolTip("\xC3\xA9");
    // The text is measured byte by byte and not decoded as UTF-8, so a single visible character
    // gives 14 instead of 8.
    EXPECT_EQ(6 + 6 + 2, d.toolTipWidth);
}
