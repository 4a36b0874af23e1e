/*
 * Checks the reading loop, the error reports and the accessors of the parser. A text is passed to
 * Expat in pieces of 512 bytes, may have several top-level elements and ends at its first zero
 * byte. Errors arrive as a std::string with Expat's message and the line. Parameters and resources
 * outlast a reading, even a failed one, while controls and line counting start anew with each
 * text.
 */
#include "DescriptionReading.h"
#include "tests/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
// Builds the expected text from Expat's own message, so the tests do not depend on its wording.
std::string expatError(XML_Error code, int line)
{
    return std::string(XML_ErrorString(code)) + " at line " + std::to_string(line);
}

// A parameter declaration padded with spaces inside its tag to exactly `bytes` bytes.
std::string paddedParameter(const std::string& name, std::size_t bytes)
{
    const std::string head = "<p name=\"" + name + "\"";
    const std::string tail = " label=\"dB\"/>";
    // The size must be at least that of head and tail together, or the unsigned subtraction wraps
    // and asks for a huge string. For "second" and 60 bytes they take 16 and 13, which leaves 31
    // blanks.
    return head + std::string(bytes - head.size() - tail.size(), ' ') + tail;
}
}  // namespace

TEST(XmlParserReading, EmptyStreamOnlyEmptiesTheControlList)
{
    DescriptionReading r;
    r.read("<parameters><p name=\"a\"/></parameters><template><knob name=\"k\"/></template>");
    ASSERT_EQ(1, r.parser.getNumControlDescs());
    EXPECT_EQ("", r.readError(""));
    // The control list is cleared at the start of a reading, even when there is nothing to read.
    // The parameter list is kept.
    EXPECT_EQ(0, r.parser.getNumControlDescs());
    EXPECT_EQ(1, r.parser.getNumOpcodeDescs());
}

TEST(XmlParserReading, TagsAcrossPieceBoundariesArriveWhole)
{
    struct Case
    {
        const char* what;
        std::size_t firstBytes;  // bytes before the second declaration
    };
    // After the second declaration come its 60 bytes and the 13 of the closing tag. With 500 bytes
    // ahead it covers bytes 500 to 559 and so crosses the boundary at 512; with 439 ahead the text
    // is exactly 512 bytes long.
    const Case cases[] = {
        {"tag split at the 512-byte boundary", 500},
        {"text of exactly one piece, then an empty read", 512 - 60 - 13},
        {"1000 bytes: pieces of 512 and 488", 1000 - 60 - 13},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string open = "<parameters>";
        const std::string close = "</parameters>";
        // firstBytes includes the opening parameters tag, so its 12 bytes are taken off the
        // padding.
        const std::string first = paddedParameter("first", c.firstBytes - open.size());
        const std::string text = open + first + paddedParameter("second", 60) + close;
        // Makes sure that the text has the length the case relies on, 60 + 13 bytes beyond
        // firstBytes. A wrong length would move the piece boundary and leave the case untested.
        ASSERT_EQ(c.firstBytes + 73, text.size());
        DescriptionReading r;
        ASSERT_EQ("", r.readError(text));
        const std::vector<OpcodeDesc> records = r.opcodes();
        ASSERT_EQ(2u, records.size());
        EXPECT_STREQ("second", records[1].name);
        EXPECT_STREQ("dB", records[1].label);
    }
}

// A tag that grows over several pieces is reported with the piece that completes it, also when
// that is the text's last piece (the reader never feeds a final piece).
TEST(XmlParserReading, TagLongerThanTwoPiecesAtTheEndOfTheText)
{
    // With the 12 bytes of the opening tag in front, the first two sizes spread over three pieces
    // and the last over five. Expat may put off reparsing a long unfinished token, so the end of
    // the text is where a tag could get lost.
    for (const std::size_t tagBytes : {1200u, 1500u, 2100u})
    {
        SCOPED_TRACE(tagBytes);
        DescriptionReading r;
        ASSERT_EQ("", r.readError("<parameters>" + paddedParameter("long", tagBytes) + "</parameters>"));
        const std::vector<OpcodeDesc> records = r.opcodes();
        ASSERT_EQ(1u, records.size());
        EXPECT_STREQ("long", records[0].name);
        EXPECT_EQ(0, records[0].index);  // the end of "parameters" was read too
    }
}

TEST(XmlParserReading, TextEndsAtTheFirstZeroByte)
{
    DescriptionReading r;
    std::string text = "<parameters><p name=\"a\"/></parameters><resources>";
    // The zero bytes come from the count constructor, since a zero inside a literal would end the
    // appended text.
    text += std::string(5, '\0') + "<<< not xml >>>";
    // The resources element is still open where the text ends, and that is not reported as an
    // error either.
    EXPECT_EQ("", r.readError(text));
    EXPECT_EQ(1, r.parser.getNumOpcodeDescs());
    EXPECT_EQ(0, r.parser.getNumResources());
}

TEST(XmlParserReading, SeveralTopLevelElementsAndRepeatedReadings)
{
    const std::string text = "<parameters><p name=\"a\"/><p name=\"b\" style=\"automatable\"/></parameters>"
                             "<resources><png name=\"bg\"/></resources>"
                             "<template name=\"main\" background=\"bg\"><knob name=\"k\" parameter=\"b\"/>"
                             "</template>";
    DescriptionReading once;
    once.read(text);
    DescriptionReading twice;
    twice.read(text);
    // Reading the same text again declares the same names, so the records are replaced and not
    // doubled, and ids and indexes stay the same.
    twice.read(text);
    EXPECT_EQ(once.opcodeNames(), twice.opcodeNames());
    EXPECT_EQ(once.resourceIds(), twice.resourceIds());
    EXPECT_EQ(once.parser.getBackgroundId(), twice.parser.getBackgroundId());
    ASSERT_EQ(1, twice.parser.getNumControlDescs());
    EXPECT_EQ(once.controls()[0].parameter, twice.controls()[0].parameter);
    EXPECT_EQ(1001, twice.parser.getBackgroundId());
}

TEST(XmlParserReading, VocabularyIsCaseSensitive)
{
    DescriptionReading r;
    // Differently spelled elements are no error. They are read as unknown ones and leave no
    // records.
    r.read("<Parameters><p name=\"a\"/></Parameters><TEMPLATE><knob/></TEMPLATE>"
           "<Resources><png name=\"x\"/></Resources>");
    EXPECT_EQ(0, r.parser.getNumOpcodeDescs());
    EXPECT_EQ(0, r.parser.getNumControlDescs());
    EXPECT_EQ(0, r.parser.getNumResources());
}

TEST(XmlParserReading, MalformedTextsReportExpatsMessageAndLine)
{
    struct Case
    {
        const char* text;
        XML_Error code;
        int line;
    };
    const Case cases[] = {
        {"<parameters>\n<p name=\"a\">\n</parameters>", XML_ERROR_TAG_MISMATCH, 3},
        {"<?xml version=\"1.0\"?><parameters/>", XML_ERROR_MISPLACED_XML_PI, 1},
        {"<a>\n\n\n<b x=\"1\" x=\"2\"/></a>", XML_ERROR_DUPLICATE_ATTRIBUTE, 4},
        {"<a>\n<b x=1/></a>", XML_ERROR_INVALID_TOKEN, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        DescriptionReading r;
        EXPECT_EQ(expatError(c.code, c.line), r.readError(c.text));
    }
}

TEST(XmlParserReading, RecordsBeforeAnErrorStayAndTheNextTextReadsAfresh)
{
    DescriptionReading r;
    EXPECT_EQ(expatError(XML_ERROR_TAG_MISMATCH, 2),
              r.readError("<parameters><p name=\"kept\"/></parameters>\n<a></b>"));
    // Records are stored while the text is read, so the parameter from before the bad tag remains.
    EXPECT_EQ(1, r.parser.getNumOpcodeDescs());

    // A failed reading does not poison the reader, and each text counts lines from its start.
    EXPECT_EQ("", r.readError("<parameters><p name=\"next\"/></parameters>"));
    // Both kept and next are in the list, which shows that the failed reading was not undone.
    EXPECT_EQ(2, r.parser.getNumOpcodeDescs());
    EXPECT_EQ(expatError(XML_ERROR_TAG_MISMATCH, 2), r.readError("\n<a></b>"));
}

TEST(XmlParserReading, TextCutOffInsideAnElementDoesNotLeakIntoTheNextText)
{
    DescriptionReading r;
    // The missing closing tag is no error, but the step that sorts and numbers the list does not
    // run.
    r.read("<parameters><p name=\"a\"/>");
    EXPECT_EQ(-1, r.opcodes()[0].index);  // the list was never numbered

    r.read("<parameters><p name=\"b\"/></parameters><template><knob parameter=\"b\"/></template>");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), r.opcodeNames());
    // The closing tag of the second text numbers the complete list, including the record left from
    // the first.
    EXPECT_EQ(0, r.opcodes()[0].index);
    ASSERT_EQ(1, r.parser.getNumControlDescs());
    EXPECT_EQ(1, r.controls()[0].parameter);
}

TEST(XmlParserAccessors, CopyAtMostTheCount)
{
    DescriptionReading r;
    r.read("<resources><png name=\"a\"/><png name=\"b\" id=\"9\"/></resources>");
    // 77 marks untouched elements. The count of 4 is larger than the two resources, so the rest of
    // the array must keep it.
    uint32_t ids[4] = {77, 77, 77, 77};
    r.parser.getResourceIds(ids, 4);
    EXPECT_EQ(1001u, ids[0]);
    EXPECT_EQ(9u, ids[1]);
    EXPECT_EQ(77u, ids[2]);

    OpcodeDesc none[1];
    none[0].index = 42;
    // No parameter has been read, so nothing is copied and the element keeps its 42.
    r.parser.getOpcodeDescs(none, 1);
    EXPECT_EQ(42, none[0].index);
}

TEST(XmlParserAccessors, BackgroundWithoutAResourceIsMinusOne)
{
    DescriptionReading r;
    EXPECT_EQ(-1, r.parser.getBackgroundId());
    r.read("<resources><png name=\"a\"/><png name=\"b\"/></resources>"
           "<template background=\"missing\"/>");
    // An unknown background name gives -1 here, the same as before the first reading.
    EXPECT_EQ(-1, r.parser.getBackgroundId());
    r.read("<template name=\"one\" background=\"a\"/><template name=\"two\" background=\"b\"/>");
    // The resource names are known from the previous reading, and the later of the two templates
    // decides: b is the second resource, hence 1002.
    EXPECT_EQ(1002, r.parser.getBackgroundId());
}

TEST(XmlParserNumbers, DecimalPointUnderACommaLocale)
{
    DescriptionReading r;
    {
        // The scope object limits the changed locale to this block. The reader is declared outside
        // it, so the results can be checked after the block.
        const CCommaLocaleScope comma(LC_ALL);
        if (!comma.found())
            GTEST_SKIP() << "no locale with a decimal comma is installed";
        // A conversion that followed the C locale would stop at the point and read -12.5 as -12,
        // and it would accept 0,5 as 0.5. The parser has to do the opposite, so the step stops at
        // the comma and gives 0.
        r.read("<parameters><p name=\"a\" min=\"-12.5\" max=\"2.25\" step=\"0,5\"/></parameters>"
               "<template><knob base=\"10.5\" alpha=\"0.25\"/></template>");
    }
    const OpcodeDesc a = r.opcodes()[0];
    EXPECT_EQ(-12.5f, a.min);
    EXPECT_EQ(2.25f, a.max);
    EXPECT_EQ(0.0f, a.step);
    EXPECT_EQ(10.5f, r.controls()[0].logBase);
    EXPECT_EQ(0.25f, r.controls()[0].alpha);
}
