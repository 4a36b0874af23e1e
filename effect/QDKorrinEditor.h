#pragma once
// The effect's editor: the description's controls plus spectrogram, spectrum view and legend,
// the band texts, band picking and the global reset; lives as long as the plug-in.
// onPluginMessage (audio thread) only copies spectra into the editor's own hand-over and
// setParameter (any thread) only stores; the GUI thread's idle renders and applies both before
// the toolkit redraws, so views and their GDI objects are touched on the GUI thread alone.

#include "editor/CEditorBasis.h"
#include "effect/CSpectrumHandOver.h"
#include "resources/ProductConstants.h"

#include <array>
#include <atomic>

class CLegendeView;
class CSpectrumView;
class CTessavueControl;

class QDKorrinEditor : public CEditorBasis
{
public:
    QDKorrinEditor(AudioEffect* effect, COpcodesBasis* opcodes, const GuiResourceRecord* record);
    ~QDKorrinEditor() override;

    // Any thread; stores only.
    void setParameter(VstInt32 index, float value) override;
    // Audio thread: the spectrum message is copied into the hand-over; nothing else is touched.
    void onPluginMessage(int message, void* data, int size) override;
    // Dispatcher thread; the open spectrogram follows at the next idle.
    void setSampleRate(float sampleRate) override;
    // GUI thread.
    void valueToText(float value, char* text, int tag) override;
    bool createControls() override;
    // GUI thread, before other threads reach the controls: the frequency edits' range.
    void completeControls() override;
    void valueChanged(CControl* control) override;
    void idle() override;
    // GUI thread: the views go with the frame.
    void close() override;

    void setupFrequencyEdits();
    // GUI thread: rows of power values to dB in place; the newest to the spectrum view.
    void showSpectra(float** rows, int count, int bins);
    void resetAllParameters();

    float getDisplaySampleRate() const noexcept { return m_fDisplaySampleRate.load(); }
    CLegendeView* getLegende() const noexcept { return m_pLegende; }
    CSpectrumView* getSpectrumView() const noexcept { return m_pSpectrumView; }
    CTessavueControl* getSpectrogram() const noexcept { return m_pSpectrogram; }

private:
    // GUI thread: what setParameter, setSampleRate and onPluginMessage left for the views.
    void applyStoredState();
    void applyColorTop(float normalized);
    void applyClickMode(float normalized);
    void applyGeometry(float sampleRate);
    void renderSpectra();
    int findTag(const char* name) const;
    ControlDesc* recordNamed(const char* name);

    std::atomic<float> m_fDisplaySampleRate;
    int m_nSpectrogramTag = -1;
    int m_nSpectrumTag = -1;
    std::array<int, kNumBands> m_nEditFreqTag{};  // per band; -1 until the fields are found
    std::array<int, kNumBands> m_nEditRedTag{};
    int m_nResetTag = -1;
    CLegendeView* m_pLegende = nullptr;  // owned by the frame
    CSpectrumView* m_pSpectrumView = nullptr;
    CTessavueControl* m_pSpectrogram = nullptr;

    CSpectrumHandOver m_handOver;
    std::atomic<float> m_fColorTop{0.0f};
    std::atomic<float> m_fClickMode{0.0f};
    std::atomic<bool> m_bColorTopStored{false};
    std::atomic<bool> m_bClickModeStored{false};
    std::atomic<bool> m_bGeometryStored{false};
};
