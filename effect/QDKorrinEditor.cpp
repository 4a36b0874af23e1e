#include "effect/QDKorrinEditor.h"

#include "dsp/Analyse.h"
#include "editor/ProductName.h"
#include "effect/QDKorrinParameters.h"
#include "platform/vst/AudioEffect.h"
#include "platform/win32/win32_api.h"

namespace
{
constexpr const char* kInternalName = "QDKorrin";
}

QDKorrinEditor::QDKorrinEditor(AudioEffect* effect, COpcodesBasis* opcodes, const GuiResourceRecord* record)
    : CEditorBasis(effect, opcodes, record), m_fDisplaySampleRate(float(kAnalysisSampleRate))
{
    // Instances may be created on several threads at once: the name is set once, and every
    // later construction is ordered after that write.
    static const bool named = (kProductName = kInternalName, true);
    (void)named;
    m_nVstParameters = kNumControlsVST;
    if (effect)
        effect->setEditor(this);
    setKnobMode(AEffGUIEditor::kLinearKnobMode);
    InitCommonControls();
}

QDKorrinEditor::~QDKorrinEditor() = default;

void QDKorrinEditor::setSampleRate(float sampleRate)
{
    m_fDisplaySampleRate.store(sampleRate);
}
