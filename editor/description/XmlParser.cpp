#include "editor/description/XmlParser.h"

#include "editor/description/DescriptionValues.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <istream>
#include <string_view>

static_assert(sizeof(XML_Char) == 1, "the description is read as UTF-8 bytes");

namespace
{
constexpr char kRootStart[] = "<start>";
constexpr char kRootEnd[] = "</start>";
constexpr int32_t kFirstResourceId = 1001;
constexpr int32_t kFirstTemplateId = 2001;
constexpr int kSizeNumbers = 4;

// Lookup predicate of the lists: same length and same bytes.
struct NameEquals
{
    std::string_view key;

    bool operator()(const OpcodeDesc& r) const { return key == std::string_view(r.name); }
    bool operator()(const ControlDesc& r) const { return key == std::string_view(r.name); }
    bool operator()(const ResourceDesc& r) const { return key == r.name; }
    bool operator()(const TemplateDesc& r) const { return key == r.name; }
};

bool equals(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Attribute lists are name, value, name, value, ..., null.
template <typename Visit>
void forEachAttribute(const XML_Char** attributes, Visit visit)
{
    for (const XML_Char** a = attributes; a != nullptr && a[0] != nullptr; a += 2)
        visit(a[0], a[1] != nullptr ? a[1] : "");
}

int32_t styleNumber(const char* word)
{
    if (equals(word, "automatable"))
        return 0;
    if (equals(word, "controlable"))
        return 1;
    if (equals(word, "external"))
        return 2;
    return 3;
}

const char* resourceType(const char* element)
{
    if (equals(element, "png"))
        return "PNG";
    if (equals(element, "cursor"))
        return "CURSOR";
    if (equals(element, "icon"))
        return "ICON";
    return "BITMAP";
}
}  // namespace

XmlParser::XmlParser(int32_t tableSize) : m_nTableSize(std::clamp(tableSize, 0, kMaxParameters))
{
    initCharWidths(m_nCharWidths);
    feed(kRootStart, int(sizeof(kRootStart) - 1), false);
}

XmlParser::~XmlParser()
{
    try
    {
        feed(kRootEnd, int(sizeof(kRootEnd) - 1), true);
    }
    catch (...)
    {
        // The closing piece's result is not examined.
    }
}

void XmlParser::beginDocument()
{
    resetDocument();
    m_vElements.clear();
    m_nDepth = 0;
    m_nContainer = -1;
    feed(kRootStart, int(sizeof(kRootStart) - 1), false);
}

void XmlParser::parse(std::istream& input)
{
    m_vControlDescs.clear();
    m_nContainerCount = 0;
    beginDocument();

    char piece[kPieceBytes];
    for (;;)
    {
        input.read(piece, kPieceBytes);
        const auto r = static_cast<int>(input.gcount());
        const char* nul = static_cast<const char*>(std::memchr(piece, 0, std::size_t(r)));
        const int n = nul != nullptr ? int(nul - piece) : r;
        if (!feed(piece, n, false))
            throw std::string(errorText()) + " at line " + std::to_string(currentLine());
        if (n != kPieceBytes)
            break;
    }
}

const char* XmlParser::parentElement() const
{
    return m_vElements.size() >= 2 ? m_vElements[m_vElements.size() - 2].c_str() : nullptr;
}

void XmlParser::startElement(const XML_Char* name, const XML_Char** attributes)
{
    m_vElements.emplace_back(name);
    ++m_nDepth;
    const char* parent = parentElement();
    const bool inParameters = parent != nullptr && equals(parent, "parameters");
    const bool inResources = parent != nullptr && equals(parent, "resources");
    const bool inTemplate = parent != nullptr && equals(parent, "template");

    if (equals(name, "encoding"))
        readEncoding(attributes);
    if (inParameters)
        readParameter(attributes);
    if (inResources &&
        (equals(name, "bitmap") || equals(name, "png") || equals(name, "cursor") || equals(name, "icon")))
        readResource(name, attributes);
    if (equals(name, "template"))
        readTemplate(attributes);
    if (inTemplate)
        readControl(name, attributes);
}

void XmlParser::endElement(const XML_Char* name)
{
    if (equals(name, "parameters"))
        endParameters();
    if (equals(name, "container"))
        m_nContainer = -1;
    if (m_nDepth != 0 && !m_vElements.empty())
        m_vElements.pop_back();
    if (m_nDepth > 0)
        --m_nDepth;
}

// Parameters --------------------------------------------------------------------------------

void XmlParser::readEncoding(const XML_Char** attributes)
{
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (equals(name, "format") && equals(value, "UTF8"))
            m_defaultOpcode.utf8 = 1;
        else if (equals(name, "locale"))
            copyText(m_defaultOpcode.locale, value);
    });
}

void XmlParser::readParameter(const XML_Char** attributes)
{
    OpcodeDesc record = m_defaultOpcode;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (equals(name, "name"))
            copyText(record.name, value);
        else if (equals(name, "friendlyName"))
            copyText(record.friendlyName, value);
        else if (equals(name, "label"))
            copyText(record.label, value);
        else if (equals(name, "min"))
            record.min = readDecimal(value);
        else if (equals(name, "max"))
            record.max = readDecimal(value);
        else if (equals(name, "step"))
            record.step = readDecimal(value);
        else if (equals(name, "default"))
            record.value = record.defaultValue = readDecimal(value);
        else if (equals(name, "size"))
            record.size = readInteger(value);
        else if (equals(name, "nTracks"))
            record.nTracks = readInteger(value);
        else if (equals(name, "style"))
            record.style = styleNumber(value);
    });
    if (record.friendlyName[0] == '\0')
        copyText(record.friendlyName, record.name);
    if (record.nTracks > m_nTableSize)
        refuse("more tracks than the parameter table holds");
    storeParameter(record);

    if (record.nTracks > 1)
    {
        const std::string base = record.name;
        for (int32_t k = 1; k < record.nTracks; ++k)
        {
            copyText(record.name, (base + std::to_string(k)).c_str());
            storeParameter(record);
        }
    }
}

void XmlParser::storeParameter(const OpcodeDesc& record)
{
    const auto found = std::find_if(m_vOpcodeDescs.begin(), m_vOpcodeDescs.end(), NameEquals{record.name});
    if (found != m_vOpcodeDescs.end())
        *found = record;
    else if (m_vOpcodeDescs.size() < std::size_t(kMaxParameters))
        m_vOpcodeDescs.push_back(record);
    else
        refuse("too many parameters");
}

void XmlParser::refuse(const char* reason) const
{
    // Raised from an element handler: expatpp stops the parser and parse() passes it on.
    throw std::string(reason) + " at line " + std::to_string(currentLine());
}

bool XmlParser::compareStyle(const OpcodeDesc& a, const OpcodeDesc& b)
{
    return a.style < b.style;
}

void XmlParser::endParameters()
{
    std::stable_sort(m_vOpcodeDescs.begin(), m_vOpcodeDescs.end(), &XmlParser::compareStyle);
    for (std::size_t i = 0; i < m_vOpcodeDescs.size(); ++i)
        m_vOpcodeDescs[i].index = static_cast<int32_t>(i);
}

// Resources and templates -------------------------------------------------------------------

void XmlParser::readResource(const char* element, const XML_Char** attributes)
{
    ResourceDesc record;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (equals(name, "name"))
            record.name = value;
        else if (equals(name, "path"))
            record.path = value;
        else if (equals(name, "id"))
            record.id = readInteger(value);
    });
    if (std::any_of(m_vResources.begin(), m_vResources.end(), NameEquals{record.name}))
        return;
    if (record.id < 0)
        record.id = kFirstResourceId + static_cast<int32_t>(m_vResources.size());
    record.type = resourceType(element);
    m_vResources.push_back(std::move(record));
}

void XmlParser::readTemplate(const XML_Char** attributes)
{
    TemplateDesc record;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (equals(name, "background"))
        {
            m_sBackground = value;
            record.background = value;
        }
        else if (equals(name, "name"))
            record.name = value;
    });
    const auto found = std::find_if(m_vTemplates.begin(), m_vTemplates.end(), NameEquals{record.name});
    if (found != m_vTemplates.end())
    {
        found->background = record.background;
        return;
    }
    record.id = kFirstTemplateId + static_cast<int32_t>(m_vTemplates.size());
    m_vTemplates.push_back(std::move(record));
}

uint32_t XmlParser::resourceId(const char* name) const
{
    if (name[0] == '\0')
        return kNoBitmap;
    const auto found = std::find_if(m_vResources.begin(), m_vResources.end(), NameEquals{name});
    return found != m_vResources.end() ? static_cast<uint32_t>(found->id) : kNoBitmap;
}

// Controls ----------------------------------------------------------------------------------

void XmlParser::readControl(const char* element, const XML_Char** attributes)
{
    if (equals(element, "container"))
        m_nContainer = ++m_nContainerCount;

    ControlDesc control;
    control.container = m_nContainer;
    forEachAttribute(attributes, [&](const char* name, const char* value) {
        if (equals(name, "name"))
            copyText(control.name, value);
        else if (equals(name, "style"))
            copyText(control.style, value);
        else if (equals(name, "size"))
        {
            int32_t numbers[kSizeNumbers];
            const int n = scanIntegers(value, numbers, kSizeNumbers);
            int32_t* fields[kSizeNumbers] = {&control.x, &control.y, &control.width, &control.height};
            for (int i = 0; i < n; ++i)
                *fields[i] = numbers[i];
        }
        else if (equals(name, "fontsize"))
            scanIntegers(value, &control.fontSize, 1);
        else if (equals(name, "fgColor"))
            copyText(control.fgColor, value);
        else if (equals(name, "bgColor"))
            copyText(control.bgColor, value);
        else if (equals(name, "handle"))
            control.handleId = resourceId(value);
        else if (equals(name, "background"))
            control.backgroundId = resourceId(value);
        else if (equals(name, "backgroundOver"))
            control.backgroundOverId = resourceId(value);
        else if (equals(name, "handleOver"))
            control.handleOverId = resourceId(value);
        else if (equals(name, "parameter"))
            bindParameter(control, value);
        else if (equals(name, "group") && value[0] != '\0')
        {
            copyText(control.group, value);
            control.groupPosition = static_cast<int32_t>(
                std::count_if(m_vControlDescs.begin(), m_vControlDescs.end(),
                              [&](const ControlDesc& c) { return equals(c.group, control.group); }));
        }
        else if (equals(name, "ButtonText"))
            copyText(control.buttonText, value);
        else if (equals(name, "ToolTip") && value[0] != '\0')
        {
            copyText(control.toolTip, value);
            prepareToolTip(m_nCharWidths, control);
            control.hasToolTip = 1;
        }
        else if (equals(name, "base"))
            control.logBase = readDecimal(value);
        else if (equals(name, "drawMode"))
            control.drawMode = readTruncated(value);
        else if (equals(name, "alpha"))
            control.alpha = readDecimal(value);
    });
    control.index = static_cast<int32_t>(m_vControlDescs.size());
    copyText(control.type, element);
    // Controls that share a name (unnamed ones among them) are all kept, each at its own index.
    m_vControlDescs.push_back(control);
}

void XmlParser::bindParameter(ControlDesc& control, const char* parameterName)
{
    const auto found = std::find_if(m_vOpcodeDescs.begin(), m_vOpcodeDescs.end(), NameEquals{parameterName});
    if (found == m_vOpcodeDescs.end())
    {
        std::printf("\nWarning: Parameter \"%s\" not found!\n", parameterName);
        return;
    }
    control.parameter = found->index;
    const auto controlIndex = static_cast<int32_t>(m_vControlDescs.size());
    found->controlIndex = controlIndex;
    const std::ptrdiff_t available = m_vOpcodeDescs.end() - found;
    const std::ptrdiff_t tracks = std::min<std::ptrdiff_t>(found->nTracks, available);
    for (std::ptrdiff_t k = 1; k < tracks; ++k)
        found[k].controlIndex = controlIndex;
}

// Accessors ---------------------------------------------------------------------------------

int32_t XmlParser::getNumOpcodeDescs() const
{
    return static_cast<int32_t>(m_vOpcodeDescs.size());
}

void XmlParser::getOpcodeDescs(OpcodeDesc* out, int32_t n) const
{
    const int32_t count = std::min(n, getNumOpcodeDescs());
    for (int32_t i = 0; i < count; ++i)
        out[i] = m_vOpcodeDescs[std::size_t(i)];
}

int32_t XmlParser::getNumControlDescs() const
{
    return static_cast<int32_t>(m_vControlDescs.size());
}

void XmlParser::getControlDescs(ControlDesc* out, int32_t n) const
{
    const int32_t count = std::min(n, getNumControlDescs());
    for (int32_t i = 0; i < count; ++i)
        out[i] = m_vControlDescs[std::size_t(i)];
}

int32_t XmlParser::getNumResources() const
{
    return static_cast<int32_t>(m_vResources.size());
}

void XmlParser::getResourceIds(uint32_t* ids, int32_t n) const
{
    const int32_t count = std::min(n, getNumResources());
    for (int32_t i = 0; i < count; ++i)
        ids[i] = static_cast<uint32_t>(m_vResources[std::size_t(i)].id);
}

int32_t XmlParser::getBackgroundId() const
{
    const auto found = std::find_if(m_vResources.begin(), m_vResources.end(), NameEquals{m_sBackground});
    return found != m_vResources.end() ? found->id : -1;
}
