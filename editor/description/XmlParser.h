#pragma once
// Reader of the editor description: turns its element starts and ends into parameter
// declarations (OpcodeDesc), resources, templates and control records (ControlDesc).
// Thread: the one that loads the description (GUI); never shared. Parameter, resource and
// template lists live as long as the reader; the control list describes the last text read.
// Each text is read as one document inside the synthetic root element "start".

#include "editor/description/ControlDesc.h"
#include "editor/description/DescriptionRecords.h"
#include "editor/description/expatpp.h"
#include "plugin_core/OpcodeDesc.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class XmlParser : public expatpp
{
public:
    static constexpr int kPieceBytes = 512;
    // Most parameter records a reader keeps, and the table size assumed when none is given.
    static constexpr int32_t kMaxParameters = 4096;

    // tableSize: the entries of the parameter table the records are for; a declaration with
    // more tracks than that, or one that would grow the list past kMaxParameters, is a reading
    // error.
    explicit XmlParser(int32_t tableSize = kMaxParameters);
    ~XmlParser() override;

    // Reads one text up to its end or its first NUL byte. Throws a std::string made of expat's
    // message (or the reader's own), " at line " and the line number when the text is not
    // well-formed or declares too many parameters; records made before the error stay.
    void parse(std::istream& input);

    int32_t getNumOpcodeDescs() const;
    void getOpcodeDescs(OpcodeDesc* out, int32_t n) const;  // at most the count
    int32_t getNumControlDescs() const;
    void getControlDescs(ControlDesc* out, int32_t n) const;  // at most the count
    int32_t getNumResources() const;
    void getResourceIds(uint32_t* ids, int32_t n) const;  // at most the count
    // Id of the resource that the last template background names; -1 when none does.
    int32_t getBackgroundId() const;

    void startElement(const XML_Char* name, const XML_Char** attributes) override;
    void endElement(const XML_Char* name) override;

    // Resolves the tooltip's escapes in place and measures its box with the width table.
    static void prepareToolTip(const uint32_t* charWidths, ControlDesc& control);
    static bool compareStyle(const OpcodeDesc& a, const OpcodeDesc& b);

private:
    static void initCharWidths(uint32_t* charWidths);
    void beginDocument();
    const char* parentElement() const;

    void readEncoding(const XML_Char** attributes);
    void readParameter(const XML_Char** attributes);
    void storeParameter(const OpcodeDesc& record);
    void endParameters();
    void readResource(const char* element, const XML_Char** attributes);
    void readTemplate(const XML_Char** attributes);
    void readControl(const char* element, const XML_Char** attributes);
    void bindParameter(ControlDesc& control, const char* parameterName);
    uint32_t resourceId(const char* name) const;
    [[noreturn]] void refuse(const char* reason) const;

    std::string m_sBackground;
    std::vector<std::string> m_vElements;
    std::vector<ControlDesc> m_vControlDescs;
    std::vector<OpcodeDesc> m_vOpcodeDescs;
    std::vector<ResourceDesc> m_vResources;
    std::vector<TemplateDesc> m_vTemplates;
    OpcodeDesc m_defaultOpcode;
    int32_t m_nDepth = 0;
    int32_t m_nContainer = -1;
    int32_t m_nContainerCount = 0;
    int32_t m_nTableSize;
    uint32_t m_nCharWidths[256];
};
