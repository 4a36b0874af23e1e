/*
 * Checks what resource and control elements turn into: ids, field values, defaults and the links
 * between controls, bitmaps and parameters. Links are resolved while the text is read, against
 * what was declared up to that point, so most texts put resources and parameters ahead of the
 * template. Parameters and resources stay in the parser from one reading to the next, while the
 * control list starts afresh. The tests read through DescriptionReading and examine copies of the
 * records.
 */
#include "DescriptionReading.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Controls are recorded inside a template element, so a bare control element would leave the list
// empty.
std::string inTemplate(const std::string& controls)
{
    return "<template name=\"main\">" + controls + "</template>";
}

// Without an id attribute a resource gets 1000 plus its position counted from one. Here bg is
// 1001, knob is 1002, led takes its own 40, and hand is 1004 because led still uses up the third
// position.
const char kResources[] = "<resources><png name=\"bg\"/><bitmap name=\"knob\"/><icon name=\"led\" id=\"40\"/>"
                          "<cursor name=\"hand\"/></resources>";
}  // namespace

TEST(XmlParserResources, IdsTypesAndFirstDeclarationWins)
{
    DescriptionReading r;
    r.read("<resources><png name=\"a\" path=\"a.png\"/><bitmap name=\"b\"/><cursor name=\"c\" id=\"-4\"/>"
           "<icon name=\"d\" id=\"7\"/><png name=\"e\"/><png name=\"a\" path=\"other\" id=\"99\"/>"
           "<Bitmap name=\"f\"/></resources><bitmap name=\"g\"/>");
    // The id "-4" is not accepted, so c gets 1003 from its position. The second "a" is dropped
    // together with its id 99, "Bitmap" with a capital is no resource type, and g stands outside
    // the resources element.
    EXPECT_EQ((std::vector<uint32_t>{1001, 1002, 1003, 7, 1005}), r.resourceIds());
}

TEST(XmlParserControls, ControlWithoutAttributes)
{
    DescriptionReading r;
    r.read(inTemplate("<knob/>"));
    ASSERT_EQ(1, r.parser.getNumControlDescs());
    // Copies the record, since the vector that controls() returns is gone after this statement.
    const ControlDesc c = r.controls()[0];
    EXPECT_STREQ("", c.name);
    EXPECT_STREQ("knob", c.type);
    EXPECT_EQ(0, c.index);
    // Missing links are marked with -1 for parameters, groups and containers, but with kNoBitmap
    // for bitmaps. Zero is a real parameter index and a real group position.
    EXPECT_EQ(-1, c.parameter);
    EXPECT_EQ(kNoBitmap, c.backgroundId);
    EXPECT_EQ(kNoBitmap, c.handleId);
    EXPECT_EQ(kNoBitmap, c.handleOverId);
    EXPECT_EQ(kNoBitmap, c.backgroundOverId);
    EXPECT_EQ(-1, c.groupPosition);
    EXPECT_EQ(-1, c.fontSize);
    EXPECT_EQ(-1, c.container);
    EXPECT_EQ(0, c.toolTipWidth);
    EXPECT_EQ(0, c.toolTipHeight);
    EXPECT_EQ(2.0f, c.logBase);
    EXPECT_EQ(0, c.hasToolTip);
    EXPECT_EQ(0, c.normalised);
    EXPECT_EQ(0, c.polled);
}

TEST(XmlParserControls, EveryAttribute)
{
    DescriptionReading r;
    r.read(std::string(kResources) + "<parameters><p name=\"gain\"/><p name=\"freq\"/></parameters>" +
           inTemplate("<AnimKnob name=\"Knob1\" style=\"vertical\" size=\"10, 20,-1,-1\" fontsize=\" 12\""
                      " fgColor=\"255,0,0,255\" bgColor=\"0,0,0,0\" handle=\"knob\" background=\"bg\""
                      " backgroundOver=\"led\" handleOver=\"hand\" parameter=\"freq\" group=\"G\""
                      " ButtonText=\"Press\" ToolTip=\"On\" base=\"10\" drawMode=\"-2.9\" alpha=\"0.5\"/>"));
    // Index 0 is the one control of this text. Its bitmap and parameter names can resolve because
    // the resources and parameters come earlier.
    const ControlDesc c = r.controls()[0];
    EXPECT_STREQ("Knob1", c.name);
    EXPECT_STREQ("AnimKnob", c.type);
    EXPECT_STREQ("vertical", c.style);
    EXPECT_EQ(10, c.x);
    EXPECT_EQ(20, c.y);
    EXPECT_EQ(-1, c.width);
    EXPECT_EQ(-1, c.height);
    // The blank before 12 in the attribute is skipped.
    EXPECT_EQ(12, c.fontSize);
    EXPECT_STREQ("255,0,0,255", c.fgColor);
    EXPECT_STREQ("0,0,0,0", c.bgColor);
    EXPECT_EQ(1002u, c.handleId);
    EXPECT_EQ(1001u, c.backgroundId);
    EXPECT_EQ(40u, c.backgroundOverId);
    EXPECT_EQ(1004u, c.handleOverId);
    EXPECT_EQ(1, c.parameter);
    EXPECT_STREQ("G", c.group);
    // Positions in a group start at zero, so the first member of G gets 0.
    EXPECT_EQ(0, c.groupPosition);
    EXPECT_STREQ("Press", c.buttonText);
    EXPECT_STREQ("On", c.toolTip);
    EXPECT_EQ(1, c.hasToolTip);
    EXPECT_EQ(10.0f, c.logBase);
    EXPECT_EQ(-2, c.drawMode);
    EXPECT_EQ(0.5f, c.alpha);
    // The link runs both ways: the control holds 1, the index of freq, and freq holds 0, the index
    // of the control.
    EXPECT_EQ(0, r.opcodes()[1].controlIndex);
}

TEST(XmlParserControls, SizeReadsAsFarAsItMatches)
{
    struct Case
    {
        const char* size;
        int32_t x, y, width, height;
    };
    // Numbers are read in order until something does not fit, and the remaining fields stay 0. In
    // "7 ,8,9,10" the blank stands where a comma is needed, so 7 alone is taken. White space and a
    // sign before a number are accepted, and a fifth number is ignored.
    const Case cases[] = {
        {"1,2,3,4", 1, 2, 3, 4}, {"5,6", 5, 6, 0, 0},       {"7 ,8,9,10", 7, 0, 0, 0},
        {"x,1,2,3", 0, 0, 0, 0}, {"1,2,3,4,5", 1, 2, 3, 4}, {"-1,+2, 3,\t4", -1, 2, 3, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        DescriptionReading r;
        r.read(inTemplate(std::string("<knob size=\"") + c.size + "\"/>"));
        const ControlDesc d = r.controls()[0];
        EXPECT_EQ(c.x, d.x);
        EXPECT_EQ(c.y, d.y);
        EXPECT_EQ(c.width, d.width);
        EXPECT_EQ(c.height, d.height);
    }
}

TEST(XmlParserControls, DrawModeCutsTheFractionOfTheWholeNumber)
{
    // The fraction is cut toward zero, and values outside the 32-bit range stop at its ends.
    // 16777217 is 2^24 + 1, which a float would turn into 16777216, so the conversion must not
    // pass through float. The lowest value is written as a subtraction because 2147483648 does not
    // fit an int.
    const std::pair<const char*, int32_t> cases[] = {
        {"-2.9", -2},
        {"2.9", 2},
        {"16777217.5", 16777217},  // beyond float digits
        {"3e9", 2147483647},
        {"-3e9", -2147483647 - 1},
        {"x", 0},
    };
    for (const auto& [text, drawMode] : cases)
    {
        SCOPED_TRACE(text);
        DescriptionReading r;
        r.read(inTemplate(std::string("<knob drawMode=\"") + text + "\"/>"));
        EXPECT_EQ(drawMode, r.controls()[0].drawMode);
    }
}

TEST(XmlParserControls, BitmapNamesResolveOnlyWhenDeclaredBefore)
{
    DescriptionReading r;
    // The same background name is used before and after the resources. The early control is not
    // completed afterwards.
    r.read(inTemplate("<knob name=\"early\" background=\"bg\"/>") + kResources +
           inTemplate("<knob name=\"late\" background=\"bg\" handle=\"\" handleOver=\"nothing\"/>"));
    const std::vector<ControlDesc> c = r.controls();
    EXPECT_EQ(kNoBitmap, c[0].backgroundId);
    EXPECT_EQ(1001u, c[1].backgroundId);
    // An empty name and an undeclared one give the same result, kNoBitmap.
    EXPECT_EQ(kNoBitmap, c[1].handleId);
    EXPECT_EQ(kNoBitmap, c[1].handleOverId);
}

TEST(XmlParserControls, GroupPositionsCountEarlierMembers)
{
    DescriptionReading r;
    r.read(inTemplate("<b name=\"1\" group=\"G\"/><b name=\"2\" group=\"H\"/><b name=\"3\" group=\"G\"/>"
                      "<b name=\"4\" group=\"G\"/><b name=\"5\" group=\"\"/>"));
    std::vector<int32_t> positions;
    for (const ControlDesc& c : r.controls())
        positions.push_back(c.groupPosition);
    // G is joined by the first, third and fourth control, which get 0, 1 and 2. H counts
    // separately from 0, and an empty group name means no group, hence -1.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 2, -1}), positions);
}

TEST(XmlParserControls, ParameterBindingCoversTracks)
{
    DescriptionReading r;
    // The capture has to start before the reading, because the parser prints its warning to
    // standard output while it reads.
    testing::internal::CaptureStdout();
    r.read("<parameters><p name=\"first\"/><p name=\"N\" nTracks=\"3\"/><p name=\"last\"/></parameters>" +
           inTemplate("<knob name=\"k0\"/><knob name=\"k1\" parameter=\"N\"/><knob parameter=\"ghost\"/>"));
    const std::string printed = testing::internal::GetCapturedStdout();
    // The list is first, N, N1, N2, last, since three tracks mean the parameter itself plus two
    // numbered copies.
    const std::vector<OpcodeDesc> d = r.opcodes();
    EXPECT_EQ(-1, d[0].controlIndex);
    // Binding to N also binds its copies, so records 1 to 3 name control 1. The control itself
    // keeps just the index of the first of them.
    EXPECT_EQ(1, d[1].controlIndex);
    EXPECT_EQ(1, d[2].controlIndex);
    EXPECT_EQ(1, d[3].controlIndex);
    EXPECT_EQ(-1, d[4].controlIndex);
    EXPECT_EQ(1, r.controls()[1].parameter);
    EXPECT_EQ(-1, r.controls()[2].parameter);
    // Comparing the complete output also shows that k0, which has no parameter attribute, causes
    // no warning.
    EXPECT_EQ("\nWarning: Parameter \"ghost\" not found!\n", printed);
}

TEST(XmlParserControls, TracksPastTheEndOfTheListStopThere)
{
    DescriptionReading r;
    r.read("<parameters><p name=\"a\"/><p name=\"N\" nTracks=\"1\"/></parameters>");
    // N is replaced at index 1 and its copies go to the end: N1 at 2, N2 at 3, N3 at 4 and N4 at
    // 5.
    r.read("<parameters><p name=\"N\" nTracks=\"5\"/></parameters>");  // N, then N1..N4 appended
    // N3 carries the track count 5 of its source, so binding from index 4 would reach index 8. The
    // list ends at index 5, and the binding has to end there too.
    r.read(inTemplate("<knob parameter=\"N3\"/>"));
    const std::vector<OpcodeDesc> d = r.opcodes();
    ASSERT_EQ(6u, d.size());
    EXPECT_EQ(-1, d[3].controlIndex);
    EXPECT_EQ(0, d[4].controlIndex);  // N3
    EXPECT_EQ(0, d[5].controlIndex);  // N4, the end of the list
}

TEST(XmlParserControls, ParameterDeclaredAfterItsControlBindsOnTheSecondReading)
{
    const std::string text = inTemplate("<knob parameter=\"gain\"/>") + "<parameters><p name=\"gain\"/></parameters>";
    DescriptionReading r;
    testing::internal::CaptureStdout();
    r.read(text);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("\"gain\" not found"));
    EXPECT_EQ(-1, r.controls()[0].parameter);
    // The parameter list outlives the first reading, so gain is already known when the control is
    // read again.
    r.read(text);
    EXPECT_EQ(0, r.controls()[0].parameter);
}

TEST(XmlParserControls, ContainersAreNumberedPerText)
{
    const std::string text =
        "<template name=\"main\"><container name=\"c1\"><template name=\"inner\"><knob name=\"in1\"/>"
        "</template></container><knob name=\"out\"/><container name=\"c2\"/><Container name=\"C\"/>"
        "</template>";
    DescriptionReading r;
    // The second round shows that the numbering restarts with each text: c2 is again 2 and not 4.
    for (int reading = 0; reading < 2; ++reading)
    {
        SCOPED_TRACE(reading);
        r.read(text);
        std::vector<std::pair<std::string, int32_t>> seen;
        for (const ControlDesc& c : r.controls())
            seen.emplace_back(c.name, c.container);
        // A container carries its own number, and the controls inside it carry the same one. After
        // the closing tag the value is back at -1, as for out. "Container" with a capital is an
        // ordinary control and takes no number.
        EXPECT_EQ(
            (std::vector<std::pair<std::string, int32_t>>{{"c1", 1}, {"in1", 1}, {"out", -1}, {"c2", 2}, {"C", -1}}),
            seen);
    }
}

TEST(XmlParserControls, DuplicateNamesKeepEveryRecordAtItsIndex)
{
    DescriptionReading r;
    r.read("<parameters><p name=\"a\"/><p name=\"b\"/></parameters>" +
           inTemplate("<text/><knob name=\"Same\" parameter=\"a\"/><text/><slider name=\"Same\" parameter=\"b\"/>"));
    const std::vector<ControlDesc> c = r.controls();
    ASSERT_EQ(4u, c.size());
    // The unnamed controls and the repeated name all keep their own record, so an index stored in
    // a parameter can be used directly as a list position.
    for (std::size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(int32_t(i), c[i].index);
    EXPECT_STREQ("knob", c[1].type);
    EXPECT_STREQ("slider", c[3].type);
    // Parameter a leads to the first "Same" and b to the second, so the link rests on the index
    // and not on the name.
    EXPECT_EQ(1, r.opcodes()[0].controlIndex);
    EXPECT_EQ(3, r.opcodes()[1].controlIndex);
}

TEST(XmlParserControls, TemplateElementsHoldControlsAtAnyDepth)
{
    DescriptionReading r;
    // The template counts although it sits inside another element. The loose knob stands outside a
    // template and is not recorded.
    r.read("<outer><template><knob name=\"k\"/><template name=\"nested\"/></template></outer>"
           "<knob name=\"loose\"/>");
    const std::vector<ControlDesc> c = r.controls();
    ASSERT_EQ(2u, c.size());
    EXPECT_STREQ("k", c[0].name);
    EXPECT_STREQ("template", c[1].type);  // a template inside a template is also a control
}

TEST(XmlParserControls, LongValuesAreCutToTheirFields)
{
    DescriptionReading r;
    r.read(inTemplate("<knob name=\"" + std::string(70, 'n') + "\" fgColor=\"" + std::string(40, '1') +
                      "\" ToolTip=\"" + std::string(300, 'x') + "\"/>"));
    const ControlDesc c = r.controls()[0];
    // Comparing with a std::string checks the exact length as well: 70 characters are cut to 63,
    // 40 to 31 and 300 to 254, and the stored text must still end with a zero byte.
    EXPECT_EQ(std::string(63, 'n'), c.name);
    EXPECT_EQ(std::string(31, '1'), c.fgColor);
    EXPECT_EQ(std::string(254, 'x'), c.toolTip);
}
