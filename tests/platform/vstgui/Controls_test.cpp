/*
 * Exercises the toolkit's controls by calling their mouse, wheel, key and draw methods directly,
 * mostly without any frame or window. Each test sets a value or sends a gesture, then compares the
 * resulting value, handle position or dirty state with numbers worked out from the control's
 * rectangle and range. Where notifications matter, a recording listener or editor keeps the calls
 * as strings in order. The knob mode is shared by the whole process, so tests that depend on it
 * hold a CKnobModeScope.
 */
#include "ToolkitProbes.h"

#include "platform/vstgui/CButtons.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CKnob.h"
#include "platform/vstgui/CSlider.h"
#include "platform/vstgui/CVuMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Restores the process-wide knob mode a test changes.
class CKnobModeScope
{
public:
    // The old mode is read in the initialiser, before the body overwrites it. The destructor puts
    // it back even when a failed ASSERT leaves the test early.
    explicit CKnobModeScope(int32_t mode) : m_nSaved(VSTGUIEditorInterface::getKnobMode())
    {
        VSTGUIEditorInterface::setProcessKnobMode(mode);
    }
    ~CKnobModeScope() { VSTGUIEditorInterface::setProcessKnobMode(m_nSaved); }

private:
    int32_t m_nSaved;
};

// Its centre is (120, 120), the point the circular drag angles below are measured from.
const CRect kKnobRect(100, 100, 140, 140);
}  // namespace

TEST(CControl, DirtyWhileTheValueDiffersFromTheOldValueOrFlagged)
{
    CControl control(CRect(0, 0, 10, 10));
    EXPECT_TRUE(control.isDirty()) << "a new control is drawn first";
    control.setValue(0.25f);
    control.setDirty(false);
    EXPECT_FALSE(control.isDirty());
    EXPECT_EQ(0.25f, control.getOldValue()) << "clearing copies the value into the old value";

    control.setValue(0.75f);
    EXPECT_TRUE(control.isDirty());
    EXPECT_EQ(0.25f, control.getOldValue()) << "setValue keeps the old value";
    // Brings the old value up to 0.75, so value and old value agree and the next call shows that
    // the flag alone makes the control dirty.
    control.setDirty(false);
    control.setDirty(true);
    EXPECT_TRUE(control.isDirty());
    EXPECT_EQ(0.75f, control.getOldValue()) << "flagging dirty leaves the old value alone";
}

TEST(CControl, BounceValueClampsToTheRange)
{
    CControl control(CRect(0, 0, 10, 10));
    control.setMin(-1.0f);
    control.setMax(2.0f);
    // The first pair fixes the element type for the braced ones after it. They cover a value below
    // the range, one above it and one inside, which must stay as it is.
    for (const auto& [in, out] : {std::pair{-5.0f, -1.0f}, {3.0f, 2.0f}, {0.5f, 0.5f}})
    {
        control.setValue(in);
        control.bounceValue();
        EXPECT_EQ(out, control.getValue()) << in;
    }
    EXPECT_EQ(0.1f, control.getWheelInc());
}

TEST(CControl, EditGesturesReachTheListenerAndThroughTheFrameTheEditor)
{
    CRecordingListener listener;
    CRecordingEditor editor;
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, &editor);
    auto* control = new CControl(CRect(0, 0, 10, 10), &listener, 7);
    // The control has no direct link to the editor; it reaches it through its frame, so it must be
    // added before the gesture starts. The tag 7 is what the editor's entries show.
    frame->addView(control);
    control->beginEdit();
    control->endEdit();
    EXPECT_EQ((std::vector<std::string>{"begin", "end"}), listener.m_calls);
    EXPECT_EQ((std::vector<std::string>{"editor begin 7", "editor end 7"}), editor.m_calls);
    // The control was handed to the frame, so the test gives up the frame alone and does not
    // release the control itself.
    frame->forget();
}

TEST(CKnob, HandleFollowsTheValueFromLowerLeftOverTheTopToLowerRight)
{
    CKnob knob(CRect(0, 0, 40, 40), nullptr, 0, nullptr, nullptr);
    // With no inset the handle runs on the full radius of 20. At 225 degrees that gives x = 20 -
    // 14.1, about 6, and y = 20 + 14.1, about 34, since y grows downwards.
    knob.setInsetValue(0);
    struct Case
    {
        float value;
        CPoint handle;
    };
    // Radius 20 about (20, 20): 225 degrees, 90 degrees and -45 degrees.
    for (const Case& c : {Case{0.0f, {6, 34}}, Case{0.5f, {20, 0}}, Case{1.0f, {34, 34}}})
    {
        knob.setValue(c.value);
        CPoint point;
        knob.valueToPoint(point);
        EXPECT_EQ(c.handle, point) << c.value;
        // The handle point is in whole pixels, so mapping it back loses a little; the tolerance
        // allows for that rounding.
        EXPECT_NEAR(c.value, knob.valueFromPoint(point), 0.02f) << "the point maps back";
    }
    // Below the centre lies the gap: each half goes to its nearer end.
    CPoint lowerLeft(18, 39);
    // Both points lie in the 90-degree gap between the end stops, 2 pixels either side of the
    // centre line, so a tiny move across it flips the result between minimum and maximum.
    CPoint lowerRight(22, 39);
    EXPECT_EQ(0.0f, knob.valueFromPoint(lowerLeft));
    EXPECT_EQ(1.0f, knob.valueFromPoint(lowerRight));
}

TEST(CKnob, CoefficientsMapTheAngleRangeOntoMinToMax)
{
    CKnob knob(CRect(0, 0, 40, 40), nullptr, 0, nullptr, nullptr);
    knob.setMin(10.0f);
    knob.setMax(20.0f);
    constexpr float kPi = std::numbers::pi_v<float>;
    // value = a * angle + b over start 5 pi / 4, range -3 pi / 2.
    const float a = 10.0f / (-3.0f * kPi / 2.0f);
    // The slope is negative because the angle falls as the value rises. Here a is about -2.122 and
    // b about 18.33, so 15 gives (15 - 18.33) / -2.122, about pi / 2.
    const float b = 10.0f - a * 5.0f * kPi / 4.0f;
    knob.setValue(15.0f);
    CPoint point;
    knob.valueToPoint(point);
    const float angle = (15.0f - b) / a;
    EXPECT_NEAR(kPi / 2.0f, angle, 1e-5f);
    // The middle of the range points straight up, which puts the handle in the centre column at x
    // = 20.
    EXPECT_NEAR(20.0f, static_cast<float>(point.h), 0.5f);
}

TEST(CKnob, LinearDragCoversTheRangeIn200PixelsOr300WithShift)
{
    // Mode 2 selects the linear drag. Without it the result would depend on whatever mode the
    // process happens to have.
    const CKnobModeScope linear(2);
    CRecordingListener listener;
    struct Case
    {
        long buttons;
        int pixelsUp;
        float expected;
    };
    for (const Case& c : {Case{kLButton, 200, 1.0f}, Case{kLButton, 100, 0.5f}, Case{kLButton | kShift, 300, 1.0f},
                          Case{kLButton | kShift, 150, 0.5f}})
    {
        CKnob knob(kKnobRect, &listener, 3, nullptr, nullptr);
        knob.setValue(0.0f);
        // Starting at y = 400 leaves room for the longest drag, which ends at y = 100. The knob is
        // called directly, so the point need not lie on it.
        CPoint where(120, 400);
        ASSERT_EQ(kMouseEventHandled, knob.onMouseDown(where, c.buttons));
        // In 10-pixel steps, as a mouse sends them.
        for (int moved = 10; moved <= c.pixelsUp; moved += 10)
        {
            CPoint to(120, 400 - moved);
            knob.onMouseMoved(to, c.buttons);
        }
        // Twenty plain steps add 0.05 each, thirty with shift add 1/30 each; the tolerance absorbs
        // the rounding that builds up over them.
        EXPECT_NEAR(c.expected, knob.getValue(), 1e-4f) << c.pixelsUp << (c.buttons & kShift ? " shift" : "");
        knob.onMouseUp(where, 0);
        EXPECT_FALSE(knob.isEditing());
    }
}

TEST(CKnob, AltSwapsToCircularDragAndMovesWithoutTheLeftButtonAreIgnored)
{
    const CKnobModeScope linear(2);
    CKnob knob(kKnobRect, nullptr, 0, nullptr, nullptr);
    knob.setValue(0.0f);
    CPoint start(120, 101);
    knob.onMouseDown(start, kLButton | kAlt);
    CPoint top(120, 101);  // straight above the centre
    CPoint right(139, 120);
    // Directly right of the centre is 0 degrees. From the start at 225 degrees that is 225 of the
    // 270 degrees of travel, or 5/6.
    knob.onMouseMoved(right, kLButton | kAlt);
    EXPECT_NEAR(5.0f / 6.0f, knob.getValue(), 0.02f) << "circular: the angle decides";
    // The top would mean 0.5, so an unchanged value proves that a move without the left button is
    // ignored.
    knob.onMouseMoved(top, 0);
    EXPECT_NEAR(5.0f / 6.0f, knob.getValue(), 0.02f);
    knob.onMouseUp(top, 0);
}

TEST(CKnob, WheelAndArrowKeysStepByTheWheelIncrementInOneGesture)
{
    CRecordingListener listener;
    CKnob knob(kKnobRect, &listener, 0, nullptr, nullptr);
    knob.setValue(0.5f);
    // Levels the old value with 0.5, so the change recorded below comes from the wheel step.
    knob.setDirty(false);
    ASSERT_TRUE(knob.onWheel(CPoint(120, 120), 1.0f, 0));
    EXPECT_NEAR(0.6f, knob.getValue(), 1e-6f);
    EXPECT_EQ((std::vector<std::string>{"begin", "changed 0.600000", "end"}), listener.m_calls);
    // Two notches down at a tenth of 0.1 each take off 0.02, from 0.6 to 0.58. The left arrow then
    // takes a full 0.1.
    knob.onWheel(CPoint(120, 120), -2.0f, kShift);
    EXPECT_NEAR(0.58f, knob.getValue(), 1e-6f) << "shift steps a tenth";
    VstKeyCode left{0, kVstKeyLeft, 0};
    EXPECT_EQ(1, knob.onKeyDown(left));
    EXPECT_NEAR(0.48f, knob.getValue(), 1e-6f);
    knob.setValue(0.98f);
    // A full step would reach 1.08, beyond the default maximum of 1.
    knob.onWheel(CPoint(120, 120), 1.0f, 0);
    EXPECT_EQ(1.0f, knob.getValue()) << "clamped";
}

TEST(CKnob, ControlClickResetsToTheDefaultWithoutADrag)
{
    CRecordingListener listener;
    CKnob knob(kKnobRect, &listener, 0, nullptr, nullptr);
    knob.setDefaultValue(0.3f);
    knob.setValue(0.9f);
    knob.setDirty(false);
    CPoint where(120, 120);
    // The return code says no move or release is needed, so the gesture has to be closed inside
    // this call.
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, knob.onMouseDown(where, kLButton | kControl));
    EXPECT_NEAR(0.3f, knob.getValue(), 1e-6f);
    EXPECT_FALSE(knob.isEditing()) << "the gesture closed at once";
}

TEST(CSlider, HandleTravelsBetweenItsPositionsFromTheStyledEnd)
{
    struct Case
    {
        int32_t style;
        float value;
        CRect handle;
    };
    // Handle 10 x 20 (no bitmap: 1 x 1 here), travel 100 to 180.
    const Case cases[] = {
        {kBottom, 0.0f, CRect(50, 180, 51, 181)},
        {kBottom, 1.0f, CRect(50, 100, 51, 101)},
        {kBottom, 0.25f, CRect(50, 160, 51, 161)},
        {kTop, 0.25f, CRect(50, 120, 51, 121)},
    };
    for (const Case& c : cases)
    {
        // The travel is 80 pixels. From kBottom the handle's top is 180 - value * 80, so 0.25
        // gives 160; from kTop it is 100 + value * 80, giving 120.
        CVerticalSlider slider(CRect(50, 100, 60, 200), nullptr, 0, 100, 180, nullptr, nullptr, CPoint(), c.style);
        slider.setValue(c.value);
        EXPECT_EQ(c.handle, slider.getHandleRect()) << c.style << " " << c.value;
    }
    for (const auto& [style, value, left] : {std::tuple{kLeft, 0.5f, 140}, {kRight, 0.25f, 160}, {kLeft, 1.0f, 180}})
    {
        // The same rule applies sideways: kLeft at 0.5 gives 100 + 40 = 140, and kRight at 0.25
        // gives 180 - 20 = 160.
        CHorizontalSlider slider(CRect(100, 10, 200, 30), nullptr, 0, 100, 180, nullptr, nullptr, CPoint(), style);
        slider.setValue(value);
        EXPECT_EQ(left, slider.getHandleRect().left) << style << " " << value;
    }
}

TEST(CSlider, DragFollowsTheMouseAlongTheTravelAndFreeClickJumps)
{
    CRecordingListener listener;
    CVerticalSlider slider(CRect(50, 100, 60, 200), &listener, 0, 100, 180, nullptr, nullptr);
    slider.setFreeClick(false);
    // Places the handle at y = 140, exactly where the press below lands.
    slider.setValue(0.5f);
    CPoint down(55, 140);
    ASSERT_EQ(kMouseEventHandled, slider.onMouseDown(down, kLButton));
    CPoint up(55, 120);  // 20 pixels up on an 80-pixel travel
    slider.onMouseMoved(up, kLButton);
    // 20 of 80 pixels is 0.25, added to the starting 0.5.
    EXPECT_NEAR(0.75f, slider.getValue(), 1e-6f);
    CPoint beyond(55, 0);
    slider.onMouseMoved(beyond, kLButton);
    EXPECT_EQ(1.0f, slider.getValue()) << "clamped";
    slider.onMouseUp(beyond, 0);
    // Just the first and last entries are checked, so the number of changes reported in between is
    // left open.
    EXPECT_EQ("begin", listener.m_calls.front());
    EXPECT_EQ("end", listener.m_calls.back());

    slider.setFreeClick(true);
    CPoint bottom(55, 180);
    // The value is still 1 from the drag, with the handle at y = 100. Pressing at 180, the far
    // end, must bring it to 0 without any move.
    slider.onMouseDown(bottom, kLButton);
    EXPECT_NEAR(0.0f, slider.getValue(), 1e-6f) << "the handle jumps to the click";
    slider.onMouseUp(bottom, 0);
}

TEST(Buttons, OnOffTogglesOnEachClickAndKickIsOnWhileHeld)
{
    CRecordingListener listener;
    COnOffButton onOff(CRect(0, 0, 10, 10), &listener, 1, nullptr);
    CPoint where(5, 5);
    // The toggle is complete on the press, which is why no release is sent between the two clicks.
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, onOff.onMouseDown(where, kLButton));
    EXPECT_EQ(1.0f, onOff.getValue());
    onOff.onMouseDown(where, kLButton);
    EXPECT_EQ(0.0f, onOff.getValue());
    EXPECT_EQ(kMouseEventNotHandled, onOff.onMouseDown(where, kRButton));

    CKickButton kick(CRect(0, 0, 10, 10), &listener, 2, 10, nullptr);
    ASSERT_EQ(kMouseEventHandled, kick.onMouseDown(where, kLButton));
    EXPECT_EQ(1.0f, kick.getValue());
    CPoint outside(50, 50);
    // The button stays held throughout: the value follows whether the mouse is over the 10 x 10
    // rectangle, so coming back turns it on again before the release.
    kick.onMouseMoved(outside, kLButton);
    EXPECT_EQ(0.0f, kick.getValue()) << "released while the mouse is off the button";
    kick.onMouseMoved(where, kLButton);
    EXPECT_EQ(1.0f, kick.getValue());
    kick.onMouseUp(where, 0);
    EXPECT_EQ(0.0f, kick.getValue());
}

TEST(CVuMeter, ShownLevelRisesAtOnceAndFallsByTheStepPerDrawStayingDirty)
{
    CVuMeter meter(CRect(0, 0, 10, 100), nullptr, nullptr, 10);
    meter.setDecreaseStepValue(0.25f);
    // Drawing needs no real device or bitmaps here; the test is after the level that draw updates.
    CDrawContext context(nullptr, nullptr, nullptr);
    meter.setValue(1.0f);
    meter.draw(&context);
    // The old value serves as the level shown. A rise reaches it in a single draw, which also
    // leaves the meter clean.
    EXPECT_EQ(1.0f, meter.getOldValue());
    EXPECT_FALSE(meter.isDirty());
    meter.setValue(0.0f);
    // Four draws of 0.25 bring the level from 1 to 0. Such steps are exact in binary floating
    // point, so plain equality works.
    for (float shown : {0.75f, 0.5f, 0.25f, 0.0f})
    {
        // While the shown level lags behind the value the meter has to stay dirty, or nothing
        // would ask for the next draw and the fall would stop halfway.
        ASSERT_TRUE(meter.isDirty());
        meter.draw(&context);
        EXPECT_EQ(shown, meter.getOldValue());
    }
    EXPECT_FALSE(meter.isDirty());
}
