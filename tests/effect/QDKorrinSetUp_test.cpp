#include "effect/QDKorrinEditor.h"
#include "effect/QDKorrinPlugIn.h"
#include "platform/vst/PluginEntry.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    // Only the version question gets an answer, 2400 for VST 2.4; every other opcode gets 0.
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::unique_ptr<QDKorrinPlugIn> createPlugIn()
{
    // The factory's result becomes owned here. The cast is unchecked and relies on the factory
    // building a QDKorrinPlugIn.
    return std::unique_ptr<QDKorrinPlugIn>(static_cast<QDKorrinPlugIn*>(createEffectInstance(host)));
}
}  // namespace

TEST(QDKorrinSetUp, FactoryFillsTheTableFromTheDescriptionAndBuildsThePrograms)
{
    // Has to exist before the factory runs, so that a box raised during construction is caught.
    platform::ScopedMessageBoxRecorder boxes;
    auto plugin = createPlugIn();
    ASSERT_NE(plugin, nullptr);
    // The streamed part is evaluated only on failure, so front() is not reached on an empty list.
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().title << ": " << boxes.boxes().front().text;

    const COpcodesBasis& table = *plugin->getOpcodes();
    ASSERT_EQ(table.m_pOpcodes.size(), size_t(kNumOpcodes));
    for (int index = 0; index < kNumOpcodes; ++index)
    {
        // Position and index must agree, because the tests and the effect address entries by
        // position.
        EXPECT_EQ(table.m_pOpcodes[index].index, index);
        EXPECT_NE(table.m_pOpcodes[index].friendlyName[0], '\0') << index;
    }
    for (int index = 0; index < kNumStoredOpcodes; ++index)
        EXPECT_EQ(table.m_pOpcodes[index].size, 4) << "a program holds 12 plain values";
    // With 12 stored values of 4 bytes this is 48 + 64 = 112 bytes.
    EXPECT_EQ(plugin->getProgramSize(), kNumStoredOpcodes * 4 + 64);

    for (int program = 0; program < kNumPrograms; ++program)
    {
        char name[64] = {};
        plugin->getProgramNameAt(name, program);
        // Programs count from 0 but their names from 1: program 0 is "Init 1".
        EXPECT_EQ(std::string(name), "Init " + std::to_string(program + 1));
    }
    EXPECT_EQ(plugin->getProgram(), 0);
    for (int index = 0; index < kNumControlsVST; ++index)
        EXPECT_FLOAT_EQ(plugin->getParameter(index), table.getDefaultNormalized(index)) << index;

    auto* editor = dynamic_cast<QDKorrinEditor*>(plugin->getEditor());
    ASSERT_NE(editor, nullptr);
    // The rate shown before any was set; the next call proves that the effect passes a new one on
    // to its editor.
    EXPECT_FLOAT_EQ(editor->getDisplaySampleRate(), 40000.0f);
    plugin->setSampleRate(96000.0f);
    EXPECT_FLOAT_EQ(editor->getDisplaySampleRate(), 96000.0f);
}

TEST(QDKorrinSetUp, EditorKeepsItsRecordUsesLinearKnobsAndNamesTheProductInParseFailures)
{
    auto plugin = createPlugIn();
    auto* editor = dynamic_cast<QDKorrinEditor*>(plugin->getEditor());
    ASSERT_NE(editor, nullptr);
    const GuiResourceRecord& record = editor->getGuiRecord();
    EXPECT_EQ(record.firstId, 2001);
    EXPECT_EQ(record.mainId, 2001);
    EXPECT_EQ(record.lastId, 2001);
    EXPECT_EQ(record.fileName, "ui.bin");
    EXPECT_EQ(AEffGUIEditor::getKnobMode(), AEffGUIEditor::kLinearKnobMode);

    // Copied into a string before the load, so the last check compares with the old text and not
    // with the entry itself.
    const std::string firstName = plugin->getOpcodes()->m_pOpcodes[kFreq1].friendlyName;
    platform::ScopedMessageBoxRecorder boxes;
    // The closing tag does not match the opening one, which makes the parse fail.
    std::istringstream broken("<template></other>");
    EXPECT_EQ(editor->loadDescription(broken, CEditorBasis::kLoadAll), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Error 21");
    EXPECT_EQ(boxes.boxes()[0].title, "QDKorrin");
    EXPECT_EQ(boxes.boxes()[0].style, unsigned(MB_ICONERROR | MB_TOPMOST));
    EXPECT_EQ(plugin->getOpcodes()->m_pOpcodes[kFreq1].friendlyName, firstName) << "the table keeps its entries";
}

TEST(QDKorrinSetUp, HandsTheAveragedSpectraOverOnceWhileTheEditorDoesNotAsk)
{
    auto plugin = createPlugIn();
    plugin->setSampleRate(44100.0f);
    plugin->setBlockSize(4096);
    plugin->resume();
    std::vector<float> buffer(4096, 0.1f);
    std::vector<float*> channels(6, buffer.data());

    COpcodesBasis& table = *plugin->getOpcodes();
    table.m_bEditorOpen.store(true);  // a window shows the spectra; its idle passes are the test's
    EXPECT_TRUE(table.m_bDataRequest.load());
    plugin->processReplacing(channels.data(), channels.data(), 4096);
    EXPECT_FALSE(table.m_bDataRequest.load()) << "the first block answers the initial request";
    const float firstCount = table.getValue(kSpectrumCount);
    EXPECT_GE(firstCount, 0.0f);

    for (int block = 0; block < 4; ++block)
        plugin->processReplacing(channels.data(), channels.data(), 4096);
    EXPECT_FLOAT_EQ(table.getValue(kSpectrumCount), firstCount) << "no request, no hand-over";
    EXPECT_GT(plugin->algo()->getFrameCount(), 0) << "the analysers keep producing frames";

    table.m_nEditorBusy.store(1);
    table.m_bDataRequest.store(true);
    plugin->processReplacing(channels.data(), channels.data(), 4096);
    EXPECT_TRUE(table.m_bDataRequest.load()) << "no hand-over while the editor's idle pass runs";
    table.m_nEditorBusy.store(0);
    const int waiting = plugin->algo()->getFrameCount();
    plugin->processReplacing(channels.data(), channels.data(), 4096);
    EXPECT_FALSE(table.m_bDataRequest.load());
    EXPECT_GE(table.getValue(kSpectrumCount), float(waiting));
    EXPECT_EQ(plugin->algo()->getFrameCount(), 0);
}

TEST(QDKorrinSetUp, HostsReadProgramNamesByIndex)
{
    auto plugin = createPlugIn();
    AEffect* effect = plugin->getAeffect();
    const auto nameAt = [&](int program, VstIntPtr category) {
        char name[kVstMaxProgNameLen] = "untouched";
        const VstIntPtr answer = effect->dispatcher(effect, effGetProgramNameIndexed, program, category, name, 0.0f);
        return std::to_string(answer) + " " + name;
    };
    for (int program = 0; program < kNumPrograms; ++program)
        EXPECT_EQ(nameAt(program, -1), "1 Init " + std::to_string(program + 1));

    char edited[] = "Hum of the hall, 50 Hz and above";
    effect->dispatcher(effect, effSetProgram, 0, 3, nullptr, 0.0f);
    effect->dispatcher(effect, effSetProgramName, 0, 0, edited, 0.0f);
    effect->dispatcher(effect, effSetProgram, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(nameAt(3, 0), "1 Hum of the hall, 50 Hz ") << "as edited, cut to the host's 24 bytes";
    EXPECT_EQ(nameAt(2, 0), "1 Init 3");
    for (const int outside : {-1, kNumPrograms, 1 << 30})
        EXPECT_EQ(nameAt(outside, -1), "0 untouched") << outside;
}

TEST(QDKorrinSetUp, HostsReadSwitchesAndStepsOfEveryParameter)
{
    auto plugin = createPlugIn();
    AEffect* effect = plugin->getAeffect();
    struct Case
    {
        int index;
        std::string label;
        bool isSwitch;
        float smallStep, largeStep;  // in the parameter's natural units
        float range;
    };
    std::vector<Case> cases;
    for (int band = 0; band < kNumBands; ++band)
    {
        const std::string number = std::to_string(band + 1);
        cases.push_back({kFreq1 + band, "Freq " + number, false, 1.0f, 100.0f, kFrequencyScale});
        cases.push_back({kRed1 + band, "Depth " + number, false, 0.1f, 1.0f, 60.0f});
        cases.push_back({kBandOn1 + band, "Band " + number, true, 1.0f, 1.0f, 1.0f});
    }
    cases.push_back({kColorTop, "Ceiling", false, 1.0f, 10.0f, 80.0f});
    cases.push_back({kClickMode, "Pick", true, 1.0f, 1.0f, 1.0f});
    ASSERT_EQ(cases.size(), size_t(kNumControlsVST));

    for (const Case& c : cases)
    {
        VstParameterProperties properties;
        std::memset(&properties, 0x55, sizeof properties);
        ASSERT_EQ(effect->dispatcher(effect, effGetParameterProperties, c.index, 0, &properties, 0.0f), 1) << c.index;
        EXPECT_EQ(properties.label, c.label);
        EXPECT_EQ(properties.shortLabel, c.label);
        const VstInt32 flags = kVstParameterUsesFloatStep | (c.isSwitch ? kVstParameterIsSwitch : 0);
        EXPECT_EQ(properties.flags, flags) << c.label;
        EXPECT_FLOAT_EQ(properties.stepFloat, properties.smallStepFloat) << c.label;
        EXPECT_NEAR(properties.smallStepFloat * c.range, c.smallStep, 1e-4f) << c.label;
        EXPECT_NEAR(properties.largeStepFloat * c.range, c.largeStep, 1e-3f) << c.label;
        EXPECT_EQ(properties.displayIndex, 0);
        EXPECT_EQ(properties.categoryLabel[0], '\0');

        // A small step from the default moves the value by one step: no host gets stuck on it.
        const float from = plugin->getParameter(c.index);
        const float to = from + properties.smallStepFloat <= 1.0f ? from + properties.smallStepFloat
                                                                  : from - properties.smallStepFloat;
        plugin->setParameter(c.index, to);
        EXPECT_NEAR(std::fabs(plugin->getParameter(c.index) - from) * c.range, c.smallStep, 1e-3f) << c.label;
    }

    VstParameterProperties untouched;
    std::memset(&untouched, 0x55, sizeof untouched);
    for (const int outside : {-1, int(kNumControlsVST), int(kNumOpcodes)})
    {
        VstParameterProperties properties = untouched;
        EXPECT_EQ(effect->dispatcher(effect, effGetParameterProperties, outside, 0, &properties, 0.0f), 0);
        EXPECT_EQ(std::memcmp(&properties, &untouched, sizeof properties), 0) << outside;
    }
}
