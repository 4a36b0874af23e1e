#include "effect/QDKorrinPlugIn.h"

#include "dsp/DenormalGuard.h"
#include "effect/QDKorrinEditor.h"
#include "effect/QDKorrinOpcodes.h"
#include "plugin_core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
constexpr VersionRecord kCompiledHalvexVersion = kHalvexVersion;
constexpr float kHzToFrequencyEntry = 0.00005f;
constexpr const char* kEffectName = "Sorvane";
constexpr const char* kVendorName = "Veldmark International";

bool isSwitch(int index)
{
    return (index >= kBandOn1 && index <= kBandOn3) || index == kClickMode;
}

bool isFrequency(int index)
{
    return index >= kFreq1 && index <= kFreq3;
}

// Whole Hz of a frequency entry: the integer part of v x 20000 + 0.5, kept inside the range the
// text can show for any stored value.
long long frequencyInHz(float value)
{
    constexpr float kLargest = 1e9f / kFrequencyScale;
    const float hz = std::clamp(value, -kLargest, kLargest) * kFrequencyScale + 0.5f;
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

QDKorrinPlugIn::~QDKorrinPlugIn()
{
    m_pAlgo.reset();
}

bool QDKorrinPlugIn::getEffectName(char* name)
{
    if (name)
        std::snprintf(name, kVstMaxEffectNameLen, "%s", kEffectName);
    return true;
}

bool QDKorrinPlugIn::getVendorString(char* text)
{
    if (text)
        std::snprintf(text, kVstMaxVendorStrLen, "%s", kVendorName);
    return true;
}

void QDKorrinPlugIn::getParameterDisplay(VstInt32 index, char* text)
{
    if (!text)
        return;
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

bool QDKorrinPlugIn::string2parameter(VstInt32 index, char* text)
{
    if (!text)
        return true;
    if (index < 0 || index >= kNumOpcodes || !m_pOpcodes)
        return true;
    decimalCommaToPoint(text);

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

QDKorrinAlgo* QDKorrinPlugIn::createAlgo(int numInputs, int sampleRate, int numOutputs)
{
    m_pAlgo = std::make_unique<QDKorrinAlgo>(numInputs, sampleRate, numOutputs, getBlockSize());
    return m_pAlgo.get();
}

bool QDKorrinPlugIn::holdProcessing()
{
    const bool wasProcessing = m_bProcessing.exchange(false);
    while (m_bInProcess.load())
        std::this_thread::yield();
    return wasProcessing;
}

// Rebuilds and resumes come from the dispatcher's thread, and a block longer than the block
// size rebuilds on the audio thread: one at a time.
class QDKorrinPlugIn::CRebuildGuard
{
public:
    explicit CRebuildGuard(std::atomic<bool>& rebuilding) : m_rebuilding(rebuilding)
    {
        while (m_rebuilding.exchange(true, std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~CRebuildGuard() { m_rebuilding.store(false, std::memory_order_release); }
    CRebuildGuard(const CRebuildGuard&) = delete;
    CRebuildGuard& operator=(const CRebuildGuard&) = delete;

private:
    std::atomic<bool>& m_rebuilding;
};

void QDKorrinPlugIn::recreateAlgo()
{
    CRebuildGuard guard(m_bRebuilding);
    if (holdProcessing())
        m_pAlgo.reset();
    createAlgo(m_nInputChannels, int(getSampleRate()), m_nOutputChannels);
    if (m_pAlgo)
    {
        getAeffect()->initialDelay = m_pAlgo->getLatency();
        applyParameters();
        m_bProcessing.store(true);
    }
    if (m_pOpcodes)
        m_pOpcodes->markAllChanged();
}

void QDKorrinPlugIn::resume()
{
    if (configurationChanged())
        recreateAlgo();
    CRebuildGuard guard(m_bRebuilding);
    if (!m_pAlgo)
        return;
    // The algorithm's resume resets state the audio thread reads: no block may run meanwhile.
    const bool wasProcessing = holdProcessing();
    m_pAlgo->resume();
    if (wasProcessing)
        m_bProcessing.store(true);
}

void QDKorrinPlugIn::suspend()
{
    // A block longer than the block size may be replacing the algorithm on the audio thread.
    CRebuildGuard guard(m_bRebuilding);
    if (m_pAlgo)
        m_pAlgo->suspend();
}

void QDKorrinPlugIn::processAlgo(float** inputs, float** outputs, int frames, bool accumulate)
{
    // Raised before processing is tested again: a rebuild that cleared the processing flag
    // either is seen here or sees this block and waits for it.
    m_bInProcess.store(true);
    if (m_bProcessing.load())
    {
        DenormalGuard denormals;
        applyParameters();
        m_pAlgo->process(inputs, outputs, frames, accumulate);
        sendSpectrum();
    }
    else if (!accumulate)
    {
        copyInputToOutput(inputs, outputs, frames);
    }
    m_bInProcess.store(false);
}

void QDKorrinPlugIn::applyParameters()
{
    if (!m_pOpcodes || !m_pAlgo || m_pOpcodes->m_nProgramBusy.load() > 0 || m_pOpcodes->m_nChanged.load() < 1)
        return;
    for (int band = 0; band < kNumBands; ++band)
        if (m_pOpcodes->isChanged(kFreq1 + band))
            m_pAlgo->setBandFrequency(m_pOpcodes->getNormalizedAndClear(kFreq1 + band) * m_fFrequencyScale, band);
    for (int band = 0; band < kNumBands; ++band)
        if (m_pOpcodes->isChanged(kRed1 + band))
            m_pAlgo->setBandReduction(m_pOpcodes->getValueAndClear(kRed1 + band), band);
    for (int band = 0; band < kNumBands; ++band)
        if (m_pOpcodes->isChanged(kBandOn1 + band))
            m_pAlgo->setBandOn(m_pOpcodes->getValueAndClear(kBandOn1 + band), band);
}

void QDKorrinPlugIn::createEditor()
{
    if (!m_pOpcodes)
        m_pOpcodes = new QDKorrinOpcodes(kNumOpcodes);
    const GuiResourceRecord resources{2001, 2001, 2001, "ui.bin"};
    auto* editor = new QDKorrinEditor(this, m_pOpcodes, &resources);
    editor->loadResources();
    buildPrograms();
}

void QDKorrinPlugIn::sendSpectrum()
{
    if (!m_pOpcodes || !m_pAlgo || m_pOpcodes->m_nEditorBusy.load() > 0 || !m_pOpcodes->m_bDataRequest.load())
        return;
    const int frames = m_pAlgo->getFrameCount();
    const int bins = m_pAlgo->getBinCount();
    m_pOpcodes->setValue(kSpectrumCount, float(frames));
    if (CEditorLink* editor = editorLink())
        editor->onPluginMessage(kSpectrumData, m_pAlgo->getAveragedSpectra(), bins * frames * int(sizeof(float)));
    m_pOpcodes->m_bDataRequest.store(false);
}
