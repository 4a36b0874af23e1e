#pragma once
// Pieces the editor tests share: an effect that records what the editor sends it, an editor
// that reads plain descriptions and opens its protected parts, and a parameter table.

#include "editor/CEditorBasis.h"
#include "platform/vst/AudioEffectX.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"
#include "plugin_core/COpcodesBasis.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

struct SentValue
{
    enum Kind
    {
        kAutomated,
        kTableOnly,
        kBegin,
        kEnd,
    };
    Kind kind;
    int index;
    float value;

    bool operator==(const SentValue&) const = default;
};

class CRecordingEffect : public AudioEffectX
{
public:
    CRecordingEffect() : AudioEffectX(nullptr, 1, 4) {}
    void processReplacing(float**, float**, VstInt32) override {}
    void setParameterAutomated(VstInt32 index, float value) override
    {
        sent.push_back({SentValue::kAutomated, index, value});
    }
    void setParameter(VstInt32 index, float value) override { sent.push_back({SentValue::kTableOnly, index, value}); }
    bool beginEdit(VstInt32 index) override
    {
        sent.push_back({SentValue::kBegin, index, 0.0f});
        return true;
    }
    bool endEdit(VstInt32 index) override
    {
        sent.push_back({SentValue::kEnd, index, 0.0f});
        return true;
    }

    std::vector<SentValue> sent;
};

// Reads descriptions as plain text and lets tests reach the editor's protected parts.
class CTestEditor : public CEditorBasis
{
public:
    using CEditorBasis::CEditorBasis;
    using CEditorBasis::createControls;
    using CEditorBasis::m_bKeepBitmaps;
    using CEditorBasis::m_bUseVuMeterPH;
    using CEditorBasis::m_nVstParameters;
    using CEditorBasis::m_pAboutBox;
    using CEditorBasis::setControlView;

    void decipherDescription(std::istream& input, std::ostream& output) override { output << input.rdbuf(); }

    void loadText(const std::string& text, int flags)
    {
        std::istringstream in(text);
        loadDescription(in, flags);
    }

    // Marks the controls built without a window, for traffic through hand-placed controls.
    void markBuilt() { m_bControlsBuilt.store(true); }
    ControlDesc& record(int index) { return m_vControlDescs[std::size_t(index)]; }
};

// A table entry for the tests: natural range min..max.
inline void addEntry(COpcodesBasis& table, int index, float value, float min, float max, float step, int style,
                     int nTracks = 0)
{
    table.addOpcodeFields(index, value, min, max, step, "", "", "", style, 1, 4);
    table.m_pOpcodes[std::size_t(index)].nTracks = nTracks;
}

inline ControlDesc controlRecord(int index, int parameter, int groupPosition = -1)
{
    ControlDesc record;
    record.index = index;
    record.parameter = parameter;
    record.groupPosition = groupPosition;
    return record;
}

// A top-level window for the editor's frame to live in; the caller destroys it.
HWND makeParentWindow();

inline void expectRect(const CRect& expected, const CRect& actual)
{
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.right, actual.right);
    EXPECT_EQ(expected.bottom, actual.bottom);
}

// An editor open in a parent window, its resources from the test controls description, with
// message boxes recorded; closed and its window destroyed after the test.
struct OpenEditorFixture : testing::Test
{
    static constexpr int kControlsResource = 2007;

    CRecordingEffect effect;
    COpcodesBasis table{3};
    CTestEditor* editor = nullptr;  // owned by the effect
    HWND parent = nullptr;
    platform::ScopedMessageBoxRecorder boxes;

    // Call from SetUp, wrapped in ASSERT_NO_FATAL_FAILURE.
    void openEditor(int vstParameters)
    {
        const GuiResourceRecord record{kControlsResource, kControlsResource, kControlsResource, "ui.bin"};
        editor = new CTestEditor(&effect, &table, &record);
        editor->m_nVstParameters = vstParameters;
        editor->loadResources();
        parent = makeParentWindow();
        ASSERT_NE(nullptr, parent);
        ASSERT_TRUE(editor->open(parent));
    }

    void TearDown() override
    {
        editor->close();
        DestroyWindow(parent);
    }
};
