// Values between the controls and the plug-in: the host's values into bound controls, the
// controls' changes out, edit gestures, the track offset, idle's polling and the data request.

#include "EditorTesting.h"

#include "editor/EditorText.h"

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/COwned.h"
#include "platform/win32/message_box.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Entries 0 to 10 are automated through the host and 11 to 13 exist in the table alone, so 11 is
// the first index on the other side of the border.
constexpr int kEntries = 14;
constexpr int kVstParameters = 11;

struct TrafficFixture : testing::Test
{
    CRecordingEffect effect;
    COpcodesBasis table{kEntries};
    CTestEditor* editor = nullptr;  // owned by the effect
    // Keeps a reference to each control for the length of the test, beside the bare pointer handed
    // to the editor.
    std::vector<COwned<CControl>> views;
    platform::ScopedMessageBoxRecorder boxes;

    void SetUp() override
    {
        // Every entry runs from 0 to 10, so a normalised value is a tenth of the natural one. The
        // last argument is the style: 0 for the entries the host automates, 1 for the rest.
        for (int i = 0; i < kEntries; ++i)
            addEntry(table, i, 0.0f, 0.0f, 10.0f, 1.0f, i < kVstParameters ? 0 : 1);
        editor = new CTestEditor(&effect, &table, nullptr);
        editor->m_nVstParameters = kVstParameters;
    }

    // One plain control per record, placed in its slot.
    void build(const std::vector<ControlDesc>& records)
    {
        editor->setControlDescs(records.data(), int(records.size()));
        for (int i = 0; i < int(records.size()); ++i)
        {
            // The tag i is the record index; valueChanged and the edit gestures find the record
            // through it, so tags and slots must stay in step.
            views.push_back(makeOwned<CControl>(CRect(0, 0, 10, 10), editor, i));
            editor->setControlView(i, views.back().get());
        }
        // Until this call the editor passes no values to the controls, even with their slots
        // filled.
        editor->markBuilt();
    }

    CControl* control(int index) { return static_cast<CControl*>(views[std::size_t(index)].get()); }

    // Plays a user action in two steps. The control must hold the value before valueChanged runs,
    // because the editor reads it from the control.
    void userSets(int index, float value)
    {
        control(index)->setValue(value);
        editor->valueChanged(control(index));
    }
};
}  // namespace

TEST_F(TrafficFixture, ChangesGoToAutomationOrToTheTableByEntry)
{
    // The arguments are record index, table entry and, for record 2, a fixed value. That record
    // sends 2 for entry 3, which is 0.2 on a range of 0 to 10. Entry -1 means unbound.
    build({controlRecord(0, 10), controlRecord(1, 11), controlRecord(2, 3, 2), controlRecord(3, -1)});
    editor->record(1).normalised = 0;
    userSets(0, 0.25f);
    userSets(1, 5.0f);  // natural units, normalised before they leave
    userSets(2, 0.0f);  // a fixed-value control sends its own value, whatever it holds
    userSets(3, 1.0f);  // bound to nothing
    // Record 1 sends 5 / 10 = 0.5, and to the table only, as entry 11 is not below the 11 host
    // parameters. Record 3 leaves no trace.
    const std::vector<SentValue> expected = {
        {SentValue::kAutomated, 10, 0.25f}, {SentValue::kTableOnly, 11, 0.5f}, {SentValue::kAutomated, 3, 0.2f}};
    EXPECT_EQ(expected, effect.sent);
    EXPECT_TRUE(boxes.boxes().empty());

    auto stranger = makeOwned<CControl>(CRect(0, 0, 1, 1), editor, 7);  // a tag beyond the records
    editor->valueChanged(stranger.get());
    EXPECT_EQ(3u, effect.sent.size());
}

TEST_F(TrafficFixture, UnsetHostParameterCountWarnsAfterSending)
{
    build({controlRecord(0, 2)});
    // With a count of 0 no entry lies below it, so even entry 2 goes to the table alone. The value
    // still gets through; the warning comes on top.
    editor->m_nVstParameters = 0;
    userSets(0, 0.5f);
    ASSERT_EQ(1u, effect.sent.size());
    EXPECT_EQ(SentValue::kTableOnly, effect.sent[0].kind);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Warning!", boxes.boxes()[0].title);
    EXPECT_EQ("m_nVstParameters not set. \n Please set m_nVstParameters = kNumControlsVST in Editor\n or call 20 ;)",
              boxes.boxes()[0].text);
}

TEST_F(TrafficFixture, HostValuesReachEveryBoundControlInItsUnits)
{
    build({controlRecord(0, 4), controlRecord(1, 4), controlRecord(2, 4), controlRecord(3, 5, 2), controlRecord(4, 6)});
    editor->record(2).normalised = 0;
    // One host value reaches the three controls bound to entry 4. Record 2 takes natural units and
    // gets 0.3 * 10 = 3, and record 4, bound to entry 6, must not move.
    editor->setParameter(4, 0.3f);
    EXPECT_FLOAT_EQ(0.3f, control(0)->getValue());
    EXPECT_FLOAT_EQ(0.3f, control(1)->getValue());
    EXPECT_FLOAT_EQ(3.0f, control(2)->getValue());  // natural units
    EXPECT_TRUE(control(0)->isDirty());
    EXPECT_FLOAT_EQ(0.0f, control(4)->getValue());

    // Record 3 stands for the fixed value 2. It shows 1 while entry 5 holds 2 and 0 once the entry
    // holds 3, never the entry's value itself.
    table.setValue(5, 2.0f);
    editor->setParameter(5, table.getNormalized(5));
    EXPECT_EQ(1.0f, control(3)->getValue());  // its group position is the entry's value
    table.setValue(5, 3.0f);
    editor->setParameter(5, table.getNormalized(5));
    EXPECT_EQ(0.0f, control(3)->getValue());
}

TEST_F(TrafficFixture, NothingReachesControlsBeforeTheyAreBuiltOrWithoutATable)
{
    const std::vector<ControlDesc> records = {controlRecord(0, 1)};
    editor->setControlDescs(records.data(), 1);
    auto view = makeOwned<CControl>(CRect(0, 0, 10, 10), editor, 0);
    // The slot is filled but markBuilt is left out, so the missing mark alone must hold the value
    // back.
    editor->setControlView(0, view.get());
    editor->setParameter(1, 0.7f);
    EXPECT_EQ(0.0f, view->getValue());
    editor->idle();
    // An idle call that has nothing to refresh must leave the busy counter balanced too.
    EXPECT_EQ(0, table.m_nEditorBusy.load());
}

TEST_F(TrafficFixture, UserViewInAControlSlotIsNeverTreatedAsAControl)
{
    build({controlRecord(0, 1)});
    auto user = makeOwned<CView>(CRect(0, 0, 5, 5));
    // Replaces the control in slot 0 by a plain CView, which has no value to set. The slot is
    // therefore no proof of type, and both setParameter and idle have to check before writing.
    editor->setControlView(0, user.get());
    editor->setParameter(1, 0.7f);  // would write through a bad cast
    // Polled and marked as changed, the record now meets what idle looks for, so only the type of
    // the view can stop the refresh.
    editor->record(0).polled = 1;
    table.markChanged(1);
    editor->idle();
    EXPECT_EQ(user.get(), editor->findControl(""));  // the record has no name: found by ""
}

TEST_F(TrafficFixture, TrackOffsetMovesPerTrackControlsBothWays)
{
    // Entry 5 is the first of four per-track entries, 5 to 8, so offset 3 moves its control to 5 +
    // 3 = 8. Entry 4 has no tracks and stays at 4 under the same offset, as the sent list shows.
    table.m_pOpcodes[5].nTracks = 4;
    build({controlRecord(0, 5), controlRecord(1, 4)});
    table.setValue(8, 6.0f);
    editor->setTrackOffset(3);
    EXPECT_FLOAT_EQ(0.6f, control(0)->getValue());  // shown from entry 8 at once
    editor->setParameter(5, 0.9f);
    EXPECT_FLOAT_EQ(0.6f, control(0)->getValue());  // entry 5 no longer reaches it
    userSets(0, 0.1f);
    userSets(1, 0.2f);
    const std::vector<SentValue> expected = {{SentValue::kAutomated, 8, 0.1f}, {SentValue::kAutomated, 4, 0.2f}};
    EXPECT_EQ(expected, effect.sent);
}

TEST_F(TrafficFixture, EditGesturesUseTheAutomatedIndex)
{
    table.m_pOpcodes[2].nTracks = 2;
    build({controlRecord(0, 2), controlRecord(1, 12), controlRecord(2, -1)});
    editor->setTrackOffset(1);
    // Drops whatever the setup has sent, so that the list holds the gestures alone.
    effect.sent.clear();
    // Tag 0 is bound to entry 2 and reports 2 + 1 = 3. Tag 1 leads to entry 12, which the host
    // does not automate, tag 2 is unbound and tag 9 has no record, so those three send nothing.
    for (int tag : {0, 1, 2, 9})
    {
        editor->beginEdit(tag);
        editor->endEdit(tag);
    }
    const std::vector<SentValue> expected = {{SentValue::kBegin, 3, 0.0f}, {SentValue::kEnd, 3, 0.0f}};
    EXPECT_EQ(expected, effect.sent);
    EXPECT_EQ(12, editor->getControlParameter(1));
    EXPECT_EQ(-1, editor->getControlParameter(3));
}

TEST_F(TrafficFixture, IdleRefreshesPolledControlsOncePerChangeAndAsksForData)
{
    build({controlRecord(0, 1), controlRecord(1, 11), controlRecord(2, 2), controlRecord(3, 12)});
    for (int i = 0; i < 4; ++i)
        editor->record(i).polled = 1;
    editor->record(1).normalised = 0;  // natural, style 1 entry: refreshed
    editor->record(2).normalised = 0;  // natural, style 0 entry: not refreshed
    // Starts from unmarked entries, so that the marks idle sees come from the setValue calls
    // below. Entry 12 gets none and serves as the unchanged case.
    for (int entry : {1, 2, 11, 12})
        table.clearChanged(entry);
    table.setValue(1, 4.0f);
    table.setValue(2, 5.0f);
    table.setValue(11, 6.0f);
    table.m_bDataRequest.store(false);
    // A start value other than 0 shows that idle gives back just what it added to the counter
    // instead of resetting it.
    table.m_nEditorBusy.store(2);

    editor->idle();
    EXPECT_FLOAT_EQ(0.4f, control(0)->getValue());
    EXPECT_FLOAT_EQ(6.0f, control(1)->getValue());
    EXPECT_FLOAT_EQ(0.0f, control(2)->getValue());
    EXPECT_FLOAT_EQ(0.0f, control(3)->getValue());  // entry 12 did not change
    EXPECT_FALSE(table.isChanged(1));
    EXPECT_FALSE(table.isChanged(11));
    // The mark goes away with a refresh. The control of entry 2 was skipped, so its change stays
    // pending.
    EXPECT_TRUE(table.isChanged(2));
    EXPECT_TRUE(table.m_bDataRequest.load());
    EXPECT_EQ(2, table.m_nEditorBusy.load());

    control(0)->setValue(0.9f);
    editor->idle();  // no new change: the control keeps what it holds
    EXPECT_FLOAT_EQ(0.9f, control(0)->getValue());
}

TEST_F(TrafficFixture, TextsAreBoundedAndLocaleFree)
{
    build({controlRecord(0, 1)});
    char text[kValueTextSize];
    struct Case
    {
        float value;
        const char* expected;
    };
    // One decimal is written, and the sign survives rounding to zero: -0.04 becomes -0.0. For the
    // largest value only the length is checked; with its terminator the text needs 42 characters.
    for (const Case c : {Case{12.34f, "12.3"}, Case{-0.04f, "-0.0"}, Case{3.4e38f, nullptr}})
    {
        editor->valueToText(c.value, text, 0);
        if (c.expected != nullptr)
            EXPECT_STREQ(c.expected, text);
        else
            EXPECT_EQ(41u, std::strlen(text));  // 39 digits, point and decimal: still in the buffer
    }
    char out[kValueTextSize] = {};
    char in[] = "as typed";
    editor->convertEditText(in, out, 0);
    EXPECT_STREQ("as typed", out);

    // The converters reach no editor through a control without a frame.
    char untouched[kValueTextSize] = "keep";
    // The converter finds its editor through the control's frame. These controls were never put
    // into one, so the text must stay as it was, and the same holds for a null control.
    CEditorBasis::displayConvertCallback(1.0f, untouched, control(0));
    CEditorBasis::displayConvertCallback(1.0f, untouched, nullptr);
    EXPECT_STREQ("keep", untouched);
}
