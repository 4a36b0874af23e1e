/*
 * Feeds short XML texts to a recording subclass of the parser and compares the collected events
 * with those expected. The recorder makes the parser's feed, reset and error queries public, and
 * turns each callback into a string, so one vector shows both content and order. Errors and
 * handler exceptions end a document, and resetDocument has to come before the next one.
 */
#include "editor/description/expatpp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
class CRecorder : public expatpp
{
public:
    using expatpp::currentLine;
    using expatpp::errorCode;
    using expatpp::feed;
    using expatpp::resetDocument;

    void startElement(const XML_Char* name, const XML_Char** attributes) override
    {
        // The throw comes before the push, so the failing element leaves no event of its own.
        if (std::strcmp(name, "boom") == 0)
            throw std::runtime_error("boom");
        std::string event = std::string("<") + name;
        // Expat passes names and values alternately and ends the array with a null pointer, hence
        // the step of 2.
        for (const XML_Char** a = attributes; *a != nullptr; a += 2)
            event += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(event);
    }
    void endElement(const XML_Char* name) override { events.push_back(std::string("/") + name); }

    std::vector<std::string> events;
};
}  // namespace

TEST(expatpp, ForwardsElementEventsAcrossPieces)
{
    CRecorder parser;
    // These 13 bytes end inside the tag of b, after its attribute name, so b can be reported only
    // once the next piece completes it.
    EXPECT_TRUE(parser.feed("<a x=\"1\"><b y", 13, false));
    EXPECT_TRUE(parser.feed("=\"2\"/>", 6, false));
    EXPECT_TRUE(parser.feed("</a>", 4, true));
    EXPECT_EQ((std::vector<std::string>{"<a x=1", "<b y=2", "/b", "/a"}), parser.events);
}

TEST(expatpp, HandlerExceptionStopsTheParserAndReachesTheCaller)
{
    CRecorder parser;
    EXPECT_THROW(parser.feed("<a><boom/><c/></a>", 18, false), std::runtime_error);
    EXPECT_EQ((std::vector<std::string>{"<a"}), parser.events);

    parser.resetDocument();
    // The events belong to the recorder, so "<a" would still stand in front without this.
    parser.events.clear();
    EXPECT_TRUE(parser.feed("<d/>", 4, false));
    EXPECT_EQ((std::vector<std::string>{"<d", "/d"}), parser.events);
}

TEST(expatpp, ResetStartsANewDocument)
{
    CRecorder parser;
    EXPECT_FALSE(parser.feed("<a>\n\n</b>", 9, false));
    EXPECT_EQ(XML_ERROR_TAG_MISMATCH, parser.errorCode());
    EXPECT_EQ(3u, parser.currentLine());
    EXPECT_FALSE(parser.feed("<a/>", 4, false));  // an error stays until the reset

    parser.resetDocument();
    EXPECT_TRUE(parser.feed("<a>\n</a>", 8, true));
    EXPECT_EQ(XML_ERROR_NONE, parser.errorCode());
    EXPECT_EQ(2u, parser.currentLine());
}
