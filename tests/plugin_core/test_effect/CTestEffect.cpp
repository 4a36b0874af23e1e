#include "tests/plugin_core/test_effect/CTestEffect.h"

#include <cstdio>
#include <cstring>

namespace test_effect
{
namespace
{
OpcodeDesc declare(int index, const char* name, float value, float min, float max, float step, int size = 4)
{
    OpcodeDesc record;
    record.index = index;
    record.value = value;
    record.defaultValue = value;
    record.min = min;
    record.max = max;
    record.step = step;
    record.size = size;
    std::snprintf(record.name, sizeof record.name, "%s", name);
    std::snprintf(record.friendlyName, sizeof record.friendlyName, "%s", name);
    return record;
}
}  // namespace

std::atomic<int> CTestEffect::s_nLiveEffects{0};

CGainAlgo::CGainAlgo(int inputs, int sampleRate, int outputs, int blockSize)
    : CAlgoBasis(inputs, sampleRate, outputs, blockSize)
{
}

void CGainAlgo::processAudio(float** inputs, float** outputs, int frames)
{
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
    m_parameters.push_back({index, value, table ? int(table->m_nProgramBusy.load()) : -1});
}

void CRecordingEditor::onPluginMessage(int message, void* data, int size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_messageIds.push_back(message);
    m_messages.emplace_back(bytes, bytes + size);
}

void CRecordingEditor::setSampleRate(float sampleRate)
{
    m_sampleRates.push_back(sampleRate);
}

bool CRecordingEditor::onWheel(float distance)
{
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
    if (name)
        std::snprintf(name, kVstMaxEffectNameLen, "%s", "Framework test");
    return true;
}

void CTestEffect::createEditor()
{
    if (!m_pOpcodes)
        m_pOpcodes = new COpcodesBasis(kNumEntries);
    const OpcodeDesc records[] = {
        declare(kGain, "gain", 1.0f, 0.0f, 2.0f, 0.0f),
        declare(kMix, "mix", 0.5f, 0.0f, 1.0f, 0.01f),
        declare(kSwitch, "switch", 0.0f, 0.0f, 1.0f, 1.0f),
        declare(kMode, "mode", 2.0f, 0.0f, 3.0f, 1.0f),
        declare(kWords, "words", 0.0f, 0.0f, 1.0f, 0.0f, 8),
        declare(kBytes, "bytes", 0.0f, 0.0f, 1.0f, 0.0f, 6),
        declare(kLevel, "level", 0.0f, 0.0f, 1.0f, 0.0f),
    };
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
    m_nBuiltBlockSize = getBlockSize();
    return algo;
}

void CTestEffect::applyParameters()
{
    if (!m_pOpcodes || !algorithm() || m_pOpcodes->m_nProgramBusy.load() > 0 || m_pOpcodes->m_nChanged.load() < 1)
        return;
    if (m_pOpcodes->isChanged(kGain))
    {
        const float gain = m_pOpcodes->getValueAndClear(kGain);
        static_cast<CGainAlgo*>(algorithm())->setGain(gain);
        m_fAppliedGain.store(gain, std::memory_order_relaxed);
    }
}
}  // namespace test_effect
