/*
 * Sends Win32 messages to a frame's real child window and checks which views receive mouse, wheel
 * and command events, and what is drawn when idle runs. The fixture owns a parent window, a
 * recording editor and the frame; views are handed to the frame, which disposes of them. The tests
 * without the fixture open an editor on an effect instead, to follow the host's clip rectangle and
 * edit gestures through the layers. Further tests cover modal views, tooltips and the splash
 * screen.
 */
#include "ToolkitProbes.h"

#include "platform/vst/AudioEffectX.h"
#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CSplashScreen.h"
#include "platform/vstgui/CTooltipSupport.h"

#include <gtest/gtest.h>

namespace
{
// Global because quietHost is a plain function without user data; the test that reads it clears it
// first.
std::vector<std::pair<VstInt32, VstInt32>> g_hostCalls;  // opcode, index

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float)
{
    if (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit)
        g_hostCalls.emplace_back(opcode, index);
    return 0;
}

// An effect that only stores the host's clip rectangle and hears edit gestures.
class CQuietEffect : public AudioEffectX
{
public:
    CQuietEffect() : AudioEffectX(&quietHost, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

// An editor whose frame covers 450 x 517 with one probe view over all of it.
class CProbeEditor : public AEffGUIEditor
{
public:
    explicit CProbeEditor(AudioEffect* effect) : AEffGUIEditor(effect) {}

    // Opens the editor before the frame is built. The returned probe belongs to the frame, so the
    // tests read it before they close the editor.
    CProbeView* openWithProbe(HWND parent)
    {
        open(parent);
        frame = new CFrame(CRect(0, 0, 450, 517), parent, this);
        auto* probe = new CProbeView(CRect(0, 0, 450, 517));
        frame->addView(probe);
        return probe;
    }
};

// A control whose drawing leaves its dirty state alone, as a meter relying on its old value does.
class CPassiveControl : public CControl
{
public:
    explicit CPassiveControl(const CRect& size) : CControl(size) {}
    void draw(CDrawContext*) override { ++m_nDraws; }
    int m_nDraws = 0;
};

// Packs a client position as mouse messages carry it, x in the low word and y in the high word.
LPARAM at(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class CFrameWindowTest : public testing::Test
{
protected:
    CFrameWindowTest() : m_parent(450, 517)
    {
        // The parent window and the editor are declared before the frame, so both are complete
        // when their addresses are passed in here.
        m_pFrame = new CFrame(CRect(0, 0, 450, 517), m_parent.handle(), &m_editor);
    }
    // Runs before the members are destroyed, so the frame lets go while its parent window and
    // editor still exist.
    ~CFrameWindowTest() override { m_pFrame->forget(); }

    HWND window() const { return m_pFrame->getSystemWindow(); }
    // Adds the view to the given container, or to the frame if there is none, and returns the same
    // pointer so that creation and use fit on one line. The caller must not release it.
    template <class T>
    T* add(T* view, CViewContainer* into = nullptr)
    {
        (into != nullptr ? into : m_pFrame)->addView(view);
        return view;
    }

    CTestParentWindow m_parent;
    CRecordingEditor m_editor;
    CFrame* m_pFrame;
};
}  // namespace

TEST_F(CFrameWindowTest, IsAChildWindowOfTheHostsParentThatKnowsItsFrame)
{
    ASSERT_TRUE(m_pFrame->isOpen());
    EXPECT_EQ(m_parent.handle(), GetParent(window()));
    EXPECT_EQ(m_pFrame, CFrame::fromWindow(window()));
    EXPECT_EQ(m_parent.handle(), m_pFrame->getParentSystemWindow());
}

TEST_F(CFrameWindowTest, IdleRedrawsDirtyViewsOnlyAndLeavesTheirDirtyStateToThem)
{
    CProbeView* cleaning = add(new CProbeView(CRect(0, 0, 10, 10)));
    CProbeView* clean = add(new CProbeView(CRect(20, 0, 30, 10)));
    CProbeView* staying = add(new CProbeView(CRect(40, 0, 50, 10)));
    // Makes the probe stay dirty after being drawn, where it would otherwise clear itself.
    staying->m_bCleanOnDraw = false;
    CPassiveControl* meter = add(new CPassiveControl(CRect(60, 0, 70, 10)));
    // A value of 0.5 against an old value of 0.2 makes the control dirty, and it stays so until
    // the two are brought level or the flag is cleared.
    meter->setValue(0.5f);
    meter->setOldValue(0.2f);
    // New views start out dirty, so this one has to be cleared by hand to be skipped.
    clean->setDirty(false);

    m_pFrame->idle();
    EXPECT_EQ(1, cleaning->m_nDraws);
    EXPECT_EQ(0, clean->m_nDraws);
    EXPECT_EQ(1, staying->m_nDraws);
    EXPECT_EQ(1, meter->m_nDraws);
    EXPECT_EQ(0.2f, meter->getOldValue()) << "the toolkit never clears a view after drawing it";

    // The probe that cleaned itself keeps its count of 1, while the two still dirty are drawn once
    // more.
    m_pFrame->idle();
    EXPECT_EQ(1, cleaning->m_nDraws);
    EXPECT_EQ(2, staying->m_nDraws) << "drawn while dirty: drawn again";
    EXPECT_EQ(2, meter->m_nDraws);
    meter->setDirty(false);
    staying->setDirty(false);
    // With nothing dirty left, idle draws nothing and the counts stand still.
    m_pFrame->idle();
    EXPECT_EQ(2, staying->m_nDraws);
    EXPECT_EQ(2, meter->m_nDraws);
}

TEST_F(CFrameWindowTest, WindowMessagesGiveTheViewsTheirButtonBits)
{
    // This answer ends the gesture at the press. The loop sends no release, so a view that wanted
    // one would still hold the mouse when the next case begins.
    CProbeView* probe = add(new CProbeView(CRect(10, 10, 100, 100), kMouseDownEventHandledButDontNeedMovedOrUpEvents));
    struct Case
    {
        UINT message;
        WPARAM keys;
        long buttons;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, kLButton},
        {WM_RBUTTONDOWN, MK_RBUTTON, kRButton},
        {WM_MBUTTONDOWN, MK_MBUTTON, kMButton},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, kLButton | kShift},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, kLButton | kControl},
    };
    for (const Case& c : cases)
    {
        SendMessageW(window(), c.message, c.keys, at(20, 30));
        EXPECT_EQ(c.buttons, probe->m_lastButtons) << c.message << " " << c.keys;
    }
    // Separate bits, so button and modifier can be combined: left with shift is 2 + 16 = 18.
    EXPECT_EQ(2, kLButton);
    EXPECT_EQ(4, kMButton);
    EXPECT_EQ(8, kRButton);
    EXPECT_EQ(16, kShift);
    EXPECT_EQ(32, kControl);
    EXPECT_EQ(64, kAlt);
}

TEST_F(CFrameWindowTest, MouseDownResultDecidesWhoGetsTheMovesAndTheRelease)
{
    // What the two stacked views should have logged when the upper one answers the press with the
    // given result.
    struct Case
    {
        CMouseEventResult result;
        std::vector<std::string> top;
        std::vector<std::string> below;
    };
    const Case cases[] = {
        // Handled: the moves (even off the view) and the release follow.
        {kMouseEventHandled, {"down 50,50", "moved 300,300", "up 300,300"}, {}},
        // Handled without moves or release.
        {kMouseDownEventHandledButDontNeedMovedOrUpEvents, {"down 50,50"}, {}},
        // Not handled: the view below gets the click.
        {kMouseEventNotHandled, {"down 50,50"}, {"down 50,50", "moved 300,300", "up 300,300"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        // The order matters: the view added last lies on top and is asked first.
        CProbeView* below = add(new CProbeView(CRect(0, 0, 100, 100)));
        CProbeView* top = add(new CProbeView(CRect(0, 0, 100, 100), c.result));
        SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(50, 50));
        // (300, 300) is outside both views, so a view gets this move and the release only if it
        // holds the gesture.
        SendMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, at(300, 300));
        SendMessageW(window(), WM_LBUTTONUP, 0, at(300, 300));
        EXPECT_EQ(c.top, top->m_events);
        EXPECT_EQ(c.below, below->m_events);
        // Empties the frame for the next case; the two view pointers are dead after this.
        m_pFrame->removeAll();
    }
}

TEST_F(CFrameWindowTest, MouseReachesNestedViewsInTheirContainersCoordinates)
{
    // Views are told positions relative to their container, not to themselves: (115, 75) minus the
    // origin (100, 50) is (15, 25), and the probe's own corner at (10, 20) isn't subtracted.
    // Leaving at (5, 5) therefore reads as -95,-45.
    auto* container = add(new CViewContainer(CRect(100, 50, 300, 250), m_pFrame));
    CProbeView* probe = add(new CProbeView(CRect(10, 20, 60, 70)), container);
    SendMessageW(window(), WM_MOUSEMOVE, 0, at(115, 75));
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(115, 75));
    SendMessageW(window(), WM_LBUTTONUP, 0, at(120, 80));
    SendMessageW(window(), WM_MOUSEMOVE, 0, at(5, 5));
    EXPECT_EQ((std::vector<std::string>{"entered 15,25", "moved 15,25", "down 15,25", "up 20,30", "exited -95,-45"}),
              probe->m_events);
    EXPECT_EQ(nullptr, m_pFrame->getViewUnderMouse());
}

TEST_F(CFrameWindowTest, WheelGoesToTheViewUnderTheMouse)
{
    CProbeView* probe = add(new CProbeView(CRect(0, 0, 100, 100)));
    // The distance is a signed value in the high word. Two notches of WHEEL_DELTA downwards arrive
    // as -2.0.
    SendMessageW(window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA * 2)), at(10, 10));
    EXPECT_EQ(-2.0f, probe->m_fWheel);
}

TEST_F(CFrameWindowTest, CommandsGoToDirectMouseEnabledChildrenInOrderUntilOneTakesIt)
{
    CProbeView* passes = add(new CProbeView(CRect(0, 0, 10, 10)));
    CProbeView* disabled = add(new CProbeView(CRect(0, 0, 10, 10)));
    disabled->setMouseEnabled(false);
    // An answer of 0 takes the command. This view would take it if asked, so its empty list shows
    // that it was skipped and did not merely decline.
    disabled->m_nCommandAnswer = 0;
    auto* container = add(new CViewContainer(CRect(0, 0, 100, 100), m_pFrame));
    CProbeView* nested = add(new CProbeView(CRect(0, 0, 10, 10)), container);
    nested->m_nCommandAnswer = 0;
    CProbeView* takes = add(new CProbeView(CRect(0, 0, 10, 10)));
    takes->m_nCommandAnswer = 0;
    CProbeView* after = add(new CProbeView(CRect(0, 0, 10, 10)));

    const WPARAM command = MAKEWPARAM(7, 0);
    EXPECT_EQ(0, SendMessageW(window(), WM_COMMAND, command, 0));
    // 273 is the value of WM_COMMAND, 0x111. The first view sees the command and lets it pass on.
    EXPECT_EQ(std::vector<int>{273}, passes->m_commands);
    EXPECT_EQ(command, passes->m_lastCommandParam);
    EXPECT_TRUE(disabled->m_commands.empty());
    EXPECT_TRUE(nested->m_commands.empty()) << "views inside a container never see commands";
    EXPECT_EQ(std::vector<int>{273}, takes->m_commands);
    // The view before this one took the command, so the search ended there.
    EXPECT_TRUE(after->m_commands.empty());
}

TEST_F(CFrameWindowTest, ModalViewTakesTheMouseAndIsDrawnOverTheRest)
{
    CProbeView* under = add(new CProbeView(CRect(0, 0, 450, 517)));
    // Not added through addView. The test keeps its own reference and releases it at the end,
    // after the frame has let go of the view.
    auto* modal = new CProbeView(CRect(100, 100, 200, 200));
    ASSERT_TRUE(m_pFrame->setModalView(modal));
    EXPECT_FALSE(m_pFrame->setModalView(modal)) << "one at a time";
    // Outside the modal view: the click must be swallowed and not fall through to the view
    // beneath, although that one covers the whole frame.
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(150, 150));
    EXPECT_TRUE(std::find(under->m_events.begin(), under->m_events.end(), "down 10,10") == under->m_events.end());
    EXPECT_NE(std::find(modal->m_events.begin(), modal->m_events.end(), "down 150,150"), modal->m_events.end());
    // Ends the gesture begun by the press above before drawing is checked.
    SendMessageW(window(), WM_LBUTTONUP, 0, at(150, 150));
    m_pFrame->idle();
    EXPECT_EQ(1, modal->m_nDraws);
    m_pFrame->idle();
    EXPECT_EQ(1, modal->m_nDraws) << "nothing dirty, nothing drawn";
    // The modal view itself stays clean here. It has to be drawn again all the same, or the view
    // beneath would paint over it.
    under->setDirty(true);
    m_pFrame->idle();
    EXPECT_EQ(2, modal->m_nDraws) << "drawn over again after what lies under it was redrawn";
    EXPECT_TRUE(m_pFrame->setModalView(nullptr));
    modal->forget();
}

TEST(EditorDraw, PaintsTheAreaHeldInsideTheEffectsClipRectangle)
{
    CQuietEffect effect;
    CTestParentWindow parent(450, 517);
    struct Case
    {
        const char* name;
        ERect clip;  // top, left, bottom, right
        bool hasArea;
        ERect area;
        CRect painted;  // left, top, right, bottom
    };
    // The host's ERect runs top, left, bottom, right and CRect left, top, right, bottom, so the
    // clip {10, 20, 110, 220} is expected as (20, 10, 220, 110). In the second row the corners are
    // swapped: 60 and 6 are sorted to 6 to 60, and 50 and 5 to 5 to 50.
    const Case cases[] = {
        {"no clip: the whole frame", {0, 0, 0, 0}, false, {}, CRect(0, 0, 450, 517)},
        {"no clip: the area, corners in any order", {0, 0, 0, 0}, true, {50, 60, 5, 6}, CRect(6, 5, 60, 50)},
        {"clip: exactly the clip", {10, 20, 110, 220}, true, {0, 0, 517, 450}, CRect(20, 10, 220, 110)},
        {"clip: an area outside still paints the clip",
         {10, 20, 110, 220},
         true,
         {300, 300, 400, 400},
         CRect(20, 10, 220, 110)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ERect clip = c.clip;
        // Four zeros mean no clip, which also removes the clip of an earlier case from the shared
        // effect.
        effect.setEditorClipRect(&clip);
        CProbeEditor editor(&effect);
        CProbeView* probe = editor.openWithProbe(parent.handle());
        ERect area = c.area;
        editor.draw(c.hasArea ? &area : nullptr);
        // Exactly one draw, so opening the editor and adding the view did not paint by themselves.
        ASSERT_EQ(1, probe->m_nDraws);
        EXPECT_EQ(c.painted, probe->m_lastClip);
        editor.close();
    }
}

TEST(FramePaint, UpdateRectangleIsClampedToTheClipAndNothingOutsideIsPainted)
{
    CQuietEffect effect;
    CTestParentWindow parent(450, 517);
    ERect clip{10, 20, 110, 220};
    effect.setEditorClipRect(&clip);
    CProbeEditor editor(&effect);
    CProbeView* probe = editor.openWithProbe(parent.handle());
    CFrame* frame = editor.getFrame();
    CDrawContext context(frame, nullptr, nullptr);

    CRect update(0, 0, 450, 517);
    // The rectangle is changed by the call: it goes in as the full 450 x 517 frame and comes back
    // as the part inside the clip.
    frame->drawRect(&context, update);
    EXPECT_EQ(CRect(20, 10, 220, 110), update);
    EXPECT_EQ(CRect(20, 10, 220, 110), probe->m_lastClip);
    CRect clipAfter;
    EXPECT_EQ(CRect(0, 0, 32767, 32767), context.getClipRect(clipAfter)) << "the context's clip is restored";

    probe->m_nDraws = 0;
    // The clip spans 20 to 220 across and 10 to 110 down, so this rectangle has no point in common
    // with it and must come back empty.
    CRect outside(300, 200, 400, 300);
    frame->drawRect(&context, outside);
    EXPECT_EQ(0, probe->m_nDraws);
    EXPECT_EQ(0, outside.getWidth());
    EXPECT_EQ(0, outside.getHeight());
    editor.close();
}

TEST_F(CFrameWindowTest, TooltipOfTheViewUnderTheMouseShowsOnTheTimerAndGoesWhenTheMouseLeaves)
{
    auto* tooltips = new CTooltipSupport(m_pFrame);
    EXPECT_EQ(500, tooltips->getDelay());
    m_pFrame->setTooltipSupport(tooltips);
    CProbeView* tipped = add(new CProbeView(CRect(0, 0, 50, 50)));
    // The three escaped bytes are an en dash in UTF-8, so the text is more than plain ASCII. The
    // size passed on includes the terminator.
    const char tip[] = "Frequency \xE2\x80\x93 band 1";
    tipped->setAttribute(kCViewTooltipAttribute, sizeof(tip), tip);
    add(new CProbeView(CRect(100, 0, 150, 50)));

    SendMessageW(window(), WM_MOUSEMOVE, 0, at(10, 10));
    EXPECT_EQ(tipped, tooltips->getCurrentView());
    EXPECT_FALSE(tooltips->isShowing()) << "not before the delay";
    // Sent by hand, so the test needn't wait out the 500 ms delay.
    SendMessageW(window(), WM_TIMER, CTooltipSupport::kTimerId, 0);
    ASSERT_TRUE(tooltips->isShowing());
    EXPECT_EQ(1, SendMessageW(tooltips->getTooltipWindow(), TTM_GETTOOLCOUNT, 0, 0));

    SendMessageW(window(), WM_MOUSEMOVE, 0, at(110, 10));
    EXPECT_FALSE(tooltips->isShowing()) << "another view, without a tooltip";
    // The timer message may still arrive over a view that has no tooltip, and must then show
    // nothing.
    SendMessageW(window(), WM_TIMER, CTooltipSupport::kTimerId, 0);
    EXPECT_FALSE(tooltips->isShowing());
    SendMessageW(window(), WM_MOUSEMOVE, 0, at(10, 10));
    SendMessageW(window(), WM_TIMER, CTooltipSupport::kTimerId, 0);
    // Kept before the mouse leaves, so the last check can show that the window was destroyed and
    // not just hidden.
    const HWND shown = tooltips->getTooltipWindow();
    SendMessageW(window(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(tooltips->isShowing());
    EXPECT_FALSE(IsWindow(shown));
}

TEST_F(CFrameWindowTest, SplashScreenShowsItsViewModallyUntilTheViewIsClicked)
{
    CRecordingListener listener;
    // The first rectangle is the small area to click; the second is where the splash view appears.
    auto* splash = add(new CSplashScreen(CRect(0, 0, 20, 20), &listener, 9, nullptr, CRect(50, 50, 150, 150)));
    SendMessageW(window(), WM_RBUTTONDOWN, MK_RBUTTON, at(5, 5));
    EXPECT_EQ(nullptr, m_pFrame->getModalView()) << "only the left button";
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    EXPECT_EQ(splash->getSplashView(), m_pFrame->getModalView());
    EXPECT_EQ(1.0f, splash->getValue());
    // The control's own area again. Were it still listening, the click would change its value.
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    EXPECT_EQ(1.0f, splash->getValue()) << "the frame's other views wait while the splash is up";
    // Inside the splash view's 50 to 150 square, so this click closes it and sets the control back
    // to 0.
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(100, 100));
    EXPECT_EQ(nullptr, m_pFrame->getModalView());
    EXPECT_EQ(0.0f, splash->getValue());
    // Two changes in all: the right click and the blocked click told the listener nothing.
    EXPECT_EQ((std::vector<std::string>{"changed 1.000000", "changed 0.000000"}), listener.m_calls);
}

TEST(EditorEdits, GesturesOfAControlReachTheHostThroughFrameAndEditor)
{
    CQuietEffect effect;
    CTestParentWindow parent(450, 517);
    CProbeEditor editor(&effect);
    editor.openWithProbe(parent.handle());
    // Has no listener, so the gesture can reach the host only by way of the frame. Its tag 5
    // becomes the index in the host's messages, although the effect has a single parameter.
    auto* control = new CControl(CRect(0, 0, 10, 10), nullptr, 5);
    editor.getFrame()->addView(control);
    // Cleared after opening, so only the gesture itself is compared.
    g_hostCalls.clear();
    control->beginEdit();
    control->endEdit();
    EXPECT_EQ((std::vector<std::pair<VstInt32, VstInt32>>{{audioMasterBeginEdit, 5}, {audioMasterEndEdit, 5}}),
              g_hostCalls);
    editor.close();
}

TEST(EditorOpen, AParentThatIsNoWindowOpensNothing)
{
    CQuietEffect effect;
    CProbeEditor editor(&effect);
    // One null parent and one value that is not the handle of a window; both must be refused
    // before a child window is created.
    for (void* parent : {static_cast<void*>(nullptr), reinterpret_cast<void*>(std::uintptr_t{0x3a00007})})
    {
        EXPECT_FALSE(editor.open(parent));
        EXPECT_FALSE(editor.isOpen());
        CFrame frame(CRect(0, 0, 10, 10), parent, &editor);
        EXPECT_FALSE(frame.isOpen()) << "no window made in a foreign parent";
    }
}

TEST_F(CFrameWindowTest, AGestureLetsTheEditorIdleWhileTheMouseMoves)
{
    add(new CProbeView(CRect(0, 0, 100, 100)));
    SendMessageW(window(), WM_MOUSEMOVE, 0, at(10, 10));
    EXPECT_EQ(0, m_editor.m_nIdles) << "hovering is no gesture";
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
    SendMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, at(20, 20));
    // One move during the gesture gives one idle, so the editor keeps working while a drag keeps
    // the message loop busy.
    EXPECT_EQ(1, m_editor.m_nIdles);
    SendMessageW(window(), WM_LBUTTONUP, 0, at(20, 20));
}

TEST_F(CFrameWindowTest, ANativeButtonsClickReachesTheFramesChildren)
{
    CProbeView* child = add(new CProbeView(CRect(0, 0, 10, 10)));
    child->m_nCommandAnswer = 0;
    // A real Win32 button as a child of the frame's window, with the control id 7 passed in the
    // menu argument, as Windows expects for child windows.
    const HWND button = CreateWindowExW(0, WIDE_TEXT("BUTTON"), WIDE_TEXT("On"), WS_CHILD | WS_VISIBLE, 0, 0, 40, 20,
                                        window(), reinterpret_cast<HMENU>(std::uintptr_t{7}), nullptr, nullptr);
    ASSERT_NE(nullptr, button);
    // The button answers BM_CLICK by sending WM_COMMAND to its parent, the frame, with its id in
    // the low word and BN_CLICKED in the high word. The frame then offers it to its views like any
    // other command.
    SendMessageW(button, BM_CLICK, 0, 0);
    ASSERT_EQ(std::vector<int>{273}, child->m_commands);
    EXPECT_EQ(7, LOWORD(child->m_lastCommandParam));
    EXPECT_EQ(BN_CLICKED, HIWORD(child->m_lastCommandParam));
}
