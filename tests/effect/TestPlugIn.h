/*
 * Gives tests the effect without a host or a GUI. Construction runs initialize(), and
 * createEditor() declares the table, registers the recording editor if one was asked for and
 * builds the programs last, when the table is complete.
 */
#pragma once
// The effect with its table declared by the test instead of the embedded description, and a
// count of the algorithms it builds.

#include "effect/QDKorrinOpcodes.h"
#include "effect/QDKorrinPlugIn.h"
#include "platform/vst/AEffEditor.h"
#include "plugin_core/CEditorLink.h"

#include <memory>
#include <string>
#include <vector>

namespace test_effect
{
inline VstIntPtr VSTCALLBACK silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// An editor that records the messages the effect sends it, with the spectrum count the table
// holds at the time of each call.
class CRecordingEditor : public AEffEditor, public CEditorLink
{
public:
    struct Message
    {
        int message;
        void* data;
        int size;
        float countInTable;
    };

    CRecordingEditor(AudioEffect* effect, COpcodesBasis& table) : AEffEditor(effect), m_table(table) {}

    void setParameter(VstInt32, float) override {}
    void onPluginMessage(int message, void* data, int size) override
    {
        // The count is read during the call, because a later hand-over can change it. The data
        // pointer is stored as it came; what it points to is not copied.
        m_messages.push_back({message, data, size, m_table.getValue(kSpectrumCount)});
    }
    void setSampleRate(float) override {}

    std::vector<Message> m_messages;

private:
    COpcodesBasis& m_table;
};

class TestPlugIn : public QDKorrinPlugIn
{
public:
    explicit TestPlugIn(bool withEditor = false) : QDKorrinPlugIn(silentHost), m_bWithEditor(withEditor)
    {
        // Called from this constructor so that the overrides below take effect; during the base
        // constructor they would not. The members are initialised by now, so createEditor() can
        // read m_bWithEditor and set m_pEditor without being overwritten. Overrides in a class
        // derived from this one are not yet active.
        initialize();
    }

    void createEditor() override
    {
        m_pOpcodes = new QDKorrinOpcodes(kNumOpcodes);
        for (int band = 0; band < kNumBands; ++band)
        {
            declare(kFreq1 + band, 0.05f, 0.0f, 1.0f, 0.0f, "Hz");
            // The order is value, minimum, maximum, step: this entry starts at -20 in a range of
            // -60 to 0.
            declare(kRed1 + band, -20.0f, -60.0f, 0.0f, 0.0f, "dB");
            declare(kBandOn1 + band, 0.0f, 0.0f, 1.0f, 1.0f, "");
        }
        declare(kColorTop, 0.0f, -40.0f, 40.0f, 0.0f, "dB");
        declare(kClickMode, 0.0f, 0.0f, 1.0f, 1.0f, "");
        declare(kClickBand, 0.0f, 0.0f, 1.0f, 0.0f, "");
        declare(kSpectrumData, 0.0f, 0.0f, 1.0f, 0.0f, "");
        declare(kSpectrumCount, 0.0f, 0.0f, 40.0f, 0.0f, "");
        if (m_bWithEditor)
        {
            m_pEditor = new CRecordingEditor(this, *m_pOpcodes);
            setEditor(m_pEditor);
        }
        buildPrograms();
    }

    std::unique_ptr<CAlgoBasis> createAlgo(int numInputs, int sampleRate, int numOutputs) override
    {
        // A plain int, though either thread may build, so it counts on builds not overlapping and
        // is read once the audio thread has ended.
        ++m_nAlgosBuilt;
        return QDKorrinPlugIn::createAlgo(numInputs, sampleRate, numOutputs);
    }

    COpcodesBasis& table() { return *m_pOpcodes; }
    // Only for a plug-in made with withEditor set; otherwise the pointer is null.
    CRecordingEditor& recorder() { return *m_pEditor; }
    int m_nAlgosBuilt = 0;

private:
    bool m_bWithEditor;
    CRecordingEditor* m_pEditor = nullptr;  // owned by the effect once registered

    void declare(int index, float value, float min, float max, float step, const char* label)
    {
        const std::string name = "Entry" + std::to_string(index);
        m_pOpcodes->addOpcodeFields(index, value, min, max, step, label, name.c_str(), name.c_str(), 0, 1, 4);
    }
};
}  // namespace test_effect
