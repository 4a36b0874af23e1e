#include "editor/CEditorBasis.h"

#include "editor/CVstWButton.h"
#include "editor/ProductName.h"
#include "editor/description/Cast256.h"
#include "editor/description/ControlTypes.h"
#include "editor/description/DescriptionKeys.h"  // generated from the build settings
#include "platform/vst/AudioEffect.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CViewContainer.h"
#include "platform/win32/message_box.h"
#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

const char* kProductName = nullptr;

namespace
{
// Thrown as a pointer to these characters, so a handler must catch const char*; static storage
// keeps the text valid while the stack unwinds.
constexpr char kResourceNotFound[] = "Resource Not Found";
constexpr char kParseFailure[] = "Error 21";
constexpr char kUntitled[] = "Assertion";

VstInt16 toEditorSize(int pixels)
{
    // The rectangle's fields are 16 bits wide: uncut, 40000 pixels would turn into -25536; here
    // they become 32767.
    return static_cast<VstInt16>(std::clamp(pixels, 0, 32767));
}

}  // namespace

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
    releaseFrame();
    if (m_bHasGuiRecord && m_bKeepBitmaps)
        m_bitmaps.release();
}

bool CEditorBasis::open(void* parentWindow)
{
    if (frame != nullptr)
        close();
    if (m_bHasGuiRecord)
    {
        int flags = kDescBitmaps | kDescControls;
        if (m_bKeepBitmaps && m_bBitmapsLoaded)
            flags = kDescControls;
        loadGuiDescription(m_guiRecord.mainId, flags);
        if (m_bKeepBitmaps)
            m_bBitmapsLoaded = true;
    }
    sizeToBackground();
    AEffGUIEditor::open(parentWindow);
    const CRect size{0, 0, rect.right, rect.bottom};
    frame = new CFrame(size, parentWindow, this);
    frame->setTransparency(m_bTransparent);
    if (!frame->isOpen())
    {
        releaseFrame();
        return false;
    }
    createControls();
    if (m_pOpcodes != nullptr)
        m_pOpcodes->m_bEditorOpen.store(true, std::memory_order_release);
    return true;
}

void CEditorBasis::close()
{
    releaseFrame();
    if (!m_bKeepBitmaps)
        m_bitmaps.release();
}

void CEditorBasis::stopControlTraffic() noexcept
{
    // Flag first, then count: in the other order a thread could enter after the wait, still find
    // the controls built and use them while they go. The caller must not hold a CInsideEditor
    // itself, or this loop would never end.
    m_bControlsBuilt.store(false);
    while (m_nInsideEditor.load() != 0)
        std::this_thread::yield();
}

void CEditorBasis::releaseFrame()
{
    if (m_pOpcodes != nullptr)
        m_pOpcodes->m_bEditorOpen.store(false, std::memory_order_release);
    for (int i = 0; i < m_nControlDescs; ++i)
        showControl(i);
    stopControlTraffic();
    std::fill(m_vControls.begin(), m_vControls.end(), nullptr);
    std::fill(std::begin(m_ppContainers), std::end(m_ppContainers), nullptr);
    m_pAboutBox = nullptr;
    AEffGUIEditor::close();
}

void CEditorBasis::rebuildControls()
{
    stopControlTraffic();
    std::fill(m_vControls.begin(), m_vControls.end(), nullptr);
    std::fill(std::begin(m_ppContainers), std::end(m_ppContainers), nullptr);
    m_pAboutBox = nullptr;
    frame->removeAll(true);
    createControls();
    frame->invalid();
}

int CEditorBasis::loadResources()
{
    if (!m_bHasGuiRecord)
    {
        m_guiRecord.firstId = m_guiRecord.mainId = m_guiRecord.lastId = -1;
        return 0;
    }
    // Flags 0 takes over no bitmaps, records or parameters, so this pass shows that each resource
    // exists and parses. It does change the background id, which is one reason why the main
    // description comes last.
    for (int32_t id = m_guiRecord.firstId; id <= m_guiRecord.lastId; ++id)
    {
        loadGuiDescription(id, 0);
        // At INT32_MAX the loop's condition cannot fail and the increment would overflow.
        if (id == INT32_MAX)
            break;
    }
    loadGuiDescription(m_guiRecord.mainId, kLoadAll);
    // The size is read before the bitmaps go; a later call without a loaded background keeps this
    // rectangle.
    sizeToBackground();
    m_bitmaps.release();
    return 0;
}

void CEditorBasis::loadGuiDescription(int resourceId, int flags)
{
    const HMODULE module = platform::moduleInstance();
    // Integer resource names have 16 bits, so only the low half of the id counts: 65537 looks up
    // resource 1.
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(ULONG_PTR(resourceId) & 0xFFFFu), WIDE_TEXT("BINARY"));
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    if (loaded == nullptr)
        throw kResourceNotFound;
    const DWORD size = SizeofResource(module, found);
    const void* bytes = LockResource(loaded);
    // Copying by length keeps zero bytes, which enciphered data can contain.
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
        m_pParser =
            std::make_unique<XmlParser>(m_pOpcodes != nullptr ? m_pOpcodes->m_nOpcodes : XmlParser::kMaxParameters);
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
        // The last argument is the flag inverted: kDescOpcodes alone passes true and keeps the
        // table's values, kLoadAll passes false.
        m_pOpcodes->loadOpcodes(records.data(), int(records.size()), !(flags & kDescResetValues));
    }
    // Rebuilding comes last so that the new controls see the new bitmaps, records and parameters
    // together.
    if (frame != nullptr)
        rebuildControls();
    return 0;
}

void CEditorBasis::sizeToBackground()
{
    // The bitmap of the background id itself: when the description names no declared bitmap,
    // the table's stand-in (its lowest id) would give the editor some other bitmap's size.
    const CBitmap* background = m_bitmaps.getBitmap(m_nBackgroundId);
    if (background != nullptr && background->isLoaded())
    {
        // Height goes before width: a bitmap 800 wide and 600 high gives {0, 0, 600, 800}.
        rect = ERect{0, 0, toEditorSize(background->getHeight()), toEditorSize(background->getWidth())};
        return;
    }
    if (rect.bottom - rect.top <= 0 || rect.right - rect.left <= 0)
        rect = ERect{0, 0, kFallbackHeight, kFallbackWidth};
}

void CEditorBasis::setControlDescs(const ControlDesc* records, int n)
{
    // Another thread may be walking the records; the open window's controls are rebuilt after.
    stopControlTraffic();
    const int count = records != nullptr ? std::max(n, 0) : 0;
    m_vControlDescs.assign(records, records + count);
    m_vControls.assign(std::size_t(count), nullptr);
    m_nControlDescs = count;
    for (ControlDesc& record : m_vControlDescs)
    {
        record.normalised = 1;
        record.polled = 0;
    }
}

const ControlDesc* CEditorBasis::findControlDesc(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const auto found = std::find_if(m_vControlDescs.begin(), m_vControlDescs.end(),
                                    [&](const ControlDesc& d) { return equalsIgnoringCase(d.name, name); });
    return found != m_vControlDescs.end() ? &*found : nullptr;
}

void CEditorBasis::hideControl(int index)
{
    CView* view = placedInFrame(index);
    if (view != nullptr && frame->isChild(view))
        frame->removeView(view, false);
}

void CEditorBasis::showControl(int index)
{
    CView* view = placedInFrame(index);
    if (view == nullptr || frame->isChild(view))
        return;
    frame->addView(view);
    view->setDirty();
}

CView* CEditorBasis::placedInFrame(int index) const noexcept
{
    if (frame == nullptr || index < 0 || index >= m_nControlDescs || m_vControlDescs[std::size_t(index)].container >= 0)
        return nullptr;
    return m_vControls[std::size_t(index)];
}

CView* CEditorBasis::findControl(const char* name) const
{
    const ControlDesc* record = findControlDesc(name);
    return record != nullptr ? m_vControls[std::size_t(record - m_vControlDescs.data())] : nullptr;
}

CView* CEditorBasis::getControlView(int index) const noexcept
{
    return index >= 0 && index < m_nControlDescs ? m_vControls[std::size_t(index)] : nullptr;
}

void CEditorBasis::setControlView(int index, CView* view) noexcept
{
    if (index >= 0 && index < m_nControlDescs)
        m_vControls[std::size_t(index)] = view;
}

CViewContainer* CEditorBasis::getContainer(int number) const noexcept
{
    return number >= 0 && number < kMaxContainers ? m_ppContainers[number] : nullptr;
}

void CEditorBasis::idle()
{
    if (!m_bControlsBuilt.load() || m_pOpcodes == nullptr)
        return;
    m_pOpcodes->raiseEditorBusy();
    for (int i = 0; i < m_nControlDescs; ++i)
    {
        const ControlDesc& record = m_vControlDescs[std::size_t(i)];
        CControl* control = controlAt(i);
        if (!record.polled || record.parameter < 0 || control == nullptr || !m_pOpcodes->isChanged(record.parameter))
            continue;
        if (record.normalised)
            control->setValue(m_pOpcodes->getNormalizedAndClear(record.parameter));
        else if (m_pOpcodes->getStyle(record.parameter) != 0)
            control->setValue(m_pOpcodes->getValueAndClear(record.parameter));
    }
    applyPendingNativeStates();
    AEffGUIEditor::idle();
    m_pOpcodes->lowerEditorBusy();
    m_pOpcodes->m_bDataRequest.store(true);
}

void CEditorBasis::applyPendingNativeStates()
{
    for (CView* view : m_vControls)
        if (view != nullptr && view->isTypeOf("CVstWButton"))
            static_cast<CVstWButton*>(view)->applyPendingState();
}
