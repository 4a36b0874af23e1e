/*
 * Implements a small gain effect and an editor that logs the calls it receives. createEditor fills
 * the parameter table, adds the editor if wanted and then builds the programs, while createAlgo
 * supplies the processor. applyParameters carries a changed gain from the table to that processor.
 * What was built and applied is kept in members that tests read back.
 */
#include "tests/plugin_core/test_effect/CTestEffect.h"

#include "tests/plugin_core/test_effect/OpcodeEntry.h"

#include <cstdio>
#include <cstring>

namespace test_effect
{
std::atomic<int> CTestEffect::s_nLiveEffects{0};

CGainAlgo::CGainAlgo(int inputs, int sampleRate, int outputs, int blockSize)
    : CAlgoBasis(inputs, sampleRate, outputs, blockSize)
{
}

void CGainAlgo::processAudio(float** inputs, float** outputs, int frames)
{
    // Stops at the smaller channel count, so surplus outputs are not written.
    for (int k = 0; k < m_nOutputs && k < m_nInputs; ++k)
        for (int i = 0; i < frames; ++i)
            outputs[k][i] = m_fGain * inputs[k][i];
}

CRecordingEditor::CRecordingEditor(CPluginBasis* effect) : AEffEditor(effect), m_pPlugin(effect)
{
    effect->setEditor(this);
}

void CRecordingEditor::setParameter(VstInt32 index, float value)
{
    const COpcodesBasis* table = m_pPlugin->getOpcodes();
    // The busy count is sampled during the call, as it may differ by the time a test looks. -1
    // means there was no table.
    m_parameters.push_back({index, value, table ? int(table->m_nProgramBusy.load()) : -1});
}

void CRecordingEditor::onPluginMessage(int message, void* data, int size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_messageIds.push_back(message);
    // The bytes are copied, so the log does not depend on the sender's buffer. The id and the
    // bytes of a message share one position in the two lists.
    m_messages.emplace_back(bytes, bytes + size);
}

void CRecordingEditor::setSampleRate(float sampleRate)
{
    m_sampleRates.push_back(sampleRate);
}

bool CRecordingEditor::onWheel(float distance)
{
    // The distance is logged whether or not the wheel is then reported as taken.
    m_wheel.push_back(distance);
    return m_bTakeWheel;
}

CTestEffect::CTestEffect(audioMasterCallback audioMaster, bool withEditor, int channels)
    : CPluginBasis(audioMaster, channels, channels, kUniqueId, kNumHostParameters, kNumStored, kNumPrograms),
      m_bWithEditor(withEditor)
{
    ++s_nLiveEffects;
}

CTestEffect::~CTestEffect()
{
    --s_nLiveEffects;
}

bool CTestEffect::getEffectName(char* name)
{
    // The length includes the terminator, so a longer name would be cut. A null buffer is skipped
    // and the answer is still true.
    if (name)
        std::snprintf(name, kVstMaxEffectNameLen, "%s", "Framework test");
    return true;
}

void CTestEffect::createEditor()
{
    if (!m_pOpcodes)
        m_pOpcodes = new COpcodesBasis(kNumEntries);
    const OpcodeDesc records[] = {
        makeEntry(kGain, 0.0f, 2.0f, 0.0f, {.value = 1.0f, .name = "gain"}),
        makeEntry(kMix, 0.0f, 1.0f, 0.01f, {.value = 0.5f, .name = "mix"}),
        makeEntry(kSwitch, 0.0f, 1.0f, 1.0f, {.name = "switch"}),
        makeEntry(kMode, 0.0f, 3.0f, 1.0f, {.value = 2.0f, .name = "mode"}),
        makeEntry(kWords, 0.0f, 1.0f, 0.0f, {.name = "words", .size = 8}),
        makeEntry(kBytes, 0.0f, 1.0f, 0.0f, {.name = "bytes", .size = 6}),
        makeEntry(kLevel, 0.0f, 1.0f, 0.0f, {.name = "level"}),
    };
    // The records are loaded before the editor is constructed and before the programs are built.
    m_pOpcodes->loadOpcodes(records, kNumEntries, false);
    if (m_bWithEditor)
        m_pRecorder = new CRecordingEditor(this);
    buildPrograms();
}

std::unique_ptr<CAlgoBasis> CTestEffect::createAlgo(int numInputs, int sampleRate, int numOutputs)
{
    auto algo = std::make_unique<CGainAlgo>(numInputs, sampleRate, numOutputs, getBlockSize());
    ++m_nRebuilds;
    m_nBuiltInputs = numInputs;
    // Remembered as it was at build time, so a test can tell which block size the current
    // processor was made for.
    m_nBuiltBlockSize = getBlockSize();
    return algo;
}

void CTestEffect::applyParameters()
{
    // Leaves before reading any entry, so a change that arrives while a program is busy stays
    // pending for a later call.
    if (!m_pOpcodes || !algorithm() || m_pOpcodes->m_nProgramBusy.load() > 0 || m_pOpcodes->m_nChanged.load() < 1)
        return;
    if (m_pOpcodes->isChanged(kGain))
    {
        const float gain = m_pOpcodes->getValueAndClear(kGain);
        // The downcast holds because createAlgo builds nothing but a CGainAlgo.
        static_cast<CGainAlgo*>(algorithm())->setGain(gain);
        m_fAppliedGain.store(gain, std::memory_order_relaxed);
    }
}
}  // namespace test_effect
