#include "effect/QDKorrinEditor.h"
#include "effect/QDKorrinPlugIn.h"
#include "platform/vst/PluginEntry.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{
VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::unique_ptr<QDKorrinPlugIn> createPlugIn()
{
    return std::unique_ptr<QDKorrinPlugIn>(static_cast<QDKorrinPlugIn*>(createEffectInstance(host)));
}
}  // namespace

TEST(QDKorrinSetUp, FactoryFillsTheTableFromTheDescriptionAndBuildsThePrograms)
{
    platform::ScopedMessageBoxRecorder boxes;
    auto plugin = createPlugIn();
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().title << ": " << boxes.boxes().front().text;

    const COpcodesBasis& table = *plugin->getOpcodes();
    ASSERT_EQ(table.m_pOpcodes.size(), size_t(kNumOpcodes));
    for (int index = 0; index < kNumOpcodes; ++index)
    {
        EXPECT_EQ(table.m_pOpcodes[index].index, index);
        EXPECT_NE(table.m_pOpcodes[index].friendlyName[0], '\0') << index;
    }
    for (int index = 0; index < kNumStoredOpcodes; ++index)
        EXPECT_EQ(table.m_pOpcodes[index].size, 4) << "a program holds 12 plain values";
    EXPECT_EQ(plugin->getProgramSize(), kNumStoredOpcodes * 4 + 64);

    for (int program = 0; program < kNumPrograms; ++program)
    {
        char name[64] = {};
        plugin->getProgramNameAt(name, program);
        EXPECT_EQ(std::string(name), "Init " + std::to_string(program + 1));
    }
    EXPECT_EQ(plugin->getProgram(), 0);
    for (int index = 0; index < kNumControlsVST; ++index)
        EXPECT_FLOAT_EQ(plugin->getParameter(index), table.getDefaultNormalized(index)) << index;

    auto* editor = dynamic_cast<QDKorrinEditor*>(plugin->getEditor());
    ASSERT_NE(editor, nullptr);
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

    const std::string firstName = plugin->getOpcodes()->m_pOpcodes[kFreq1].friendlyName;
    platform::ScopedMessageBoxRecorder boxes;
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
