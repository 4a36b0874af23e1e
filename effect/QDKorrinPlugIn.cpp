/*
 * Connects the host to the algorithm, the parameter table and the editor. For each block
 * processAlgo tells the algorithm whether an editor is open, lets the base process the audio, then
 * offers the spectra to the editor. Changed table entries reach the algorithm through
 * applyParameters, which clears their marks as it reads them. createEditor also creates the table,
 * so the methods here test for a missing table or algorithm before using it.
 */
#include "effect/QDKorrinPlugIn.h"

#include "dsp/DenormalGuard.h"
#include "effect/QDKorrinEditor.h"
#include "effect/QDKorrinOpcodes.h"
#include "plugin_core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr VersionRecord kCompiledHalvexVersion = kHalvexVersion;
constexpr float kHzToFrequencyEntry = 1.0f / kFrequencyScale;
constexpr float kFrequencyLargeStepHz = 100.0f;
constexpr const char* kEffectName = "Sorvane";

bool isSwitch(int index)
{
    return (index >= kBandOn1 && index < kBandOn1 + kNumBands) || index == kClickMode;
}

bool isFrequency(int index)
{
    return index >= kFreq1 && index < kFreq1 + kNumBands;
}

// Whole Hz of a frequency entry: the integer part of v x 20000 + 0.5, kept inside the range the
// text can show for any stored value.
long long frequencyInHz(float value)
{
    constexpr float kLargest = 1e9f / kFrequencyScale;
    const float hz = std::clamp(value, -kLargest, kLargest) * kFrequencyScale + 0.5f;
    // std::clamp lets NaN through, and converting that to an integer is undefined, so it shows as
    // 0.
    return std::isfinite(hz) ? (long long)hz : 0;
}
}  // namespace

QDKorrinPlugIn::QDKorrinPlugIn(audioMasterCallback audioMaster)
    : CPluginBasis(audioMaster, kMaxChannels, kMaxChannels, CCONST('Q', 'M', 'Z', '6'), kNumControlsVST,
                   kNumStoredOpcodes, kNumPrograms)
{
    if (!isHalvexVersion(kCompiledHalvexVersion))
    {
        char text[96];
        char version[48];
        std::snprintf(version, sizeof version, "%d. %d. %d. %d", kCompiledHalvexVersion.year,
                      kCompiledHalvexVersion.month, kCompiledHalvexVersion.day, kCompiledHalvexVersion.build);
        std::snprintf(text, sizeof text, "Please use version: %s", version);
        assertBox(false, text, "Halvex");
    }
}

bool QDKorrinPlugIn::getEffectName(char* name)
{
    if (name)
        std::snprintf(name, kVstMaxEffectNameLen, "%s", kEffectName);
    return true;
}

void QDKorrinPlugIn::getParameterDisplay(VstInt32 index, char* text)
{
    if (!text)
        return;
    // Also accepts entries beyond the host's parameters, up to kNumOpcodes.
    if (index < 0 || index >= kNumOpcodes || !m_pOpcodes)
    {
        text[0] = '\0';
        return;
    }
    const float value = m_pOpcodes->getValue(index);
    if (isSwitch(index))
        std::snprintf(text, kVstMaxParamStrLen, "%s", value < 0.5f ? "Off" : "On");
    else if (isFrequency(index))
        std::snprintf(text, kVstMaxParamStrLen, "%lld", frequencyInHz(value));
    else
        std::snprintf(text, kVstMaxParamStrLen, "%.2f", double(value));
}

// Text that cannot be used is ignored and still answered with true; the entry then keeps its
// value.
bool QDKorrinPlugIn::string2parameter(VstInt32 index, char* text)
{
    if (!text)
        return true;
    if (index < 0 || index >= kNumOpcodes || !m_pOpcodes)
        return true;
    decimalCommaToPoint(text);

    // Starting from the current value means an unknown word for a switch leaves the setting as it
    // is.
    float value = m_pOpcodes->getValue(index);
    if (isSwitch(index))
    {
        if (!std::strcmp(text, "Off") || !std::strcmp(text, "off") || !std::strcmp(text, "0"))
            value = 0.0f;
        else if (!std::strcmp(text, "On") || !std::strcmp(text, "on") || !std::strcmp(text, "1"))
            value = 1.0f;
    }
    else
    {
        float number = 0.0f;
        if (!scanNumber(text, number))
            return true;
        // Typed frequencies are in Hz, the entry is a fraction: with a scale of 20000, 1000
        // becomes 0.05. The limits below are in the entry's own unit, so the conversion has to
        // come first.
        value = isFrequency(index) ? number * kHzToFrequencyEntry : number;
    }
    const OpcodeDesc& entry = m_pOpcodes->m_pOpcodes[index];
    if (value < entry.min)
        value = entry.min;
    if (value > entry.max)
        value = entry.max;
    m_pOpcodes->setValue(index, value);
    return true;
}

std::unique_ptr<CAlgoBasis> QDKorrinPlugIn::createAlgo(int numInputs, int sampleRate, int numOutputs)
{
    return std::make_unique<QDKorrinAlgo>(numInputs, sampleRate, numOutputs, getBlockSize());
}

void QDKorrinPlugIn::processAlgo(float** inputs, float** outputs, int frames, bool accumulate)
{
    // Stays in force until the method returns, so it covers the audio and the spectrum hand-over.
    DenormalGuard denormals;
    // Set before the base processes the block, so the analysis starts or stops with this block's
    // audio.
    if (QDKorrinAlgo* algo = productAlgo())
        algo->setAnalysisShown(m_pOpcodes && m_pOpcodes->m_bEditorOpen.load(std::memory_order_acquire));
    CPluginBasis::processAlgo(inputs, outputs, frames, accumulate);
    sendSpectrum();
}

void QDKorrinPlugIn::applyParameters()
{
    // An early return leaves the change marks set, so the changes are picked up by a later call.
    QDKorrinAlgo* algo = productAlgo();
    if (!m_pOpcodes || !algo || m_pOpcodes->m_nProgramBusy.load() > 0 || m_pOpcodes->m_nChanged.load() < 1)
        return;
    // Only marked bands are passed on. Frequencies go from the normalised value to Hz through
    // m_fFrequencyScale, while depths and switches use the entry's natural value.
    for (int band = 0; band < kNumBands; ++band)
        if (m_pOpcodes->isChanged(kFreq1 + band))
            algo->setBandFrequency(m_pOpcodes->getNormalizedAndClear(kFreq1 + band) * m_fFrequencyScale, band);
    for (int band = 0; band < kNumBands; ++band)
        if (m_pOpcodes->isChanged(kRed1 + band))
            algo->setBandReduction(m_pOpcodes->getValueAndClear(kRed1 + band), band);
    for (int band = 0; band < kNumBands; ++band)
        if (m_pOpcodes->isChanged(kBandOn1 + band))
            algo->setBandOn(m_pOpcodes->getValueAndClear(kBandOn1 + band), band);
}

// A large step on a frequency is 100 Hz, which at a scale of 20000 is 0.005 of the entry.
float QDKorrinPlugIn::getParameterLargeStep(int index)
{
    return isFrequency(index) ? kFrequencyLargeStepHz * kHzToFrequencyEntry
                              : CPluginBasis::getParameterLargeStep(index);
}

void QDKorrinPlugIn::createEditor()
{
    // The editor is handed this table, so it must exist first; a table from an earlier call is
    // kept.
    if (!m_pOpcodes)
        m_pOpcodes = new QDKorrinOpcodes(kNumOpcodes);
    const GuiResourceRecord resources{2001, 2001, 2001, "ui.bin"};
    auto* editor = new QDKorrinEditor(this, m_pOpcodes, &resources);
    editor->loadResources();
    // Follows loadResources, because the table is filled from the description.
    buildPrograms();
}

// Sends at most one message per request, and none while m_nEditorBusy is above 0; the request then
// stays open for a later block.
void QDKorrinPlugIn::sendSpectrum()
{
    QDKorrinAlgo* algo = productAlgo();
    if (!m_pOpcodes || !algo || m_pOpcodes->m_nEditorBusy.load() > 0 || !m_pOpcodes->m_bDataRequest.load())
        return;
    const int frames = algo->getFrameCount();
    const int bins = algo->getBinCount();
    // Written before the message, because the editor reads the count to work out the bins per row
    // from the size.
    m_pOpcodes->setValue(kSpectrumCount, float(frames));
    if (CEditorLink* editor = editorLink())
        editor->onPluginMessage(kSpectrumData, algo->getAveragedSpectra(), bins * frames * int(sizeof(float)));
    // The request is closed even when no editor link was found or the count was 0.
    m_pOpcodes->m_bDataRequest.store(false);
}
