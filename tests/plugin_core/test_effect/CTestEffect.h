#pragma once

#include "platform/vst/AEffEditor.h"
#include "plugin_core/CAlgoBasis.h"
#include "plugin_core/CEditorLink.h"
#include "plugin_core/CPluginBasis.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// A small effect on the framework: a gain on every channel, its table and an optional editor
// that records what the framework tells it. Used by the unit tests and built as a VST module.
//
// Table: 0 gain (0..2, continuous), 1 mix (0..1, 100 steps), 2 switch (0..1, one step) are host
// parameters; 3 mode (0..3, step 1), 4 words (8-byte data), 5 bytes (6-byte data) are stored
// too; 6 level is table-only and not stored. A program record is 4 x 3 + 4 + 8 + 6 + 64 bytes.
namespace test_effect
{
enum Entry : int
{
    kGain,
    kMix,
    kSwitch,
    kMode,
    kWords,
    kBytes,
    kLevel,
    kNumEntries,
};
constexpr int kNumHostParameters = 3;
constexpr int kNumStored = 6;
constexpr int kNumPrograms = 3;
constexpr int kChannels = 2;
constexpr int kProgramSize = 4 * 4 + 8 + 6 + 64;
constexpr int kUniqueId = CCONST('T', 's', 't', '1');

// Multiplies every channel by its gain; the gain comes from the effect before each block.
class CGainAlgo : public CAlgoBasis
{
public:
    CGainAlgo(int inputs, int sampleRate, int outputs, int blockSize);
    void setGain(float gain) noexcept { m_fGain = gain; }

protected:
    void processAudio(float** inputs, float** outputs, int frames) override;

private:
    float m_fGain = 1.0f;
};

struct EditorCall
{
    int index;
    float value;
    int programBusy;  // the table's program-busy count during the call
};

// Records the framework's calls. Registers itself with the effect.
class CRecordingEditor : public AEffEditor, public CEditorLink
{
public:
    explicit CRecordingEditor(CPluginBasis* effect);

    void setParameter(VstInt32 index, float value) override;
    void onPluginMessage(int message, void* data, int size) override;
    void setSampleRate(float sampleRate) override;
    bool onWheel(float distance) override;

    std::vector<EditorCall> m_parameters;
    std::vector<std::vector<unsigned char>> m_messages;
    std::vector<int> m_messageIds;
    std::vector<float> m_sampleRates;
    std::vector<float> m_wheel;
    bool m_bTakeWheel = true;

private:
    CPluginBasis* m_pPlugin;
};

class CTestEffect : public CPluginBasis
{
public:
    CTestEffect(audioMasterCallback audioMaster, bool withEditor, int channels = kChannels);
    ~CTestEffect() override;

    void createEditor() override;
    bool getEffectName(char* name) override;

    CRecordingEditor* recordingEditor() const noexcept { return m_pRecorder; }
    const CGainAlgo* algo() const noexcept { return static_cast<const CGainAlgo*>(algorithm()); }
    int rebuilds() const noexcept { return m_nRebuilds; }
    int builtInputs() const noexcept { return m_nBuiltInputs; }
    int builtBlockSize() const noexcept { return m_nBuiltBlockSize; }
    float appliedGain() const noexcept { return m_fAppliedGain.load(std::memory_order_relaxed); }
    void applyFactory(const char* text) { applyFactoryText(text); }

    static std::atomic<int> s_nLiveEffects;

protected:
    std::unique_ptr<CAlgoBasis> createAlgo(int numInputs, int sampleRate, int numOutputs) override;
    void applyParameters() override;

private:
    const bool m_bWithEditor;
    CRecordingEditor* m_pRecorder = nullptr;
    int m_nRebuilds = 0;
    int m_nBuiltInputs = 0;
    int m_nBuiltBlockSize = 0;
    std::atomic<float> m_fAppliedGain{1.0f};
};
}  // namespace test_effect
