/*
 * Keeps a single parser alive between readings, so a test can see what one text leaves behind for
 * the next. The list methods size a vector from the parser's count and let the parser fill it,
 * which makes their results snapshots that later readings do not change.
 */
#pragma once
// Reads hand-written description texts with one XmlParser and copies its lists out.

#include "editor/description/XmlParser.h"

#include <sstream>
#include <string>
#include <vector>

struct DescriptionReading
{
    XmlParser parser;

    void read(const std::string& text)
    {
        std::istringstream in(text);
        parser.parse(in);
    }

    // The text of the exception that reading throws; empty when it reads without error.
    std::string readError(const std::string& text)
    {
        // The parser reports a bad text by throwing a std::string. Exceptions of other types pass
        // through and fail the test.
        try
        {
            read(text);
        }
        catch (const std::string& error)
        {
            return error;
        }
        return {};
    }

    std::vector<OpcodeDesc> opcodes() const
    {
        // The vector needs its full size before the call, because the getter writes into existing
        // elements and takes their number as its limit.
        std::vector<OpcodeDesc> out(std::size_t(parser.getNumOpcodeDescs()));
        parser.getOpcodeDescs(out.data(), int32_t(out.size()));
        return out;
    }

    std::vector<ControlDesc> controls() const
    {
        std::vector<ControlDesc> out(std::size_t(parser.getNumControlDescs()));
        parser.getControlDescs(out.data(), int32_t(out.size()));
        return out;
    }

    std::vector<uint32_t> resourceIds() const
    {
        std::vector<uint32_t> out(std::size_t(parser.getNumResources()));
        parser.getResourceIds(out.data(), int32_t(out.size()));
        return out;
    }

    std::vector<std::string> opcodeNames() const
    {
        std::vector<std::string> names;
        // The temporary vector lives until the loop ends, and the names are copied into strings
        // that outlast it.
        for (const OpcodeDesc& d : opcodes())
            names.emplace_back(d.name);
        return names;
    }
};
