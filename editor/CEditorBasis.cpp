#include "editor/CEditorBasis.h"

#include "editor/Cast256.h"
#include "editor/DescriptionKeys.h" // generated from the build settings
#include "editor/ProductName.h"
#include "platform/vst/AudioEffect.h"
#include "platform/win32/message_box.h"
#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

const char* kProductName = nullptr;

namespace
{
constexpr char kResourceNotFound[] = "Resource Not Found";
constexpr char kParseFailure[] = "Error 21";
constexpr char kUntitled[] = "Assertion";

VstInt16 toEditorSize(int pixels)
{
    return static_cast<VstInt16>(std::clamp(pixels, 0, 32767));
}

// ASCII letters only, whatever locale the host has set.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    return *a == *b;
}
} // namespace

CEditorBasis::CEditorBasis(AudioEffect* effect, COpcodesBasis* opcodes, const GuiResourceRecord* record)
    : AEffGUIEditor(effect), m_pOpcodes(opcodes)
{
    if (record != nullptr)
    {
        m_guiRecord = *record;
        m_bHasGuiRecord = true;
    }
    if (effect != nullptr)
        effect->setEditor(this);
}

CEditorBasis::~CEditorBasis()
{
    if (m_bHasGuiRecord && m_bKeepBitmaps)
        m_bitmaps.release();
}

int CEditorBasis::loadResources()
{
    if (!m_bHasGuiRecord)
    {
        m_guiRecord.firstId = m_guiRecord.mainId = m_guiRecord.lastId = -1;
        return 0;
    }
    for (int32_t id = m_guiRecord.firstId; id <= m_guiRecord.lastId; ++id)
    {
        loadGuiDescription(id, 0);
        if (id == INT32_MAX)
            break;
    }
    loadGuiDescription(m_guiRecord.mainId, kLoadAll);
    sizeToBackground();
    m_bitmaps.release();
    return 0;
}

void CEditorBasis::loadGuiDescription(int resourceId, int flags)
{
    const HMODULE module = platform::moduleInstance();
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(ULONG_PTR(resourceId) & 0xFFFFu),
                                      WIDE_TEXT("BINARY"));
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    if (loaded == nullptr)
        throw kResourceNotFound;
    const DWORD size = SizeofResource(module, found);
    const void* bytes = LockResource(loaded);
    std::string buffer;
    if (bytes != nullptr)
        buffer.assign(static_cast<const char*>(bytes), size);
    FreeResource(loaded);

    std::istringstream enciphered(std::move(buffer));
    std::stringstream text;
    decipherDescription(enciphered, text);
    loadDescription(text, flags);
}

void CEditorBasis::decipherDescription(std::istream& input, std::ostream& output)
{
    const Cast256Key key(kCast256DescriptionKey);
    cast256DecryptStream(key, input, output);
}

int CEditorBasis::loadDescription(std::istream& text, int flags)
{
    if (!m_pParser)
        m_pParser = std::make_unique<XmlParser>(m_pOpcodes != nullptr ? m_pOpcodes->m_nOpcodes
                                                                       : XmlParser::kMaxParameters);
    try
    {
        m_pParser->parse(text);
    }
    catch (...)
    {
        platform::messageBox(kParseFailure, kProductName != nullptr ? kProductName : kUntitled,
                             MB_ICONERROR | MB_TOPMOST);
        return 0;
    }
    m_nBackgroundId = m_pParser->getBackgroundId();

    if (flags & kDescBitmaps)
    {
        std::vector<uint32_t> ids(std::size_t(m_pParser->getNumResources()));
        m_pParser->getResourceIds(ids.data(), int32_t(ids.size()));
        m_bitmaps.load(ids.data(), int(ids.size()), m_nBackgroundId, m_bBitmapAlpha);
        sizeToBackground();
    }
    if (flags & kDescControls)
    {
        std::vector<ControlDesc> records(std::size_t(m_pParser->getNumControlDescs()));
        m_pParser->getControlDescs(records.data(), int32_t(records.size()));
        setControlDescs(records.data(), int(records.size()));
    }
    if ((flags & kDescOpcodes) && m_pOpcodes != nullptr)
    {
        std::vector<OpcodeDesc> records(std::size_t(m_pParser->getNumOpcodeDescs()));
        m_pParser->getOpcodeDescs(records.data(), int32_t(records.size()));
        m_pOpcodes->loadOpcodes(records.data(), int(records.size()), !(flags & kDescResetValues));
    }
    return 0;
}

void CEditorBasis::sizeToBackground()
{
    // The bitmap of the background id itself: when the description names no declared bitmap,
    // the table's stand-in (its lowest id) would give the editor some other bitmap's size.
    const CBitmap* background = m_bitmaps.getBitmap(m_nBackgroundId);
    if (background != nullptr && background->isLoaded())
    {
        rect = ERect{0, 0, toEditorSize(background->getHeight()), toEditorSize(background->getWidth())};
        return;
    }
    if (rect.bottom - rect.top <= 0 || rect.right - rect.left <= 0)
        rect = ERect{0, 0, kFallbackHeight, kFallbackWidth};
}

void CEditorBasis::setControlDescs(const ControlDesc* records, int n)
{
    const int count = records != nullptr ? std::max(n, 0) : 0;
    m_pControlDescs.assign(records, records + count);
    m_ppControls.assign(std::size_t(count), nullptr);
    m_nControlDescs = count;
    for (ControlDesc& record : m_pControlDescs)
    {
        record.normalised = 1;
        record.polled = 0;
    }
}

const ControlDesc* CEditorBasis::findControlDesc(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = std::find_if(m_pControlDescs.begin(), m_pControlDescs.end(),
                                    [&](const ControlDesc& d) { return equalsIgnoringCase(d.name, name); });
    return found != m_pControlDescs.end() ? &*found : nullptr;
}

void CEditorBasis::setParameter(VstInt32, float) {}

void CEditorBasis::onPluginMessage(int, void*, int) {}

void CEditorBasis::setSampleRate(float) {}
