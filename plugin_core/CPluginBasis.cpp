/*
 * Answers the host's parameter calls from the entry table shared with the editor, and manages the
 * lifetime of table, editor and algorithm. Construction only sets up the host-facing frame;
 * initialize must follow so that the derived effect can create the table. Until then the parameter
 * methods find no entry and return neutral results. A set value goes into the table first and then
 * to the editor. Host parameters cross this interface normalised, while text and later table
 * entries use natural units.
 */
#include "plugin_core/CPluginBasis.h"

#include "platform/vst/AEffEditor.h"
#include "platform/win32/win32_api.h"
#include "plugin_core/CEditorLink.h"
#include "plugin_core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kVendorName = "Veldmark International";
constexpr float kAutomateOldValueSteps = 5.0f;  // entries with fewer steps also report the old value
constexpr int kLabelConversionLimit = 256;
// Index and value that together mark a vendorSpecific call as a mouse-wheel request; CCONST packs
// four characters into one integer.
constexpr VstInt32 kWheelIndex = CCONST('s', 't', 'C', 'A');
constexpr VstIntPtr kWheelValue = CCONST('W', 'h', 'e', 'e');
constexpr float kStepsPerLargeStep = 10.0f;

// Copies a table text (at most size - 1 characters) and its zero.
void copyEntryText(char* text, const char* field, std::size_t size)
{
    // The search stops at size - 1, so a field without a zero is not read past that point and the
    // terminator below still fits.
    const std::size_t length = strnlen(field, size - 1);
    std::memcpy(text, field, length);
    text[length] = '\0';
}

void copyEntryText(char* text, const char* field)
{
    copyEntryText(text, field, OpcodeDesc::kTextSize);
}
}  // namespace

// The channel pointer arrays get their full size here, from the declared channel counts, so that
// splitting a block on the audio thread needs no allocation. A negative count gives an empty
// array.
CPluginBasis::CPluginBasis(audioMasterCallback audioMaster, int numInputs, int numOutputs, int uniqueID,
                           int numVstParameters, int numStoredOpcodes, int numPrograms)
    : AudioEffectX(audioMaster, numPrograms, numVstParameters), m_nVstParameters(numVstParameters),
      m_nStoredOpcodes(numStoredOpcodes), m_nPrograms(numPrograms), m_nInputChannels(numInputs),
      m_nOutputChannels(numOutputs), m_pieceInputs(std::size_t(std::max(numInputs, 0))),
      m_pieceOutputs(std::size_t(std::max(numOutputs, 0)))
{
    curProgram = 0;
    setUniqueID(uniqueID);
    setNumInputs(numInputs);
    setNumOutputs(numOutputs);
    canProcessReplacing(true);
    programsAreChunks(true);

    checkMirrowVersion(mirrow::kMirrowVersion);

    allocateArrangement(&m_pInputArrangement, numInputs);
    allocateArrangement(&m_pOutputArrangement, numOutputs);
    for (VstSpeakerArrangement* arrangement : {m_pInputArrangement, m_pOutputArrangement})
        if (arrangement)
            arrangement->type = kSpeakerArrStereo;
}

// The member is cleared before the editor is deleted, so code reached from the editor's destructor
// finds no editor to call back into.
CPluginBasis::~CPluginBasis()
{
    m_pAlgo.reset();
    // The editor goes first: it may still refer to the table.
    AEffEditor* pEditor = editor;
    editor = nullptr;
    m_pEditorLink = nullptr;
    delete pEditor;
    delete m_pOpcodes;
    m_pOpcodes = nullptr;
    deallocateArrangement(&m_pInputArrangement);
    deallocateArrangement(&m_pOutputArrangement);
}

// Kept apart from the constructor because createEditor is pure virtual: during base construction
// the derived override cannot be reached yet.
int CPluginBasis::initialize()
{
    createEditor();
    return 1;
}

// The cast gives null for a null editor and for one that does not implement CEditorLink; the calls
// through the link test for that.
void CPluginBasis::setEditor(AEffEditor* newEditor)
{
    AudioEffectX::setEditor(newEditor);
    m_pEditorLink = dynamic_cast<CEditorLink*>(newEditor);
}

bool CPluginBasis::hasEntry(VstInt32 index) const noexcept
{
    return m_pOpcodes && m_pOpcodes->isValidIndex(index);
}

void CPluginBasis::setParameter(VstInt32 index, float value)
{
    // NaN has to be refused here: it compares false with both bounds and would pass through the
    // clamp below unchanged.
    if (!hasEntry(index) || !std::isfinite(value))
        return;
    if (index < m_nVstParameters)
    {
        value = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
        m_pOpcodes->setNormalized(index, value);
        // The editor gets the value after a trip through the entry's natural range, not the raw
        // number the host sent.
        value = m_pOpcodes->normalize(index, m_pOpcodes->denormalize(index, value));
    }
    else
    {
        m_pOpcodes->setValue(index, value);
    }
    if (m_pEditorLink)
        m_pEditorLink->setParameter(index, value);
}

float CPluginBasis::getParameter(VstInt32 index)
{
    if (!hasEntry(index))
        return 0.0f;
    return index < m_nVstParameters ? m_pOpcodes->getNormalized(index) : m_pOpcodes->getValue(index);
}

void CPluginBasis::setParameterAutomated(VstInt32 index, float value)
{
    if (!hasEntry(index))
        return;
    // Entries the host does not know are stored without any automation call.
    if (!isHostParameter(index))
    {
        setParameter(index, value);
        return;
    }
    // Few-step entries (switches) first report where they come from.
    if (m_pOpcodes->getNumSteps(index) < kAutomateOldValueSteps)
    {
        // A switch thus sends its old position and then, through the base call, the new one. This
        // read also clears the entry's change flag.
        const float old = m_pOpcodes->getNormalizedAndClear(index);
        if (audioMaster)
            audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, old);
    }
    AudioEffectX::setParameterAutomated(index, value);
}

void CPluginBasis::getParameterName(VstInt32 index, char* text)
{
    if (!text)
        return;
    *text = '\0';
    if (hasEntry(index))
        copyEntryText(text, m_pOpcodes->m_pOpcodes[std::size_t(index)].friendlyName);
}

void CPluginBasis::getParameterLabel(VstInt32 index, char* text)
{
    if (!text)
        return;
    *text = '\0';
    if (!hasEntry(index))
        return;
    char utf8[OpcodeDesc::kTextSize];
    copyEntryText(utf8, m_pOpcodes->m_pOpcodes[std::size_t(index)].label);
    WCHAR wide[kLabelConversionLimit];
    char ansi[kLabelConversionLimit];
    // There is no direct conversion from UTF-8 to the system code page, so the label passes
    // through UTF-16. The length -1 includes the terminating zero in both results. If either step
    // fails, text stays the empty string set above.
    if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, kLabelConversionLimit) <= 0 ||
        WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, kLabelConversionLimit, nullptr, nullptr) <= 0)
        return;
    copyEntryText(text, ansi);
}

void CPluginBasis::getParameterDisplay(VstInt32 index, char* text)
{
    if (!text)
        return;
    *text = '\0';
    if (hasEntry(index))
        float2string(m_pOpcodes->getValue(index), text, kVstMaxParamStrLen);
}

// Stores typed text as a natural value, held in the entry's range: with a range of 0 to 10, "12.5"
// is stored as 10. The caller's buffer may be altered by the comma replacement. The table is
// written directly, without the call to the editor link that setParameter makes. The answer is
// true even when nothing was stored.
bool CPluginBasis::string2parameter(VstInt32 index, char* text)
{
    if (!text || !hasEntry(index))
        return true;
    decimalCommaToPoint(text);
    float value = 0.0f;
    if (!scanNumber(text, value))
        return true;
    const OpcodeDesc& entry = m_pOpcodes->m_pOpcodes[std::size_t(index)];
    if (value < entry.min)
        value = entry.min;
    else if (value > entry.max)
        value = entry.max;
    m_pOpcodes->setValue(index, value);
    return true;
}

bool CPluginBasis::getParameterProperties(VstInt32 index, VstParameterProperties* properties)
{
    if (!properties || !hasEntry(index) || !isHostParameter(index))
        return false;
    const OpcodeDesc& entry = m_pOpcodes->m_pOpcodes[std::size_t(index)];
    copyEntryText(properties->label, entry.friendlyName, sizeof properties->label);
    copyEntryText(properties->shortLabel, entry.friendlyName, sizeof properties->shortLabel);
    const float range = entry.max - entry.min;
    // Without a usable step or range only the two labels are filled in. The negated test also
    // catches NaN and keeps the divisions below away from a zero range.
    if (!(entry.step > 0.0f && range > 0.0f))
        return true;
    properties->flags = kVstParameterUsesFloatStep;
    // One step means two values, so a single step covers the whole normalised range.
    if (entry.numSteps == 1.0f)
    {
        properties->flags |= kVstParameterIsSwitch;
        properties->stepFloat = properties->smallStepFloat = properties->largeStepFloat = 1.0f;
        return true;
    }
    // Steps are reported as fractions of the range. With min 0, max 20 and step 0.5, the small
    // step is 0.5 / 20 = 0.025 and the large one 5 / 20 = 0.25. The cap at range keeps the large
    // step at 1 or below.
    properties->stepFloat = properties->smallStepFloat = entry.step / range;
    properties->largeStepFloat = std::min(getParameterLargeStep(index), range) / range;
    return true;
}

float CPluginBasis::getParameterLargeStep(int index)
{
    return hasEntry(index) ? kStepsPerLargeStep * m_pOpcodes->m_pOpcodes[std::size_t(index)].step : 0.0f;
}

bool CPluginBasis::getVendorString(char* text)
{
    if (text)
        std::snprintf(text, kVstMaxVendorStrLen, "%s", kVendorName);
    return true;
}

VstPlugCategory CPluginBasis::getPlugCategory()
{
    return kPlugCategEffect;
}

VstIntPtr CPluginBasis::vendorSpecific(VstInt32 index, VstIntPtr value, void* /*ptr*/, float distance)
{
    // Both codes must match. Any other request, or a wheel the editor did not use, answers 0.
    if (m_bForwardWheel && editor && index == kWheelIndex && value == kWheelValue)
        return editor->onWheel(distance) ? 1 : 0;
    return 0;
}

bool CPluginBasis::onKeyDown(VstKeyCode& /*key*/)
{
    return false;
}
