/*
 * Loads the description once in the constructor, copying the parser's control and parameter
 * records into two vectors. The lookups return references into these, valid as long as the layout
 * lives.
 */
#include "tools/build/CDescriptionLayout.h"

#include "editor/description/XmlParser.h"

#include <fstream>
#include <stdexcept>

CDescriptionLayout::CDescriptionLayout(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    XmlParser parser;
    try
    {
        parser.parse(in);
    }
    catch (const std::string& error)
    {
        // The parser throws plain strings; rethrown as a runtime_error, the message reaches
        // callers that catch std::exception.
        throw std::runtime_error(path + ": " + error);
    }
    m_vControls.resize(std::size_t(parser.getNumControlDescs()));
    parser.getControlDescs(m_vControls.data(), int32_t(m_vControls.size()));
    m_vOpcodes.resize(std::size_t(parser.getNumOpcodeDescs()));
    parser.getOpcodeDescs(m_vOpcodes.data(), int32_t(m_vOpcodes.size()));
}

const ControlDesc& CDescriptionLayout::control(const std::string& name) const
{
    // The first control of that name wins.
    for (const ControlDesc& c : m_vControls)
        if (name == c.name)
            return c;
    throw std::runtime_error("the description has no control " + name);
}

const OpcodeDesc& CDescriptionLayout::parameterOf(const ControlDesc& control) const
{
    // The sign is tested first, since a negative index would turn huge as size_t.
    if (control.parameter < 0 || std::size_t(control.parameter) >= m_vOpcodes.size())
        throw std::runtime_error(std::string("control ") + control.name + " is bound to no parameter");
    return m_vOpcodes[std::size_t(control.parameter)];
}
