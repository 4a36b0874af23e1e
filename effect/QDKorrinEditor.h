#pragma once

#include "editor/CEditorBasis.h"

#include <atomic>

// The effect's editor. It lives as long as the plug-in; the host only opens and closes its
// window. setSampleRate runs on the dispatcher's thread, onPluginMessage on the audio thread.
class QDKorrinEditor : public CEditorBasis
{
public:
    QDKorrinEditor(AudioEffect* effect, COpcodesBasis* opcodes, const GuiResourceRecord* record);
    ~QDKorrinEditor() override;

    void setSampleRate(float sampleRate) override;

    // Rate from which the spectrogram's time axis is built.
    float getDisplaySampleRate() const noexcept { return m_fDisplaySampleRate.load(); }

private:
    std::atomic<float> m_fDisplaySampleRate;
};
