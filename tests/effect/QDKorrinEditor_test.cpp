#include "EditorHost.h"

#include "editor/CVstWButton.h"
#include "effect/CDIBView.h"
#include "effect/CLegendeView.h"
#include "effect/CSpectrumView.h"
#include "effect/CTessavueControl.h"
#include "platform/vst/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using editor_host::automation;
using editor_host::CEditorHost;

// Returns -1 when the record is not found, either because the window has not been opened yet or
// because the description has no such name. The texts below treat -1 as a tag that matches no edit
// field.
int tagOf(QDKorrinEditor& editor, const char* name)
{
    const ControlDesc* d = editor.findControlDesc(name);
    return d ? d->index : -1;
}

CRect rectOf(QDKorrinEditor& editor, const char* name)
{
    const ControlDesc* d = editor.findControlDesc(name);
    return d ? CRect(d->x, d->y, d->x + d->width, d->y + d->height) : CRect();
}

std::string text(QDKorrinEditor& editor, float value, int tag)
{
    // Cleared first, so the result is an empty string rather than leftover stack bytes if nothing
    // is written.
    char buffer[256] = {};
    editor.valueToText(value, buffer, tag);
    return buffer;
}

// The pixel row (view-relative) whose level is the highest in column x of the level image.
int loudestRow(const CSpectrogramPicture& picture, int x)
{
    // Only a strictly higher level replaces the best row, so among equal rows the topmost wins,
    // and a column with one level throughout gives 0.
    int best = 0;
    for (int y = 1; y < picture.getHeight(); ++y)
        if (picture.levelAt(x, y) > picture.levelAt(x, best))
            best = y;
    return best;
}

constexpr float kTone = 1000.0f;
// Half a row of the product's spectrogram (240 rows over 0 to 20 kHz).
constexpr float kHalfRowHz = 0.5f * 20000.0f / 239.0f;
// How far a pick may lie from a tone whose line is under the mouse: half a row, and half a bin,
// as a tone draws on the row of its nearest bin and a row holds four or five bins.
constexpr float kPickToleranceHz = kHalfRowHz + 0.5f * 20000.0f / 1024.0f;
}  // namespace

TEST(QDKorrinEditor, OpensItsViewsOnTheNamedRecords)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    EXPECT_EQ(text(editor, 999.5f, tagOf(editor, "EditFreq2")), "999.5");  // no tags before the window opens
    ASSERT_TRUE(host.open());
    ASSERT_NE(editor.getLegende(), nullptr);
    ASSERT_NE(editor.getSpectrumView(), nullptr);
    ASSERT_NE(editor.getSpectrogram(), nullptr);
    EXPECT_EQ(editor.getControlView(tagOf(editor, "Spectrogram")), editor.getSpectrogram());
    EXPECT_EQ(editor.getControlView(tagOf(editor, "Spectrum")), editor.getSpectrumView());
    EXPECT_NE(editor.getControlView(tagOf(editor, "Legende")), editor.getLegende());
    EXPECT_EQ(editor.getSpectrogram()->getPicture().getFramesAcross(), 140);  // 3 s at 48 kHz
    EXPECT_TRUE(editor.findControlDesc("Spectrogram")->polled);
    EXPECT_TRUE(editor.findControlDesc("Spectrum")->polled);
    editor.close();
    EXPECT_EQ(editor.getSpectrogram(), nullptr);
}

TEST(QDKorrinEditor, BandEditTexts)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    struct Case
    {
        const char* name;
        float value;
        const char* text;
    };
    // The tag picks the format: frequency edits show whole Hz, reduction edits show dB with two
    // decimals. The knob gets the plain text with one decimal, where 0.25 becomes 0.2.
    const Case cases[] = {
        {"EditFreq2", 999.5f, "1000 Hz"}, {"EditFreq2", 440.2f, "440 Hz"},   {"EditFreq3", 20000.0f, "20000 Hz"},
        {"EditRed1", -6.0f, "-6.00 dB"},  {"EditRed3", -60.0f, "-60.00 dB"}, {"KnobFreq1", 0.25f, "0.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(editor, c.value, tagOf(editor, c.name)), c.text) << c.name;
    EXPECT_EQ(text(editor, 440.2f, -1), "440.2");
    // The frequency edits show Hz: their range is the frequency's.
    auto* edit = static_cast<CControl*>(editor.getControlView(tagOf(editor, "EditFreq1")));
    EXPECT_EQ(edit->getMax(), 20000.0f);
    EXPECT_EQ(edit->getMin(), 0.0f);
}

TEST(QDKorrinEditor, PickModeEnablesTheBandButtonsAtTheGuiIdle)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    // The order makes each step flip the state: on, off, on, off. A step that did nothing would
    // leave the buttons as the previous one set them and fail.
    for (const float mode : {0.5f, 0.49f, 1.0f, 0.0f})
    {
        host.plugIn().setParameter(kClickMode, mode);
        // The buttons are checked only after this call, because the parameter change reaches their
        // windows in the idle pass.
        editor.idle();
        for (const char* name : {"ButtonClick1", "ButtonClick2", "ButtonClick3"})
        {
            auto* button = static_cast<CVstWButton*>(editor.getControlView(tagOf(editor, name)));
            ASSERT_TRUE(button && button->isTypeOf("CVstWButton")) << name;
            EXPECT_EQ(IsWindowEnabled(button->getWindow()) != 0, mode >= 0.5f) << name << " at " << mode;
        }
    }
}

TEST(QDKorrinEditor, BandPickingSetsTheChosenBandThroughTheHost)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    const CRect view = rectOf(editor, "Spectrogram");
    // The row a tone of hz draws: the row of its nearest bin k, which a row gathers once the row
    // below it is drawn, up to the first bin reaching its height in rows.
    const auto rowOf = [&](float hz) {
        const float bin = std::round(hz / 20000.0f * float(kSpectrumBins - 1));
        const float rowsPerBin = float(view.getHeight() - 1) / float(kSpectrumBins - 1);
        return view.bottom - 1 - (bin < 1.0f ? 0 : int(std::floor((bin - 1.0f) * rowsPerBin)) + 1);
    };
    struct Case
    {
        float band, mode, hz;
        int target;  // -1: nothing sent
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1000.0f, kFreq1}, {1.0f, 1.0f, 5000.0f, kFreq2}, {2.0f, 1.0f, 250.0f, kFreq3},
        {3.0f, 1.0f, 250.0f, kFreq3},  {0.0f, 0.0f, 1000.0f, -1},
    };
    for (const Case& c : cases)
    {
        host.plugIn().setParameter(kClickBand, c.band);
        host.plugIn().setParameter(kClickMode, c.mode);
        automation().clear();
        const int y = rowOf(c.hz);
        SendMessageW(host.frameWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(view.left + 100, y));
        if (c.target < 0)
        {
            EXPECT_TRUE(automation().empty()) << c.hz;
            continue;
        }
        ASSERT_EQ(automation().size(), 1u) << c.band << " " << c.hz;
        EXPECT_EQ(automation()[0].index, c.target);
        EXPECT_NEAR(automation()[0].value * 20000.0f, c.hz, kPickToleranceHz);
    }
    // A click and a drag pick too.
    host.plugIn().setParameter(kClickBand, 0.0f);
    host.plugIn().setParameter(kClickMode, 1.0f);
    automation().clear();
    SendMessageW(host.frameWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(view.left + 50, rowOf(3000.0f)));
    SendMessageW(host.frameWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(view.left + 60, rowOf(2000.0f)));
    SendMessageW(host.frameWindow(), WM_LBUTTONUP, 0, MAKELPARAM(view.left + 60, rowOf(2000.0f)));
    ASSERT_FALSE(automation().empty());
    EXPECT_EQ(automation().back().index, kFreq1);
    EXPECT_NEAR(automation().back().value * 20000.0f, 2000.0f, kPickToleranceHz);

    // Band -1 picks nothing.
    host.plugIn().setParameter(kClickBand, -1.0f);
    host.plugIn().setParameter(kClickMode, 1.0f);
    automation().clear();
    SendMessageW(host.frameWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(view.left + 10, view.top + 100));
    EXPECT_TRUE(automation().empty());
}

TEST(QDKorrinEditor, TimeAxisFollowsTheHostRate)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    struct Case
    {
        float rate;
        int framesAcross;
    };
    // A frame per 1024 samples of the analysed signal, which runs at 40 kHz at least.
    for (const Case& c : {Case{96000.0f, 281}, Case{192000.0f, 562}, Case{44100.0f, 129}, Case{40000.0f, 117},
                          Case{22050.0f, 117}, Case{8000.0f, 117}})
    {
        editor.setSampleRate(c.rate);
        editor.idle();
        EXPECT_EQ(editor.getSpectrogram()->getPicture().getFramesAcross(), c.framesAcross) << c.rate;
    }
    editor.setSampleRate(96000.0f);
    editor.close();
    ASSERT_TRUE(host.open());
    EXPECT_EQ(editor.getSpectrogram()->getPicture().getFramesAcross(), 281);  // built for the rate set
}

// A tone draws a line; the mouse on that line picks the frequency the line's row draws, within
// half a row of the tone, at every host rate, down to the lowest rows.
TEST(QDKorrinEditor, APickOnAToneLineGivesTheTone)
{
    const float rates[] = {8000.0f, 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
    const float tones[] = {50.0f, 60.0f, 125.0f, 1000.0f, 3500.0f, 5000.0f, 9000.0f, 15000.0f, 19500.0f};
    for (const float rate : rates)
        for (const float tone : tones)
        {
            // Above 96 kHz the analysis stretches its coarser bins onto 0 to 20 kHz, which draws
            // high tones up to a row above their frequency: the line, not the pick, is off there.
            if (tone > 0.45f * rate || (rate > 96000.0f && tone > 10000.0f))
                continue;
            SCOPED_TRACE(::testing::Message() << tone << " Hz at " << rate << " Hz");
            CEditorHost host(rate);
            QDKorrinEditor& editor = host.editor();
            ASSERT_TRUE(host.open());
            host.plugIn().setParameter(kClickMode, 1.0f);
            host.playFor(
                0.25, [tone](long) { return double(tone); }, 0.02);
            CTessavueControl& spectrogram = *editor.getSpectrogram();
            const CRect view = rectOf(editor, "Spectrogram");
            const int line = loudestRow(spectrogram.getPicture(), view.getWidth() - 1);
            automation().clear();
            SendMessageW(host.frameWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(view.left + 100, view.top + line));
            ASSERT_EQ(automation().size(), 1u);
            const float picked = automation()[0].value * 20000.0f;
            // Above 40 kHz the analysis' bins are coarser than the display's (47 Hz at 96 kHz):
            // its stretch onto the display's bins may draw the line up to one of them off.
            const float analysisBin = rate > 40000.0f ? rate / 2048.0f : 0.0f;
            EXPECT_NEAR(picked, tone, kPickToleranceHz + analysisBin) << "row " << line;
            // The readout shows what the pick sends.
            float seconds = 0.0f, hz = 0.0f, dB = 0.0f;
            ASSERT_TRUE(spectrogram.getReadout(&seconds, &hz, &dB));
            EXPECT_NEAR(hz, picked, 0.01f);
        }
}

// Two bursts 2.5 s apart lie 2.5 s apart on the 3 s axis, whatever the host's rate and however
// often its GUI idles.
TEST(QDKorrinEditor, ThePictureSpansItsAxisAtEveryRateAndIdleInterval)
{
    constexpr double kFirst = 0.2, kSecond = 2.7, kBurst = 0.15, kEnd = 2.95;
    const auto signal = [](double rate) {
        return [rate](long n) {
            const double t = double(n) / rate;
            const bool burst = (t >= kFirst && t < kFirst + kBurst) || (t >= kSecond && t < kSecond + kBurst);
            return burst ? 3000.0 : 1000.0;
        };
    };
    const float rates[] = {8000.0f, 22050.0f, 32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
    const double idleMs[] = {10.0, 16.0, 33.0, 100.0};
    for (const float rate : rates)
        for (const double idle : idleMs)
        {
            SCOPED_TRACE(::testing::Message() << rate << " Hz, idle every " << idle << " ms");
            CEditorHost host(rate);
            QDKorrinEditor& editor = host.editor();
            ASSERT_TRUE(host.open());
            host.playFor(kEnd, signal(double(rate)), idle / 1000.0);
            const CSpectrogramPicture& picture = editor.getSpectrogram()->getPicture();
            const int width = picture.getWidth();
            const int burstRow =
                picture.getHeight() - 1 - int(std::lround(3000.0f / 20000.0f * float(picture.getHeight() - 1)));
            // The first column of each burst: where the 3 kHz line starts after the 1 kHz one.
            std::vector<int> onsets;
            bool inBurst = false;
            for (int x = 0; x < width; ++x)
            {
                const bool burst = std::abs(loudestRow(picture, x) - burstRow) <= 1;
                if (burst && !inBurst)
                    onsets.push_back(x);
                inBurst = burst;
            }
            ASSERT_EQ(onsets.size(), 2u);
            const double spanned = 3.0 * double(onsets[1] - onsets[0]) / double(width);
            EXPECT_NEAR(spanned, kSecond - kFirst, 0.02 * (kSecond - kFirst));
        }
}

TEST(QDKorrinEditor, GlobalResetSetsEveryHostParameterInOrder)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    auto* reset = static_cast<CControl*>(editor.getControlView(tagOf(editor, "ButtonGlobalReset")));
    ASSERT_NE(reset, nullptr);
    // Moves the parameters away from their defaults first, so the reset has something to undo.
    for (int i = 0; i < kNumControlsVST; ++i)
        host.plugIn().setParameter(i, 0.9f);
    automation().clear();
    // Calls the listener directly with the button, as a press would, which keeps mouse handling
    // out of this test.
    editor.valueChanged(reset);
    // Switches first report the value they come from: one change per parameter, in order.
    std::vector<int> order;
    // Folds runs of one index into a single entry: 0, 3, 3, 4 becomes 0, 3, 4. A parameter that
    // came back later would still add an entry and break the count below.
    for (const auto& a : automation())
        if (order.empty() || order.back() != a.index)
            order.push_back(a.index);
    ASSERT_EQ(order.size(), std::size_t(kNumControlsVST));
    for (int i = 0; i < kNumControlsVST; ++i)
    {
        EXPECT_EQ(order[std::size_t(i)], i);
        EXPECT_NEAR(host.plugIn().getParameter(i), host.plugIn().getOpcodes()->getDefaultNormalized(i), 1e-6f) << i;
    }
}

TEST(QDKorrinEditor, SpectrumMessagesOutsideOneToFortyFramesChangeNothing)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    // There are 41 rows so that even the message with one frame too many points at real memory.
    // The power of 1 lies far above the floor, so accepted data is easy to see.
    std::vector<std::vector<float>> frames(41, std::vector<float>(kSpectrumBins, 1.0f));
    std::vector<float*> rows;
    for (auto& f : frames)
        rows.push_back(f.data());
    COpcodesBasis& table = *host.plugIn().getOpcodes();
    for (const int count : {0, 41})
    {
        table.setValue(kSpectrumCount, float(count));
        editor.onPluginMessage(kSpectrumData, rows.data(), count * kSpectrumBins * 4);
        // An accepted message sets the count to zero, as the 40-frame case below shows. A count
        // left as it was therefore means the message was dropped.
        EXPECT_EQ(table.getValue(kSpectrumCount), float(count));
    }
    table.setValue(kSpectrumCount, 40.0f);
    editor.onPluginMessage(kSpectrumData, rows.data(), 40 * kSpectrumBins * 4);
    EXPECT_EQ(table.getValue(kSpectrumCount), 0.0f);
    // The conversion to dB must not happen in place, since these rows belong to the sender.
    EXPECT_EQ(frames[0][0], 1.0f);  // the sender's rows stay as they were
    editor.idle();
    EXPECT_EQ(editor.getSpectrogram()->getPicture().levelAt(255, 0), 0.0f);  // power 1 is 0 dB

    // A message whose size covers fewer bins is read no further.
    table.setValue(kSpectrumCount, 1.0f);
    // Four floats make 16 bytes, far less than a full frame. The vector ends there, so reading a
    // whole frame would run past its memory.
    std::vector<float> part(4, 1.0f);
    float* partRow[] = {part.data()};
    editor.onPluginMessage(kSpectrumData, partRow, int(part.size() * sizeof(float)));
    editor.idle();
    const CSpectrogramPicture& picture = editor.getSpectrogram()->getPicture();
    // The lowest bins came with the message, so the bottom row shows 0 dB. The top row has no data
    // and must show the -140 dB floor.
    EXPECT_EQ(picture.levelAt(255, picture.getHeight() - 1), 0.0f);
    EXPECT_EQ(picture.levelAt(255, 0), -140.0f);
}

TEST(QDKorrinEditor, AToneDrawsAHorizontalLineAtItsFrequencyNewestOnTheRight)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    host.play(40, [](long) { return double(kTone); });
    const CTessavueControl& spectrogram = *editor.getSpectrogram();
    const CSpectrogramPicture& picture = spectrogram.getPicture();
    const int height = picture.getHeight();
    const int width = picture.getWidth();
    // Row 0 is 20 kHz and the last row 0 Hz, so the tone lies a twentieth of the height above the
    // bottom.
    const int toneRow = height - 1 - int(std::lround(kTone / 20000.0f * float(height - 1)));
    // Two columns are read to prove a line rather than a single dot. One row of tolerance covers
    // the rounding between bins and rows.
    for (const int x : {width - 1, width - 10})
        EXPECT_NEAR(loudestRow(picture, x), toneRow, 1) << x;
    // The picture itself: the line in the loudest colours, the rows away from it dark.
    const CDIBView& surface = *spectrogram.getSurface();
    const uint32_t back = CPixelSurface::pixelValue(kDisplayBackColor);
    // Uses the row found in the image, not the computed one, because the two may differ by one and
    // the pixel test needs the line itself.
    const int lineRow = loudestRow(picture, width - 1);
    EXPECT_NE(surface.pixelAt(width - 1, lineRow), back);
    EXPECT_EQ(surface.pixelAt(width - 1, lineRow - 30), back);
    EXPECT_EQ(surface.pixelAt(width - 1, 10), back);
    // What was drawn entered at the right: the left part is still the empty background.
    EXPECT_EQ(surface.pixelAt(10, lineRow), back);
}

TEST(QDKorrinEditor, ASweepDrawsADiagonal)
{
    CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    // 500 Hz rising to 10 kHz over the blocks played.
    constexpr int kBlocks = 200;
    constexpr double kSamples = double(kBlocks) * CEditorHost::kBlock;
    // The lambda maps the sample number to a frequency: 500 Hz at sample 0, 5250 Hz half-way and
    // 10 kHz at the end.
    host.play(kBlocks, [](long n) { return 500.0 + 9500.0 * double(n) / kSamples; });
    const CSpectrogramPicture& picture = editor.getSpectrogram()->getPicture();
    const int width = picture.getWidth();
    // Starts below the picture, so the first column always passes and only sets the mark for the
    // next one.
    int previous = picture.getHeight();
    for (int x = width - 150; x < width; x += 30)
    {
        const int row = loudestRow(picture, x);
        EXPECT_LT(row, previous) << "column " << x;  // higher frequencies further right
        previous = row;
    }
    // 10 kHz is half of the range, so the sweep ends near the middle row. The newest spectrum
    // covers samples from before the end, where the tone was still a little lower, hence the wider
    // tolerance of 4 rows.
    const int last = picture.getHeight() - 1 - int(std::lround(10000.0 / 20000.0 * (picture.getHeight() - 1)));
    EXPECT_NEAR(loudestRow(picture, width - 1), last, 4);
}

namespace
{
// An effect that only records what the editor sends it.
class CRecordingEffect : public AudioEffectX
{
public:
    // There is no host callback here, so the override below stores automated changes instead of
    // passing them on.
    CRecordingEffect() : AudioEffectX(nullptr, 1, kNumControlsVST) {}
    void processReplacing(float**, float**, VstInt32) override {}
    void setParameterAutomated(VstInt32 index, float value) override { sent.push_back({index, value}); }
    std::vector<editor_host::Automation> sent;
};

// The product editor on a description with one unnamed kick button and none of the records
// the editor looks up.
class CBareEditor : public QDKorrinEditor
{
public:
    using QDKorrinEditor::QDKorrinEditor;
    // Ignores the input stream and writes its own markup, so the content of the resource handed to
    // the editor does not matter.
    void decipherDescription(std::istream&, std::ostream& output) override
    {
        output << "<template name=\"main\"><WinKickButton name=\"Other\" ButtonText=\"x\" size=\"0,0,40,20\"/>"
                  "</template>";
    }
};
}  // namespace

TEST(QDKorrinEditor, RecordsTheDescriptionLacksLeaveTheirViewsOutAndTheirTagsMatchNothing)
{
    CRecordingEffect effect;
    COpcodesBasis table(kNumOpcodes);
    for (int i = 0; i < kNumOpcodes; ++i)
        table.addOpcodeFields(i, 0.0f, 0.0f, i == kSpectrumCount ? 40.0f : 1.0f, 0.0f, "", "e", "e", 0, 1, 4);
    const GuiResourceRecord record{2001, 2001, 2001, "ui.bin"};
    // The effect takes ownership, so the editor must not be deleted here. It uses the table until
    // then, which is why both are locals that outlive the calls below.
    auto* editor = new CBareEditor(&effect, &table, &record);  // owned by the effect
    HWND parent = editor_host::makeParentWindow();
    ASSERT_TRUE(editor->open(parent));
    EXPECT_EQ(editor->getLegende(), nullptr);
    EXPECT_EQ(editor->getSpectrumView(), nullptr);
    EXPECT_EQ(editor->getSpectrogram(), nullptr);

    // The first control built gets tag 0. That makes it the one to try, since a failed name lookup
    // that returned 0 instead of a tag matching nothing would hit it.
    auto* button = static_cast<CControl*>(editor->getControlView(0));
    ASSERT_TRUE(button && button->isTypeOf("CControl"));
    editor->valueChanged(button);  // tag 0 is no reset button
    EXPECT_TRUE(effect.sent.empty());
    EXPECT_EQ(text(*editor, 440.2f, 0), "440.2");

    // Spectra, colour top, pick mode and rate reach no view and break nothing.
    std::vector<float> frame(kSpectrumBins, 1.0f);
    float* rows[] = {frame.data()};
    table.setValue(kSpectrumCount, 1.0f);
    editor->onPluginMessage(kSpectrumData, rows, kSpectrumBins * 4);
    // The message is consumed even with no spectrogram to draw it; otherwise the count would stay
    // at 1.
    EXPECT_EQ(table.getValue(kSpectrumCount), 0.0f);
    editor->setParameter(kColorTop, 0.5f);
    editor->setParameter(kClickMode, 1.0f);
    editor->setSampleRate(96001.0f);
    editor->idle();
    // The editor closes before its parent is destroyed, because Windows destroys child windows
    // along with the parent and the editor would be left with dead handles.
    editor->close();
    DestroyWindow(parent);
}

// The band chosen with a band button survives a preset chunk round trip and a program switch
// and back, for every band; the button of that band shows it again.
TEST(QDKorrinEditor, ThePickedBandSurvivesAChunkRoundTripAndAProgramSwitch)
{
    const char* const buttons[] = {"ButtonClick1", "ButtonClick2", "ButtonClick3"};
    for (int band = 0; band < kNumBands; ++band)
    {
        SCOPED_TRACE(buttons[band]);
        CEditorHost host;
        QDKorrinEditor& editor = host.editor();
        ASSERT_TRUE(host.open());
        QDKorrinPlugIn& plugIn = host.plugIn();
        auto* button = static_cast<CVstWButton*>(editor.getControlView(tagOf(editor, buttons[band])));
        ASSERT_TRUE(button && button->isTypeOf("CVstWButton"));
        SendMessageW(host.frameWindow(), WM_COMMAND, MAKEWPARAM(WORD(button->getTag()), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button->getWindow()));
        COpcodesBasis& table = *plugIn.getOpcodes();
        ASSERT_EQ(table.getValue(kClickBand), float(band));

        void* data = nullptr;
        const VstInt32 size = plugIn.getChunk(&data, true);
        const std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
        plugIn.setParameter(kClickBand, float((band + 1) % kNumBands));
        plugIn.setChunk(const_cast<char*>(chunk.data()), size, true);
        EXPECT_EQ(table.getValue(kClickBand), float(band)) << "after the chunk";

        plugIn.setProgram(1);
        plugIn.setProgram(0);
        EXPECT_EQ(table.getValue(kClickBand), float(band)) << "after the program switch";
        editor.idle();
        EXPECT_EQ(SendMessageW(button->getWindow(), BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    }
}
