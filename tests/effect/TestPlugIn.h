#pragma once
// The effect with its table declared by the test instead of the embedded description, and a
// count of the algorithms it builds.

#include "effect/QDKorrinOpcodes.h"
#include "effect/QDKorrinPlugIn.h"

#include <string>

namespace test_effect
{
inline VstIntPtr VSTCALLBACK silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

class TestPlugIn : public QDKorrinPlugIn
{
public:
    TestPlugIn() : QDKorrinPlugIn(silentHost) { initialize(); }

    void createEditor() override
    {
        m_pOpcodes = new QDKorrinOpcodes(kNumOpcodes);
        for (int band = 0; band < kNumBands; ++band)
        {
            declare(kFreq1 + band, 0.05f, 0.0f, 1.0f, 0.0f, "Hz");
            declare(kRed1 + band, -20.0f, -60.0f, 0.0f, 0.0f, "dB");
            declare(kBandOn1 + band, 0.0f, 0.0f, 1.0f, 1.0f, "");
        }
        declare(kColorTop, 0.0f, -40.0f, 40.0f, 0.0f, "dB");
        declare(kClickMode, 0.0f, 0.0f, 1.0f, 1.0f, "");
        declare(kClickBand, 0.0f, 0.0f, 1.0f, 0.0f, "");
        declare(kSpectrumData, 0.0f, 0.0f, 1.0f, 0.0f, "");
        declare(kSpectrumCount, 0.0f, 0.0f, 40.0f, 0.0f, "");
        buildPrograms();
    }

    QDKorrinAlgo* createAlgo(int numInputs, int sampleRate, int numOutputs) override
    {
        ++m_nAlgosBuilt;
        return QDKorrinPlugIn::createAlgo(numInputs, sampleRate, numOutputs);
    }

    COpcodesBasis& table() { return *m_pOpcodes; }
    int m_nAlgosBuilt = 0;

private:
    void declare(int index, float value, float min, float max, float step, const char* label)
    {
        const std::string name = "Entry" + std::to_string(index);
        m_pOpcodes->addOpcodeFields(index, value, min, max, step, label, name.c_str(), name.c_str(), 0, 1, 4);
    }
};
}  // namespace test_effect
