// The control factory in an open window: one control per type word, with its flags, geometry,
// boxes, tooltips and containers; and the rebuild of a description loaded into the open window.

#include "EditorTesting.h"

#include "editor/CVstWButton.h"
#include "editor/CVuMeterPH.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CParamDisplay.h"
#include "platform/vstgui/CSlider.h"
#include "platform/vstgui/CViewContainer.h"
#include "platform/win32/message_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// SetUp opens the window before each test body, and loadControls then swaps the controls inside
// it. ASSERT_NO_FATAL_FAILURE is needed because a failed ASSERT inside openEditor returns only
// from that function; the wrapper ends SetUp too, and gtest then skips the test body.
struct FactoryFixture : OpenEditorFixture
{
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openEditor(2)); }

    // Loads a template of the given controls into the open window.
    void loadControls(const std::string& controls)
    {
        // With kDescControls alone, the table entries and bitmaps loaded at SetUp stay in place.
        // The rows rely on this: names such as knob, strip, meterOn and the parameter freq are not
        // declared in this text.
        editor->loadText("<template name=\"main\" background=\"background\">" + controls + "</template>",
                         kDescControls);
    }

    // Returns copies of the boxes recorded from index first onwards, so the result stays valid
    // when the recorder grows. first must not exceed the current count; when it equals the count,
    // the result is empty.
    std::vector<platform::MessageBoxRecord> boxesSince(std::size_t first) const
    {
        return {boxes.boxes().begin() + std::ptrdiff_t(first), boxes.boxes().end()};
    }
};

}  // namespace

// Each row loads a one-control description over the previous one, then checks the view, the flags
// left in the record and the message boxes shown meanwhile.
TEST_F(FactoryFixture, EveryTypeWordMakesItsControl)
{
    // The two box fields have defaults, so a row that expects no message box can end after polled.
    struct Row
    {
        const char* element;
        const char* className;     // most derived class; null: no control
        const char* notClassName;  // a class it must not be
        int normalised;
        int polled;
        const char* boxText = nullptr;
        const char* boxTitle = nullptr;
    };
    // The mixed spellings (DIAL, WinButton, textEdit) show that type words match whatever their
    // case. Failures take different forms: AboutBox without a bitmap still gives a control but
    // shows a box, MeterLED without a background shows a box and gives none, and a MeterLED or
    // AnimKnob of height 0 gives none without a box.
    const Row rows[] = {
        {"<knob name='k' size='1,2,3,2' background='knob'/>", "CKnob", "CLogKnob", 1, 0},
        {"<DIAL name='k' size='1,2,3,2'/>", "CKnob", "CLogKnob", 1, 0},
        {"<Knob_Log name='k' size='1,2,3,2' base='0'/>", "CLogKnob", "CAnimKnob", 1, 0},
        {"<WinButton name='b' size='1,2,30,12'/>", "CVstWButton", nullptr, 1, 0},
        {"<winkickbutton name='b' size='1,2,30,12'/>", "CVstWButton", nullptr, 1, 0},
        {"<WinCheckBox name='b' size='1,2,30,12'/>", "CVstWButton", nullptr, 1, 0},
        {"<WinRadioButton name='b' size='1,2,30,12'/>", "CVstWButton", nullptr, 1, 0},
        {"<display name='d' size='1,2,20,10'/>", "CParamDisplay", "CTextEdit", 0, 0},
        {"<edit name='e' parameter='freq' size='1,2,20,10'/>", "CNumberEdit", nullptr, 1, 0},
        {"<textEdit name='t' size='1,2,20,10'/>", "CTextEdit", "CNumberEdit", 1, 0},
        {"<HSlider name='s' size='1,2,20,10' handle='knob'/>", "CHorizontalSlider", nullptr, 1, 0},
        {"<HorizontalSlider name='s' size='1,2,20,10'/>", "CHorizontalSlider", nullptr, 1, 0},
        {"<VSlider name='s' size='1,2,10,20' handle='knob'/>", "CVerticalSlider", nullptr, 1, 0},
        {"<verticalslider name='s' size='1,2,10,20'/>", "CVerticalSlider", nullptr, 1, 0},
        {"<AboutBox name='a' size='1,2,10,10' background='knob'/>", "CSplashScreen", nullptr, 1, 0},
        {"<AboutBox name='a' size='1,2,10,10'/>", "CSplashScreen", nullptr, 1, 0, "AboutBox has no Bitmap",
         "Assertion"},
        {"<MeterLED name='m' size='1,2,60,100' background='meterOff' handle='meterOn'/>", "CVuMeter", "CVuMeterPH", 0,
         1},
        {"<MeterLED name='m' size='1,2,60,100' handle='meterOn'/>", nullptr, nullptr, 1, 0,
         "MeterLED has no BackgroundBitmap", "Assertion"},
        {"<MeterLED name='m' size='1,2,60,0' background='meterOff' handle='meterOn'/>", nullptr, nullptr, 1, 0},
        {"<AnimKnob name='k' size='1,2,10,10' background='strip'/>", "CAnimKnob", "CLogKnob", 1, 0},
        {"<AnimKnob name='k' size='1,2,10,10'/>", nullptr, nullptr, 1, 0},
        {"<AnimKnob name='k' size='1,2,10,0' background='strip'/>", nullptr, nullptr, 1, 0},
        {"<AnimKnob_Log name='k' size='1,2,10,10' background='strip'/>", "CLogKnob", "CAnimKnob", 1, 0},
        {"<AnimKnob_Log name='k' size='1,2,10,0' background='strip'/>", nullptr, nullptr, 1, 0},
        {"<User name='u' size='1,2,10,10'/>", nullptr, nullptr, 1, 0},
        {"<Container name='c' size='1,2,10,10'/>", nullptr, nullptr, 1, 0},  // opens no number: no container
        {"<NoSuch name='n' size='1,2,10,10'/>", nullptr, nullptr, 1, 0, "No standard control found", "NoSuch"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.element);
        // The recorder keeps the boxes of all earlier rows, so the count taken before loading
        // marks where this row's own boxes begin.
        const std::size_t before = boxes.boxes().size();
        loadControls(row.element);
        ASSERT_EQ(1, editor->getNumControlDescs());
        CView* view = editor->getControlView(0);
        if (row.className != nullptr)
        {
            ASSERT_NE(nullptr, view);
            EXPECT_TRUE(view->isTypeOf(row.className));
            // isTypeOf also accepts base classes, so a match on className alone would let a
            // derived class through. A CVuMeterPH, for example, could pass as a CVuMeter;
            // notClassName rules that out.
            EXPECT_TRUE(row.notClassName == nullptr || !view->isTypeOf(row.notClassName));
            EXPECT_TRUE(editor->getFrame()->isChild(view));
        }
        else
        {
            EXPECT_EQ(nullptr, view);
        }
        // The record has to exist even when no control was made from it, so a failed type word
        // loses the view but not the description.
        const ControlDesc* record = editor->findControlDesc(editor->record(0).name);
        ASSERT_NE(nullptr, record);
        // A failed row keeps normalised 1 and polled 0. The MeterLED rows show it: the one that is
        // built ends with 0 and 1, while the two that give no control still hold 1 and 0.
        EXPECT_EQ(row.normalised, record->normalised);
        EXPECT_EQ(row.polled, record->polled);
        const auto shown = boxesSince(before);
        if (row.boxText != nullptr)
        {
            ASSERT_EQ(1u, shown.size());
            EXPECT_EQ(row.boxText, shown[0].text);
            EXPECT_EQ(row.boxTitle, shown[0].title);
        }
        else
        {
            EXPECT_TRUE(shown.empty());
        }
    }
}

// Loads six controls at once, each exercising a different setting, and finds them again by name.
TEST_F(FactoryFixture, GeometryAndSettingsFollowTheRecord)
{
    loadControls("<edit name='e' parameter='freq' size='10,20,40,12'/>"
                 "<MeterLED name='v' size='0,0,-1,-1' background='meterOff' handle='meterOn'/>"
                 "<MeterLED name='h' size='0,0,60,100' background='meterOff' handle='meterOn' style='horizontal'/>"
                 "<HSlider name='r' size='0,0,20,10' handle='knob' style='RIGHT'/>"
                 "<HSlider name='n' size='0,0,20,10' handle='knob' style='noMouse'/>"
                 "<display name='c' size='0,0,20,10' fgColor='255,128,0,255' bgColor='red'/>");
    // The number field ends one pixel short of position plus size: 10 + 40 - 1 = 49 and 20 + 12 -
    // 1 = 31. The meter below reaches the full 60 and 100.
    expectRect({10, 20, 49, 31}, editor->findControl("e")->getViewSize());
    expectRect({0, 0, 60, 100}, editor->findControl("v")->getViewSize());  // -1: the background's size
    EXPECT_FALSE(editor->findControl("n")->getMouseEnabled());
    EXPECT_TRUE(editor->findControl("r")->getMouseEnabled());
    // The mask leaves just the two side bits, so other style bits cannot disturb the comparison.
    // RIGHT is recognised in capitals, and a slider whose style names no side gets kLeft.
    EXPECT_EQ(kRight, static_cast<CSlider*>(editor->findControl("r"))->getStyle() & (kLeft | kRight));
    EXPECT_EQ(kLeft, static_cast<CSlider*>(editor->findControl("n"))->getStyle() & (kLeft | kRight));
    auto* display = static_cast<CParamDisplay*>(editor->findControl("c"));
    EXPECT_EQ(255, display->getFontColor().red);
    EXPECT_EQ(128, display->getFontColor().green);
    EXPECT_EQ(0, display->getBackColor().red);  // not four numbers: the editor's black
    // The number field starts at the entry's value: 1000 Hz.
    auto* edit = static_cast<CControl*>(editor->findControl("e"));
    // The control holds a position in the range, not the frequency: with a minimum of 10 and a
    // span of 19990, 1000 Hz becomes 990 / 19990, about 0.0495.
    EXPECT_NEAR((1000.0f - 10.0f) / 19990.0f, edit->getValue(), 1e-6f);
}

TEST_F(FactoryFixture, PeakMetersCountOneLedPerPixel)
{
    // The flag has to be set before the load, because the meter class is chosen while the controls
    // are being built.
    editor->m_bUseVuMeterPH = true;
    loadControls("<MeterLED name='v' size='0,0,60,100' background='meterOff' handle='meterOn'/>"
                 "<MeterLED name='h' size='0,0,60,100' background='meterOff' handle='meterOn' style='horizontal'/>");
    auto* vertical = static_cast<CVuMeterPH*>(editor->findControl("v"));
    auto* horizontal = static_cast<CVuMeterPH*>(editor->findControl("h"));
    ASSERT_TRUE(vertical->isTypeOf("CVuMeterPH"));
    // The LED count follows the axis along which the meter grows: the height of 100 for a vertical
    // one, the width of 60 for a horizontal one. Without a style the meter is vertical.
    EXPECT_EQ(100, vertical->getNbLed());
    EXPECT_EQ(kVertical, vertical->getStyle());
    EXPECT_EQ(60, horizontal->getNbLed());
    EXPECT_EQ(kHorizontal, horizontal->getStyle());
}

TEST(ParseColor, ReadsFourNumbersOrGivesTheDefault)
{
    const CColor fallback{1, 2, 3, 4};
    struct Case
    {
        const char* text;
        CColor expected;
    };
    // A component is cut to a byte, not clamped, so 256 becomes 0. Text that does not give four
    // numbers, including the empty string and a colour name, yields the whole fallback and never a
    // half-filled colour.
    for (const Case& c :
         {Case{"", fallback}, Case{"255,128,0,255", {255, 128, 0, 255}}, Case{"256,0,0,0", {0, 0, 0, 0}},
          Case{"red", fallback}, Case{"1,2,3", fallback}, Case{"SystemColorBack", fallback}})
    {
        const CColor color = CEditorBasis::parseColor(c.text, fallback);
        EXPECT_EQ(c.expected.red, color.red) << c.text;
        EXPECT_EQ(c.expected.green, color.green) << c.text;
        EXPECT_EQ(c.expected.blue, color.blue) << c.text;
        EXPECT_EQ(c.expected.alpha, color.alpha) << c.text;
    }
}

TEST_F(FactoryFixture, OpenBuildsTheDescriptionWithTooltipsAsUtf8)
{
    // Reopening builds the controls from the records the editor still holds; nothing is loaded
    // between close and open.
    editor->close();
    ASSERT_TRUE(editor->open(parent));
    ASSERT_EQ(3, editor->getNumControlDescs());
    CView* level = editor->findControl("level");
    ASSERT_NE(nullptr, level);
    char tip[64] = {};
    int32_t size = 0;
    ASSERT_TRUE(level->getAttribute(kCViewTooltipAttribute, sizeof tip, tip, size));
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // c of cole would be read as part of \xA9.
    EXPECT_STREQ("Level\nof the \xC3\xA9"
                 "cole",
                 tip);  // the escaped letter as UTF-8
    // The reported size counts bytes including the terminator: 13 up to the accented letter, 2 for
    // the letter, 4 for the rest and 1 for the final zero make 20.
    EXPECT_EQ(int32_t(std::strlen(tip) + 1), size);
    EXPECT_EQ(nullptr, editor->findControl("Picture"));  // a user view the base does not make
    // Every control starts at the table's value: level's default 0.25.
    EXPECT_FLOAT_EQ(0.25f, static_cast<CControl*>(level)->getValue());
    EXPECT_TRUE(editor->areControlsBuilt());
}

// Fills five records by hand: container numbers -1 and 64 are refused, 3 is accepted, one knob
// asks for container 5, which no record creates, and the last knob asks for 3.
TEST_F(FactoryFixture, ContainersComeOnlyFromNumbersOfTheTable)
{
    ControlDesc records[5];
    const char* types[] = {"Container", "Container", "Container", "knob", "knob"};
    const int containers[] = {-1, 64, 3, 5, 3};
    for (int i = 0; i < 5; ++i)
    {
        records[i].index = i;
        std::strcpy(records[i].type, types[i]);
        records[i].container = containers[i];
        records[i].width = records[i].height = 4;
        records[i].backgroundId = 1003;
    }
    editor->setControlDescs(records, 5);
    // Flags 0 take nothing over from the text, so the records set just above survive and the
    // rebuild uses them. They must therefore be set before this call.
    editor->loadText("<template name=\"main\" background=\"background\"/>", 0);  // rebuilds the window
    CViewContainer* container = editor->getContainer(3);
    ASSERT_NE(nullptr, container);
    EXPECT_TRUE(editor->getFrame()->isChild(container));
    EXPECT_EQ(nullptr, editor->getContainer(-1));
    EXPECT_EQ(nullptr, editor->getContainer(64));
    // The knob inside container 3 is that container's child and does not count here. The two
    // refused containers add no view either.
    EXPECT_EQ(2, editor->getFrame()->getNbViews());                       // the container and one knob
    EXPECT_TRUE(editor->getFrame()->isChild(editor->getControlView(3)));  // container 5 was never built
    EXPECT_TRUE(container->isChild(editor->getControlView(4)));
}

// Loads the description into the open window and checks that the control count stays the same; old
// controls left in the frame would raise it.
TEST_F(FactoryFixture, DescriptionLoadedIntoTheOpenWindowRebuildsItsControls)
{
    CView* before = editor->findControl("Switch");
    ASSERT_NE(nullptr, before);
    const int views = editor->getFrame()->getNbViews();
    editor->loadGuiDescription(kControlsResource, kDescBitmaps | kDescControls);
    // The new view is looked up by name and not compared with before, since a fresh control may be
    // allocated at the address of a released one.
    CView* after = editor->findControl("Switch");
    ASSERT_NE(nullptr, after);
    EXPECT_TRUE(editor->getFrame()->isChild(after));
    EXPECT_EQ(views, editor->getFrame()->getNbViews());  // the old controls went with removeAll
    EXPECT_TRUE(editor->areControlsBuilt());
}

// The audio side reads from the table whether anyone shows its display data.
TEST_F(FactoryFixture, TheTableSaysWhetherTheWindowIsOpen)
{
    EXPECT_TRUE(table.m_bEditorOpen.load());
    // The flag has to follow each close and open, not just the first opening.
    editor->close();
    EXPECT_FALSE(table.m_bEditorOpen.load());
    ASSERT_TRUE(editor->open(parent));
    EXPECT_TRUE(table.m_bEditorOpen.load());
}

// Hiding takes the view out of the frame but keeps it alive, so showing puts the same object back.
TEST_F(FactoryFixture, HiddenControlsAreGivenBackAtClose)
{
    CView* level = editor->findControl("level");
    ASSERT_NE(nullptr, level);
    editor->hideControl(0);
    EXPECT_FALSE(editor->getFrame()->isChild(level));
    editor->showControl(0);
    // The second show must change nothing: a view added twice would still be in the frame after
    // one hide.
    editor->showControl(0);
    EXPECT_TRUE(editor->getFrame()->isChild(level));
    // Closing while the control is hidden is the case of interest, because the frame does not hold
    // the view at that moment. The editor must still close and then open again.
    editor->hideControl(0);
    editor->close();  // the frame releases it with the rest
    EXPECT_EQ(nullptr, editor->getFrame());
    ASSERT_TRUE(editor->open(parent));
}
