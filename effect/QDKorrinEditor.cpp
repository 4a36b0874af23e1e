/*
 * Builds the plug-in's window from named description records and feeds its spectrum displays.
 * Spectra arrive through onPluginMessage as rows of power values, wait in m_handOver and are
 * drained by renderSpectra during idle, which turns them into dB for the spectrum view and the
 * spectrogram. Parameter and sample rate changes take a similar route: a value is stored, a flag
 * is raised, and applyStoredState picks both up at an idle or at the end of createControls. Edits
 * run the other way, from valueChanged to automateGesture, and a click in the spectrogram tunes
 * the picked band.
 */
#include "effect/QDKorrinEditor.h"

#include "dsp/Analyse.h"
#include "editor/CVstWButton.h"
#include "editor/ProductName.h"
#include "effect/CLegendeView.h"
#include "effect/CSpectrumView.h"
#include "effect/CTessavueControl.h"
#include "effect/QDKorrinEditorValues.h"
#include "effect/QDKorrinParameters.h"
#include "platform/vst/AudioEffect.h"
#include "platform/vstgui/CFrame.h"
#include "platform/win32/win32_api.h"

#include <cmath>
#include <iterator>

namespace
{
constexpr const char* kInternalName = "QDKorrin";
constexpr float kLegendTopDb = 0.0f;
constexpr float kSpectrumMinDb = -100.0f;
constexpr float kSpectrumMaxDb = 0.0f;
constexpr float kSpectrogramBottomDb = -100.0f;
// Samples of the analysed signal per spectrum frame: frames overlap by half a transform.
constexpr int kSpectrumHop = kAnalysisFftSize / 2;
// Two messages' worth: the idle renders after every message it asked for.
constexpr int kHandOverFrames = 2 * kSpectrumHistorySize;
constexpr const char* kEditFreqNames[] = {"EditFreq1", "EditFreq2", "EditFreq3"};
constexpr const char* kEditRedNames[] = {"EditRed1", "EditRed2", "EditRed3"};
constexpr const char* kBandButtonNames[] = {"ButtonClick1", "ButtonClick2", "ButtonClick3"};
static_assert(std::size(kEditFreqNames) == kNumBands && std::size(kEditRedNames) == kNumBands &&
                  std::size(kBandButtonNames) == kNumBands,
              "the description names a frequency field, a depth field and a pick button per band");

CRect rectOf(const ControlDesc& d)
{
    return CRect(d.x, d.y, d.x + d.width, d.y + d.height);
}

// The control in a view slot, when the slot holds one.
CControl* asControl(CView* view)
{
    // The type test is what makes the unchecked cast valid.
    return view && view->isTypeOf("CControl") ? static_cast<CControl*>(view) : nullptr;
}
}  // namespace

QDKorrinEditor::QDKorrinEditor(AudioEffect* effect, COpcodesBasis* opcodes, const GuiResourceRecord* record)
    : CEditorBasis(effect, opcodes, record), m_fDisplaySampleRate(float(kAnalysisSampleRate)),
      m_handOver(kHandOverFrames, kSpectrumBins)
{
    // Instances may be created on several threads at once: the name is set once, and every
    // later construction is ordered after that write.
    static const bool named = (kProductName = kInternalName, true);
    (void)named;
    m_nVstParameters = kNumControlsVST;
    // -1 marks a field not found; the 0 left by the member initialiser would be a valid tag.
    m_nEditFreqTag.fill(-1);
    m_nEditRedTag.fill(-1);
    if (effect)
        effect->setEditor(this);
    setKnobMode(AEffGUIEditor::kLinearKnobMode);
    InitCommonControls();
}

QDKorrinEditor::~QDKorrinEditor() = default;

int QDKorrinEditor::findTag(const char* name) const
{
    const ControlDesc* d = findControlDesc(name);
    return d ? d->index : -1;
}

// Hands out a writable record, which createControls needs to set polled; a name without a record
// gives null.
ControlDesc* QDKorrinEditor::recordNamed(const char* name)
{
    const int tag = findTag(name);
    return tag >= 0 && tag < int(m_vControlDescs.size()) ? &m_vControlDescs[std::size_t(tag)] : nullptr;
}

bool QDKorrinEditor::createControls()
{
    // Rows left from an earlier opening are dropped before the new views exist.
    m_handOver.discard();
    CFrame* frame = getFrame();
    if (!frame)
        return false;

    // Cleared first, so that a description without this record leaves a null pointer, which the
    // apply methods test for.
    m_pLegende = nullptr;
    if (const ControlDesc* d = findControlDesc("Legende"))
    {
        m_pLegende = new CLegendeView(frame, rectOf(*d), kLegendTopDb, kLegendBottomDb);
        frame->addView(m_pLegende);
        m_pLegende->setScaleBottom(kLegendBottomDb);
    }
    // The spectrogram takes its colours from the legend, so the legend has to be built first.
    // Without one the palette is a default-constructed one.
    const Palette palette = m_pLegende ? m_pLegende->getPalette() : Palette{};

    m_pSpectrumView = nullptr;
    m_nSpectrumTag = -1;
    if (ControlDesc* d = recordNamed("Spectrum"))
    {
        m_nSpectrumTag = d->index;
        m_pSpectrumView = new CSpectrumView(rectOf(*d));
        frame->addView(m_pSpectrumView);
        m_pSpectrumView->setup(frame, kSpectrumMinDb, kSpectrumMaxDb, kSpectrumBins);
        d->polled = 1;
    }

    m_pSpectrogram = nullptr;
    m_nSpectrogramTag = -1;
    if (ControlDesc* d = recordNamed("Spectrogram"))
    {
        m_nSpectrogramTag = d->index;
        // Read once, so the constructor and applyGeometry use the same rate even if setSampleRate
        // runs in between.
        const float rate = m_fDisplaySampleRate.load();
        m_pSpectrogram = new CTessavueControl(rectOf(*d), this, d->index, frame, kSpectrumHistorySize, rate);
        frame->addView(m_pSpectrogram);
        applyGeometry(rate);
        m_pSpectrogram->setScaleTop(0.0f, palette.colours, palette.count);
        m_pSpectrogram->setScaleBottom(kSpectrogramBottomDb, palette.colours, palette.count);
        d->polled = 1;
    }
    m_bGeometryStored.store(false);

    for (int band = 0; band < kNumBands; ++band)
    {
        m_nEditFreqTag[std::size_t(band)] = findTag(kEditFreqNames[band]);
        m_nEditRedTag[std::size_t(band)] = findTag(kEditRedNames[band]);
    }
    m_nResetTag = findTag("ButtonGlobalReset");

    // The views made above are entered under their tags before the base's pass; a missing record
    // left its tag at -1 and is skipped.
    if (m_nSpectrogramTag >= 0)
        setControlView(m_nSpectrogramTag, m_pSpectrogram);
    if (m_nSpectrumTag >= 0)
        setControlView(m_nSpectrumTag, m_pSpectrumView);

    // The base builds the controls, completes them and sets each from the table.
    const bool built = CEditorBasis::createControls();
    // Settings stored up to here reach the new views now instead of at the next idle.
    applyStoredState();
    return built;
}

void QDKorrinEditor::completeControls()
{
    setupFrequencyEdits();
}

void QDKorrinEditor::setupFrequencyEdits()
{
    for (const int tag : m_nEditFreqTag)
        if (CControl* edit = asControl(getControlView(tag)))
        {
            // The fields run over 0 to kFrequencyScale, so valueToText prints their value as Hz
            // without scaling it.
            edit->setMax(kFrequencyScale);
            edit->setMin(0.0f);
        }
}

void QDKorrinEditor::setParameter(VstInt32 index, float value)
{
    if (index == kColorTop)
    {
        // The value goes in before the flag is raised with release order, so whoever sees the flag
        // also sees this value or a newer one.
        m_fColorTop.store(value);
        m_bColorTopStored.store(true, std::memory_order_release);
    }
    CEditorBasis::setParameter(index, value);
    if (index == kClickMode)
    {
        m_fClickMode.store(value);
        m_bClickModeStored.store(true, std::memory_order_release);
    }
}

void QDKorrinEditor::onPluginMessage(int message, void* data, int size)
{
    const CInsideEditor inside(*this);
    if (!inside || !m_pOpcodes || message != kSpectrumData || !data)
        return;
    // The range check on the count also keeps the division below from dividing by zero.
    const int count = int(m_pOpcodes->getValue(kSpectrumCount));
    if (count < 1 || count > kSpectrumHistorySize || size < 1)
        return;
    // The size covers all rows together: 2 rows in 8192 bytes give 8192 / (2 x 4) = 1024 bins
    // each.
    const int bins = size / (count * int(sizeof(float)));
    if (bins < 1)
        return;
    m_handOver.put(static_cast<const float* const*>(data), count, bins);
    // Back to 0 once the rows are copied; a repeated message with this count is turned away by the
    // check above.
    m_pOpcodes->setValue(kSpectrumCount, 0.0f);
}

void QDKorrinEditor::setSampleRate(float sampleRate)
{
    // Only the latest rate is kept, so several changes between two idles cost one geometry update.
    m_fDisplaySampleRate.store(sampleRate);
    m_bGeometryStored.store(true, std::memory_order_release);
}

void QDKorrinEditor::idle()
{
    if (m_bControlsBuilt.load())
    {
        // Stored settings go first, so new rows are drawn with the current colour scale and
        // geometry.
        applyStoredState();
        renderSpectra();
    }
    CEditorBasis::idle();
}

void QDKorrinEditor::close()
{
    CEditorBasis::close();
    // The frame owned these views, so the pointers must not outlive the base's close.
    m_pLegende = nullptr;
    m_pSpectrumView = nullptr;
    m_pSpectrogram = nullptr;
}

void QDKorrinEditor::applyStoredState()
{
    // The flag is cleared before the value is read. A value stored in between raises it again and
    // is applied once more at the next idle, so no change is lost.
    if (m_bColorTopStored.exchange(false, std::memory_order_acq_rel))
        applyColorTop(m_fColorTop.load());
    if (m_bClickModeStored.exchange(false, std::memory_order_acq_rel))
        applyClickMode(m_fClickMode.load());
    if (m_bGeometryStored.exchange(false, std::memory_order_acq_rel))
        applyGeometry(m_fDisplaySampleRate.load());
}

void QDKorrinEditor::applyColorTop(float normalized)
{
    if (!m_pOpcodes)
        return;
    const float top = m_pOpcodes->denormalize(kColorTop, normalized);
    Palette palette;
    if (m_pLegende)
    {
        // The legend's scale ends at a share of the level, while the spectrogram takes the full
        // level. The palette is fetched after this call, so it belongs to the new scale.
        m_pLegende->setScaleTop(top * kLegendTopShare);
        palette = m_pLegende->getPalette();
    }
    if (m_pSpectrogram)
        m_pSpectrogram->setScaleTop(top, palette.colours, palette.count);
}

void QDKorrinEditor::applyClickMode(float normalized)
{
    for (const char* name : kBandButtonNames)
    {
        CView* view = getControlView(findTag(name));
        // The band buttons are enabled from a normalised 0.5 upwards and disabled below.
        if (view && view->isTypeOf("CVstWButton"))
            static_cast<CVstWButton*>(view)->setEnabled(normalized >= 0.5f);
    }
}

void QDKorrinEditor::applyGeometry(float sampleRate)
{
    // The rate must be that of the signal the frames are cut from, or the time axis would be
    // wrong: a host at 96000 passes unchanged, one at 22050 counts as kAnalysisSampleRate.
    if (m_pSpectrogram)
        m_pSpectrogram->setDisplayGeometry(kSpectrogramSeconds,
                                           analysedSignalRate(sampleRate, float(kAnalysisSampleRate)), kSpectrumBins,
                                           kSpectrumHop);
}

void QDKorrinEditor::renderSpectra()
{
    float* rows[kSpectrumHistorySize];
    const int bins = m_handOver.getBins();
    // Takes batches until the hand-over is empty, each no larger than the pointer array.
    for (int n = m_handOver.take(rows, kSpectrumHistorySize); n > 0; n = m_handOver.take(rows, kSpectrumHistorySize))
    {
        // Has to run before addSpectra, because it converts the rows in place and the spectrogram
        // is given the dB values.
        showSpectra(rows, n, bins);
        if (m_pSpectrogram)
            m_pSpectrogram->addSpectra(rows, n);
        // Comes last, since both views read the rows until here.
        m_handOver.release(n);
    }
}

void QDKorrinEditor::showSpectra(float** rows, int count, int bins)
{
    if (!rows || count < 1)
        return;
    convertRowsToDb(rows, count, bins);
    // Rows are ordered oldest first, so the last one is the newest.
    if (m_pSpectrumView)
        m_pSpectrumView->setSpectrum(rows[count - 1]);
}

void QDKorrinEditor::valueToText(float value, char* text, int tag)
{
    CEditorBasis::valueToText(value, text, tag);
    // Fields that were not found hold -1, so a negative tag would match them in the loops below.
    if (tag < 0 || !text)
        return;
    for (int band = 0; band < kNumBands; ++band)
        if (tag == m_nEditFreqTag[std::size_t(band)])
            return formatFrequencyText(value, text);
    for (int band = 0; band < kNumBands; ++band)
        if (tag == m_nEditRedTag[std::size_t(band)])
            return formatDepthText(value, text);
}

void QDKorrinEditor::valueChanged(CControl* control)
{
    if (!control || !effect)
        return;
    const int tag = control->getTag();
    if (m_nResetTag >= 0 && tag == m_nResetTag)
        return resetAllParameters();
    // Controls other than the reset and the spectrogram follow the base's handling.
    if (m_nSpectrogramTag < 0 || tag != m_nSpectrogramTag)
        return CEditorBasis::valueChanged(control);
    if (!control->isTypeOf("CTessavueControl") || !m_pOpcodes)
        return;
    float hz = 0.0f;
    if (!static_cast<CTessavueControl*>(control)->getMouseFrequency(&hz))
        return;
    // The band is read as its natural value, the mode as a normalised one, as pickTarget expects.
    const int target = pickTarget(m_pOpcodes->getValue(kClickBand), m_pOpcodes->getNormalized(kClickMode), hz);
    if (target < 0)
        return;
    // The entry holds a fraction of kFrequencyScale: with a scale of 20000, a click at 5000 Hz
    // gives 0.25, which is then normalised. The range of kFreq1 serves whichever band is the
    // target.
    automateGesture(target, m_pOpcodes->normalize(kFreq1, hz / kFrequencyScale));
}

void QDKorrinEditor::resetAllParameters()
{
    if (!effect || !m_pOpcodes)
        return;
    // Covers the entries below kNumControlsVST, 0 to 10 with three bands; the picked band, entry
    // 11, keeps its value.
    for (int i = 0; i < m_nVstParameters; ++i)
        automateGesture(i, m_pOpcodes->getDefaultNormalized(i));
}
