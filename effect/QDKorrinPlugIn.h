#pragma once

#include "effect/QDKorrinAlgo.h"
#include "effect/QDKorrinParameters.h"
#include "plugin_core/CPluginBasis.h"

#include <atomic>
#include <memory>

// The effect: three adaptive notch bands per channel with a live analysis for the editor.
// Thread: the dispatcher's (GUI) thread for set-up, parameters, programs and rebuilds;
// the host's audio thread for processAlgo (parameter application, the algorithm and the
// spectrum hand-over). recreateAlgo waits for a running block before it deletes the algorithm.
class QDKorrinPlugIn : public CPluginBasis
{
public:
    explicit QDKorrinPlugIn(audioMasterCallback audioMaster);
    ~QDKorrinPlugIn() override;

    void suspend() override;
    void resume() override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;

    void processAlgo(float** inputs, float** outputs, int frames, bool accumulate) override;
    void recreateAlgo() override;
    void createEditor() override;

    virtual QDKorrinAlgo* createAlgo(int numInputs, int sampleRate, int numOutputs);
    virtual void applyParameters();
    virtual void sendSpectrum();

    const QDKorrinAlgo* algo() const { return m_pAlgo.get(); }

private:
    // Stops new blocks from entering the algorithm and waits for a running one; answers
    // whether processing was enabled.
    bool holdProcessing();
    class CRebuildGuard;

    std::unique_ptr<QDKorrinAlgo> m_pAlgo;
    std::atomic<bool> m_bRebuilding{false};  // a rebuild or resume works on the algorithm
    float m_fFrequencyScale = kFrequencyScale;
};
