#pragma once

#include "effect/QDKorrinAlgo.h"
#include "effect/QDKorrinParameters.h"
#include "plugin_core/CPluginBasis.h"

#include <memory>

// The effect: three adaptive notch bands per channel with a live analysis for the editor.
// Thread: the dispatcher's (GUI) thread for set-up, parameter texts and programs; the host's
// audio thread for processAlgo (parameter application, the algorithm and the spectrum
// hand-over), inside the framework's hand-shake. Nothing in the block path allocates.
class QDKorrinPlugIn : public CPluginBasis
{
public:
    explicit QDKorrinPlugIn(audioMasterCallback audioMaster);

    void getParameterDisplay(VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;

    // Audio thread: the framework's block with subnormals flushed, then the spectrum hand-over.
    void processAlgo(float** inputs, float** outputs, int frames, bool accumulate) override;
    void createEditor() override;

    const QDKorrinAlgo* algo() const { return productAlgo(); }

protected:
    std::unique_ptr<CAlgoBasis> createAlgo(int numInputs, int sampleRate, int numOutputs) override;
    // Audio thread (and after each rebuild): the changed band entries to the algorithm.
    void applyParameters() override;
    // Frequencies move by 100 Hz; the rest by ten of their steps.
    float getParameterLargeStep(int index) override;
    // Audio thread, after each block: the averaged spectra to the editor when it asked for them.
    // Must not allocate.
    virtual void sendSpectrum();

private:
    QDKorrinAlgo* productAlgo() const noexcept { return static_cast<QDKorrinAlgo*>(algorithm()); }

    float m_fFrequencyScale = kFrequencyScale;
};
