// Tooltip texts of the description: two-character escapes for line breaks and accented letters
// (resolved to Windows-1252 bytes) and the size of the box that the text needs.

#include "editor/description/XmlParser.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kDefaultCharWidth = 6;
constexpr int32_t kLineHeight = 12;
constexpr int32_t kBoxMargin = 2;
constexpr unsigned char kLineFeed = 10;

struct CharWidthGroup
{
    uint32_t width;
    const char* characters;
};

const CharWidthGroup kCharWidthGroups[] = {
    {2, "!il"},   {3, " .:;fjt|"}, {4, "()-,/1IJ[\\]rsz"}, {5, "023456789?L_acex{}"}, {7, "ACDGHNU"},
    {8, "MOQmw"}, {10, "W"},
};

struct Escape
{
    char lead;
    char letter;
    unsigned char byte;
};

const Escape kEscapes[] = {
    {'\\', 'n', kLineFeed}, {'\\', 'e', 0xE8}, {'\\', 'E', 0xC8}, {'/', 'e', 0xE9}, {'/', 'E', 0xC9}, {'!', 'e', 0xEA},
    {'!', 'E', 0xCA},       {'\\', 'a', 0xE0}, {'\\', 'A', 0xC0}, {'/', 'a', 0xE1}, {'/', 'A', 0xC1}, {'/', 'u', 0xFB},
    {'/', 'U', 0xDB},       {'\\', 'u', 0xF9}, {'\\', 'U', 0xD9}, {'/', 'o', 0xF4}, {'/', 'O', 0xD4}, {'%', 'e', 0xEB},
    {'%', 'E', 0xCB},       {'%', 'i', 0xEF},  {'%', 'I', 0xCF},  {'/', 'c', 0xE7}, {'/', 'C', 0xC7}, {'%', 'a', 0xE4},
    {'%', 'A', 0xC4},       {'%', 'o', 0xF6},  {'%', 'O', 0xD6},  {'%', 'u', 0xFC}, {'%', 'U', 0xDC},
};

// A pair that is not in the table gives null, and the caller then leaves both characters as they
// are. Case matters in the letter: a backslash before e gives 0xE8, before E 0xC8.
const Escape* findEscape(char lead, char letter)
{
    for (const Escape& e : kEscapes)
        if (e.lead == lead && e.letter == letter)
            return &e;
    return nullptr;
}
}  // namespace

// The table must have 256 entries, one for each byte value. The order counts: the default goes in
// first, then the exceptions overwrite it, so a character in no group, such as b, stays at 6.
void XmlParser::initCharWidths(uint32_t* charWidths)
{
    std::fill(charWidths, charWidths + 256, kDefaultCharWidth);
    // prepareToolTip adds a character's width before it tests for a line feed, so the line feed
    // must measure 0 or every broken line would come out too wide.
    charWidths[kLineFeed] = 0;
    for (const CharWidthGroup& group : kCharWidthGroups)
        for (const char* c = group.characters; *c != '\0'; ++c)
            charWidths[static_cast<unsigned char>(*c)] = group.width;
}

// Rewrites the text in place, which works because an escape only ever shortens it, then measures
// the result. Example: Hi, a line break escape and W give lines of 7 + 2 = 9 and 10, so the box is
// 10 + 2 = 12 wide and 12 * 2 + 2 = 26 high. An empty text still counts as one line: 2 wide, 14
// high.
void XmlParser::prepareToolTip(const uint32_t* charWidths, ControlDesc& control)
{
    char* text = control.toolTip;
    std::size_t length = std::strlen(text);
    int32_t lines = 1;
    // Written as i + 1 < length because length is unsigned: length - 1 would wrap around for an
    // empty text.
    for (std::size_t i = 0; i + 1 < length; ++i)
    {
        const Escape* escape = findEscape(text[i], text[i + 1]);
        if (escape == nullptr)
            continue;
        text[i] = static_cast<char>(escape->byte);
        // The ranges overlap, hence memmove. The terminator is not moved along, so it is written
        // once after the loop.
        std::memmove(text + i + 1, text + i + 2, length - i - 2);
        --length;
        if (escape->byte == kLineFeed)
            ++lines;
    }
    text[length] = '\0';

    uint32_t widest = 0;
    uint32_t line = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        // Without the cast an accented byte could be negative where char is signed, and would
        // index in front of the table.
        const auto c = static_cast<unsigned char>(text[i]);
        line += charWidths[c];
        if (c == kLineFeed)
        {
            widest = std::max(widest, line);
            line = 0;
        }
    }
    // The last line has no line feed behind it, so it is compared here.
    widest = std::max(widest, line);
    control.toolTipHeight = kLineHeight * lines + kBoxMargin;
    control.toolTipWidth = static_cast<int32_t>(widest) + kBoxMargin;
}
