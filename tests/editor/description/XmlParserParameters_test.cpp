/*
 * Checks how the children of a parameters element become records: defaults, number conversion,
 * style words, tracks, limits and encoding. A record joins the list when its tag is read, and the
 * closing parameters tag then sorts the list by style and numbers it. A declaration with a known
 * name replaces the existing record, and the list persists between readings, so tests that need a
 * clean list create a new parser. Encoding settings persist in the same way.
 */
#include "DescriptionReading.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// The closing tag is part of what is tested, because records have the index -1 until it is read.
std::string inParameters(const std::string& declarations)
{
    return "<parameters>" + declarations + "</parameters>";
}
}  // namespace

TEST(XmlParserParameters, NameOnlyTakesTheDefaults)
{
    DescriptionReading r;
    r.read(inParameters("<p name=\"N\"/>"));
    ASSERT_EQ(1, r.parser.getNumOpcodeDescs());
    const OpcodeDesc d = r.opcodes()[0];
    EXPECT_EQ(0, d.index);
    EXPECT_STREQ("N", d.name);
    EXPECT_STREQ("N", d.friendlyName);
    EXPECT_STREQ("", d.label);
    EXPECT_EQ(0.0f, d.min);
    EXPECT_EQ(1.0f, d.max);
    EXPECT_EQ(0.1f, d.step);
    EXPECT_EQ(0.0f, float(d.value));
    EXPECT_EQ(0.0f, d.defaultValue);
    EXPECT_EQ(4, d.size);
    EXPECT_EQ(0, d.nTracks);
    // A missing style gives -1, whereas a style attribute with an unknown word gives 3.
    EXPECT_EQ(-1, d.style);
    EXPECT_EQ(1, d.tracked);
    EXPECT_EQ(1, int(d.changed));
    EXPECT_EQ(-1, d.controlIndex);
    EXPECT_STREQ("Ansi", d.locale);
    EXPECT_EQ(0, d.utf8);
}

TEST(XmlParserParameters, EveryAttribute)
{
    DescriptionReading r;
    // The element's own name, freq, does not matter for the record. The blank before -12.5 is
    // skipped, 2e1 is read as 20, and the unknown attribute is ignored.
    r.read(inParameters("<freq name=\"Freq1\" friendlyName=\"Frequency 1\" label=\"Hz\" min=\" -12.5\""
                        " max=\"2e1\" step=\"0.25\" default=\"1,5\" size=\"4100\" nTracks=\"-2\""
                        " style=\"external\" unknown=\"x\"/>"));
    const OpcodeDesc d = r.opcodes()[0];
    EXPECT_STREQ("Freq1", d.name);
    EXPECT_STREQ("Frequency 1", d.friendlyName);
    EXPECT_STREQ("Hz", d.label);
    EXPECT_EQ(-12.5f, d.min);
    EXPECT_EQ(20.0f, d.max);
    EXPECT_EQ(0.25f, d.step);
    EXPECT_EQ(1.0f, float(d.value));  // only the digits before a decimal comma
    EXPECT_EQ(1.0f, d.defaultValue);
    EXPECT_EQ(4100, d.size);
    // A negative track count is stored as it is written.
    EXPECT_EQ(-2, d.nTracks);
    EXPECT_EQ(2, d.style);
}

TEST(XmlParserParameters, ValueConversions)
{
    struct Case
    {
        const char* attributes;
        float min;
        int32_t size;
    };
    // The longest leading number counts and the rest is ignored: " -7kB" gives -7, and "3.9" gives
    // 3 as a size. Text that does not start with a decimal number gives 0, which includes "inf"
    // and "+-1", and "0x10" stops after its first digit. Overflow differs by type: sizes stop at
    // the ends of the 32-bit range, while a float that is too large becomes 0.
    const Case cases[] = {
        {"min=\"abc\" size=\"x\"", 0.0f, 0},
        {"min=\"+3.5x\" size=\" -7kB\"", 3.5f, -7},
        {"min=\"0x10\" size=\"99999999999\"", 0.0f, 2147483647},
        {"min=\"inf\" size=\"-99999999999\"", 0.0f, -2147483647 - 1},
        {"min=\"\" size=\"\"", 0.0f, 0},
        {"min=\".5\" size=\"+12\"", 0.5f, 12},
        {"min=\"-.25e1\" size=\"3.9\"", -2.5f, 3},
        {"min=\"1e2x\" size=\"-0\"", 100.0f, 0},
        {"min=\"+-1\" size=\"+-1\"", 0.0f, 0},
        {"min=\"1e39\" size=\"1\"", 0.0f, 1},  // beyond the float range
        // Read in double precision, then rounded to float: just above the midpoint between 1
        // and the next float, the double is the midpoint itself, which rounds to even (1).
        {"min=\"1.00000005960464477539062500000000001\" size=\"1\"", 1.0f, 1},
        {"min=\"1.0000000596047\" size=\"1\"", 1.00000012f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        DescriptionReading r;
        r.read(inParameters(std::string("<p name=\"a\" ") + c.attributes + "/>"));
        EXPECT_EQ(c.min, r.opcodes()[0].min);
        EXPECT_EQ(c.size, r.opcodes()[0].size);
    }
}

TEST(XmlParserParameters, FriendlyNameFallsBackToTheName)
{
    DescriptionReading r;
    r.read(inParameters("<p name=\"a\" friendlyName=\"\"/><p friendlyName=\"x\"/><p/>"));
    const std::vector<OpcodeDesc> d = r.opcodes();
    // The second unnamed declaration replaces the first, so its friendly name "x" is lost.
    ASSERT_EQ(2u, d.size());  // the two unnamed declarations share the empty name
    EXPECT_STREQ("a", d[0].friendlyName);
    EXPECT_STREQ("", d[1].name);
    // With no friendly name given, the fallback copies the name, which is empty here.
    EXPECT_STREQ("", d[1].friendlyName);
}

TEST(XmlParserParameters, StyleWords)
{
    // A word must match exactly, including case and blanks. Whatever else the attribute contains,
    // even an empty text, gives 3.
    const std::pair<const char*, int32_t> cases[] = {
        {"automatable", 0},  {"controlable", 1}, {"external", 2}, {"Automatable", 3}, {"controllable", 3}, {"", 3},
        {"automatable ", 3},
    };
    for (const auto& [word, style] : cases)
    {
        SCOPED_TRACE(word);
        DescriptionReading r;
        r.read(inParameters(std::string("<p name=\"a\" style=\"") + word + "\"/>"));
        EXPECT_EQ(style, r.opcodes()[0].style);
    }
}

TEST(XmlParserParameters, EndOfParametersSortsStablyByStyleAndNumbers)
{
    DescriptionReading r;
    r.read(inParameters("<p name=\"ext\" style=\"external\"/><p name=\"plain\"/>"
                        "<p name=\"auto1\" style=\"automatable\"/><p name=\"auto2\" style=\"automatable\"/>"
                        "<p name=\"ctl\" style=\"controlable\"/>"));
    // The sort keys are -1 for plain, 0 for both auto parameters, 1 for ctl and 2 for ext. auto1
    // stays ahead of auto2 because equal styles keep their order of declaration.
    EXPECT_EQ((std::vector<std::string>{"plain", "auto1", "auto2", "ctl", "ext"}), r.opcodeNames());
    const std::vector<OpcodeDesc> d = r.opcodes();
    // The numbers are given after sorting, so they match the list positions and not the order in
    // the text.
    for (std::size_t i = 0; i < d.size(); ++i)
        EXPECT_EQ(int32_t(i), d[i].index);
}

TEST(XmlParserParameters, TracksAddNumberedCopies)
{
    DescriptionReading r;
    r.read(inParameters("<p name=\"N1\" label=\"old\"/>"
                        "<p name=\"N\" friendlyName=\"Band\" nTracks=\"3\" max=\"5\"/>"
                        "<p name=\"One\" nTracks=\"1\"/>"));
    // Three tracks of N need N, N1 and N2. N1 already exists and keeps its place at the front, N
    // and N2 are appended, and a track count of 1 adds no copy to One.
    EXPECT_EQ((std::vector<std::string>{"N1", "N", "N2", "One"}), r.opcodeNames());
    const std::vector<OpcodeDesc> d = r.opcodes();
    // Copies take over the friendly name, the maximum and the track count of N; no number is added
    // to the friendly name.
    for (int i : {0, 1, 2})
    {
        EXPECT_STREQ("Band", d[i].friendlyName);
        EXPECT_EQ(5.0f, d[i].max);
        EXPECT_EQ(3, d[i].nTracks);
    }
    EXPECT_STREQ("", d[0].label);  // N1 overwritten in place
}

TEST(XmlParserParameters, TrackCountsAndParameterListsAreBoundedByTheTable)
{
    std::string many;
    // The bound is inclusive on purpose, which makes one declaration more than the table holds.
    for (int i = 0; i <= XmlParser::kMaxParameters; ++i)
        many += "<p name=\"p" + std::to_string(i) + "\"/>";
    // A count equal to the table size still fits: 14 tracks give 14 records. With 15 the
    // declaration is refused before a record of N is added, so just a remains, and the huge count
    // of the third case is refused without making a single copy.
    struct Case
    {
        int32_t tableSize;
        std::string declarations;
        const char* error;  // empty: read
        std::size_t records;
    } const cases[] = {
        {14, "<p name=\"N\" nTracks=\"14\"/>", "", 14},
        {14, "<p name=\"a\"/>\n<p name=\"N\" nTracks=\"15\"/>", "more tracks than the parameter table holds at line 2",
         1},
        {XmlParser::kMaxParameters, "<p name=\"N\" nTracks=\"1000000000\"/>",
         "more tracks than the parameter table holds at line 1", 0},
        {XmlParser::kMaxParameters, many, "too many parameters at line 1", std::size_t(XmlParser::kMaxParameters)},
    };
    for (const Case& c : cases)
    {
        // The table size goes to the constructor, so this test needs its own parser instead of
        // DescriptionReading.
        XmlParser parser(c.tableSize);
        std::istringstream in(inParameters(c.declarations));
        std::string error;
        try
        {
            parser.parse(in);
        }
        catch (const std::string& thrown)
        {
            error = thrown;
        }
        // The message is limited to 60 characters because the last case has a very long
        // declaration text.
        EXPECT_EQ(error, c.error) << c.declarations.substr(0, 60);
        EXPECT_EQ(std::size_t(parser.getNumOpcodeDescs()), c.records) << c.declarations.substr(0, 60);
    }
}

TEST(XmlParserParameters, LaterDeclarationReplacesInPlace)
{
    DescriptionReading r;
    r.read(inParameters("<p name=\"a\" max=\"2\"/><p name=\"b\"/>"));
    // The second text names a alone. Its record changes where it stands, and b stays although it
    // is not declared again.
    r.read(inParameters("<p name=\"a\" max=\"3\"/>"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), r.opcodeNames());
    EXPECT_EQ(3.0f, r.opcodes()[0].max);
}

TEST(XmlParserParameters, EncodingChangesTheDefaultForLaterDeclarations)
{
    // The encoding element stands between the two declarations, so just the later one is read with
    // the new settings.
    const std::string text = inParameters("<p name=\"early\"/>") + "<encoding format=\"UTF8\" locale=\"de_CH\"/>" +
                             inParameters("<p name=\"late\"/>");
    DescriptionReading r;
    r.read(text);
    std::vector<OpcodeDesc> d = r.opcodes();
    EXPECT_EQ(0, d[0].utf8);
    EXPECT_STREQ("Ansi", d[0].locale);
    EXPECT_EQ(1, d[1].utf8);
    EXPECT_STREQ("de_CH", d[1].locale);

    r.read(text);  // the second reading reaches the earlier declaration too
    d = r.opcodes();
    // The early record was declared again while the setting from the first reading was still in
    // force, and so it was replaced with the flag set.
    EXPECT_EQ(1, d[0].utf8);

    r.read("<encoding format=\"ANSI\"/>" + inParameters("<p name=\"after\"/>"));
    EXPECT_EQ(1, r.opcodes()[2].utf8);  // nothing sets the flag back
}

TEST(XmlParserParameters, OnlyDirectChildrenDeclare)
{
    DescriptionReading r;
    // The group element is itself a direct child and so becomes the parameter outer; inner lies
    // one level deeper and is skipped. A parameters element counts even when it is nested in
    // another element.
    r.read(inParameters("<group name=\"outer\"><p name=\"inner\"/></group>") +
           "<other><parameters><p name=\"deep\"/></parameters></other>");
    EXPECT_EQ((std::vector<std::string>{"outer", "deep"}), r.opcodeNames());
}

TEST(XmlParserParameters, LongTextsAreCutToTheirFields)
{
    const std::string longName(80, 'n');
    DescriptionReading r;
    // The encoding has to come before b, as the locale is copied into a record at its declaration.
    r.read(inParameters("<p name=\"" + longName + "\" label=\"" + std::string(70, 'l') + "\"/>") +
           "<encoding locale=\"" + std::string(40, 'x') + "\"/>" + inParameters("<p name=\"b\"/>"));
    const std::vector<OpcodeDesc> d = r.opcodes();
    // The name and the label keep 63 of their characters and the locale 31.
    EXPECT_EQ(std::string(63, 'n'), d[0].name);
    EXPECT_EQ(std::string(63, 'l'), d[0].label);
    EXPECT_EQ(std::string(31, 'x'), d[1].locale);
}
