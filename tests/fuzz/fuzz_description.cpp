// The description reader on any text: it reads, or refuses with its error text, in bounded
// time and memory, and its lists copy out whole.

#include "editor/description/XmlParser.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XmlParser parser(14);
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        parser.parse(text);
    }
    catch (const std::string&)
    {
        return 0;
    }
    std::vector<OpcodeDesc> opcodes(std::size_t(parser.getNumOpcodeDescs()));
    parser.getOpcodeDescs(opcodes.data(), int32_t(opcodes.size()));
    std::vector<ControlDesc> controls(std::size_t(parser.getNumControlDescs()));
    parser.getControlDescs(controls.data(), int32_t(controls.size()));
    std::vector<uint32_t> ids(std::size_t(parser.getNumResources()));
    parser.getResourceIds(ids.data(), int32_t(ids.size()));
    parser.getBackgroundId();
    return 0;
}
