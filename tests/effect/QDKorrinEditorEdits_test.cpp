// What the host hears when the user works the product editor's controls: every automation
// inside one edit gesture of its parameter, and typed numbers as typed.

#include "EditorHost.h"

#include "editor/CNumberEdit.h"
#include "editor/CVstWButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using editor_host::automation;
using editor_host::CEditorHost;
using editor_host::hostEvents;

// EXPECT rather than ASSERT, because a gtest ASSERT needs a void function. An unknown name
// therefore fails the test but still returns a reference to a static empty descriptor, so callers
// can go on without a null check.
const ControlDesc& record(QDKorrinEditor& editor, const char* name)
{
    const ControlDesc* d = editor.findControlDesc(name);
    EXPECT_NE(d, nullptr) << name;
    static const ControlDesc none{};
    return d ? *d : none;
}

// Packs x into the low word and y into the high word, as mouse messages expect. The offsets are
// pixels from the centre with y growing downwards: y 100, height 40 and dy -30 give 90.
LPARAM centreOf(const ControlDesc& d, int dx = 0, int dy = 0)
{
    return MAKELPARAM(d.x + d.width / 2 + dx, d.y + d.height / 2 + dy);
}

// Sends the frame the BN_CLICKED notification a native button sends its parent, carrying the
// view's tag as control id, so no mouse input is needed. A failed ASSERT leaves this helper alone;
// the calling test runs on.
void clickNative(CEditorHost& host, const char* name)
{
    auto* button = static_cast<CVstWButton*>(host.editor().getControlView(record(host.editor(), name).index));
    ASSERT_TRUE(button && button->isTypeOf("CVstWButton")) << name;
    SendMessageW(host.frameWindow(), WM_COMMAND, MAKEWPARAM(WORD(button->getTag()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button->getWindow()));
}

// Two upward moves of 15 pixels each, with the release where the last move ended. SendMessageW
// returns after the window has handled the message, so the events it causes synchronously are
// recorded by then.
void drag(CEditorHost& host, const char* name, WPARAM keys = 0)
{
    const ControlDesc& d = record(host.editor(), name);
    SendMessageW(host.frameWindow(), WM_LBUTTONDOWN, MK_LBUTTON | keys, centreOf(d));
    SendMessageW(host.frameWindow(), WM_MOUSEMOVE, MK_LBUTTON | keys, centreOf(d, 0, -15));
    SendMessageW(host.frameWindow(), WM_MOUSEMOVE, MK_LBUTTON | keys, centreOf(d, 0, -30));
    SendMessageW(host.frameWindow(), WM_LBUTTONUP, keys, centreOf(d, 0, -30));
}

void ctrlClick(CEditorHost& host, const char* name)
{
    const ControlDesc& d = record(host.editor(), name);
    SendMessageW(host.frameWindow(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, centreOf(d));
    // The button flag is gone on release while the Ctrl flag stays, as in real mouse messages.
    SendMessageW(host.frameWindow(), WM_LBUTTONUP, MK_CONTROL, centreOf(d));
}

// Null when the view is missing or of another type; isTypeOf guards the downcast.
CNumberEdit* numberEdit(CEditorHost& host, const char* name)
{
    CView* view = host.editor().getControlView(record(host.editor(), name).index);
    return view && view->isTypeOf("CNumberEdit") ? static_cast<CNumberEdit*>(view) : nullptr;
}

// A click on the field opens its edit window with the text typed into it; Enter ends it.
HWND startTyping(CEditorHost& host, const char* name, const WCHAR* typed)
{
    SendMessageW(host.frameWindow(), WM_LBUTTONDOWN, MK_LBUTTON, centreOf(record(host.editor(), name)));
    SendMessageW(host.frameWindow(), WM_LBUTTONUP, 0, centreOf(record(host.editor(), name)));
    // Looked up after the click, because it is the click that opens the edit window; the result is
    // null if none opened.
    CNumberEdit* edit = numberEdit(host, name);
    HWND window = edit ? edit->getEditWindow() : nullptr;
    if (window)
        SetWindowTextW(window, typed);
    return window;
}

void pressEnter(HWND editWindow)
{
    SendMessageW(editWindow, WM_KEYDOWN, VK_RETURN, 0);
}

// Every automation lies inside a beginEdit and endEdit of its own parameter, a gesture is never
// begun twice nor ended unbegun, and every one begun is ended. Answers the automations.
int checkGestures(const std::vector<editor_host::HostEvent>& events)
{
    // One flag per index, so gestures of different parameters may overlap without counting as
    // nested.
    std::vector<bool> open(kNumOpcodes, false);
    int automations = 0;
    for (const auto& e : events)
    {
        if (e.index < 0 || e.index >= kNumOpcodes)
        {
            ADD_FAILURE() << "index " << e.index;
            // Skipped after the failure is noted, since the index would reach outside the flags.
            continue;
        }
        const std::size_t i = std::size_t(e.index);
        if (e.opcode == audioMasterBeginEdit)
        {
            EXPECT_FALSE(open[i]) << "beginEdit twice for " << e.index;
            // Set even when the expectation failed, so that later events are judged against the
            // latest begin or end.
            open[i] = true;
        }
        else if (e.opcode == audioMasterEndEdit)
        {
            EXPECT_TRUE(open[i]) << "endEdit without beginEdit for " << e.index;
            open[i] = false;
        }
        else
        {
            EXPECT_TRUE(open[i]) << "automation outside a gesture for " << e.index;
            ++automations;
        }
    }
    for (std::size_t i = 0; i < open.size(); ++i)
        EXPECT_FALSE(open[i]) << "gesture left open for " << i;
    return automations;
}
}  // namespace

TEST(QDKorrinEditorEdits, EveryAutomationIsOneGestureOfItsParameter)
{
    struct Case
    {
        const char* what;
        std::function<void(CEditorHost&)> act;
        int automatedParameters;  // distinct parameters the host hears automated
    };
    const Case cases[] = {
        {"knob drag", [](CEditorHost& h) { drag(h, "KnobFreq1"); }, 1},
        {"knob Ctrl+click reset",
         [](CEditorHost& h) {
             // Moves the knob off its default first so that the reset has a change to send; the
             // clear then drops whatever this preparation reported.
             h.plugIn().setParameter(kFreq2, 0.5f);
             h.editor().idle();
             hostEvents().clear();
             ctrlClick(h, "KnobFreq2");
         },
         1},
        {"knob Ctrl+click at its default", [](CEditorHost& h) { ctrlClick(h, "KnobFreq3"); }, 0},
        {"slider drag", [](CEditorHost& h) { drag(h, "SliderRed1"); }, 1},
        {"typed number", [](CEditorHost& h) { pressEnter(startTyping(h, "EditRed2", WIDE_TEXT("-12.5"))); }, 1},
        {"band switch", [](CEditorHost& h) { clickNative(h, "CheckBand1"); }, 1},
        {"pick mode switch", [](CEditorHost& h) { clickNative(h, "CheckClickMode"); }, 1},
        {"band pick button (a table-only entry)", [](CEditorHost& h) { clickNative(h, "ButtonClick2"); }, 0},
        {"reset", [](CEditorHost& h) { clickNative(h, "ButtonGlobalReset"); }, kNumControlsVST},
        {"band pick on the spectrogram",
         [](CEditorHost& h) {
             h.plugIn().setParameter(kClickMode, 1.0f);
             const ControlDesc& d = record(h.editor(), "Spectrogram");
             SendMessageW(h.frameWindow(), WM_MOUSEMOVE, 0, centreOf(d));
             SendMessageW(h.frameWindow(), WM_MOUSEMOVE, 0, centreOf(d, 0, 20));
         },
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new host for each case, so no parameter value or open gesture carries over from the
        // one before.
        CEditorHost host;
        ASSERT_TRUE(host.open());
        // Opening the editor may report events of its own; the count starts after them.
        hostEvents().clear();
        c.act(host);
        const int automations = checkGestures(hostEvents());
        // Distinct indices, not events: a drag that automates one parameter on both moves still
        // counts as 1.
        std::vector<int> parameters;
        for (const auto& e : hostEvents())
            if (e.opcode == audioMasterAutomate &&
                std::find(parameters.begin(), parameters.end(), e.index) == parameters.end())
                parameters.push_back(e.index);
        EXPECT_EQ(int(parameters.size()), c.automatedParameters);
        // Stricter than the gesture check, which would accept a beginEdit and endEdit pair with
        // nothing between them.
        if (c.automatedParameters == 0)
        {
            EXPECT_TRUE(hostEvents().empty()) << automations << " automations";
        }
    }
}

// The host sets the field's parameter while the user types into it: Enter sends what was typed,
// read at full precision.
TEST(QDKorrinEditorEdits, TypedNumbersWinOverTheHostsValueAndKeepTheirDigits)
{
    struct Case
    {
        const char* field;
        int parameter;
        const WCHAR* typed;
        // Equals normalised value * scale + offset: -12.73 is sent as about 0.78783, since 0.78783
        // * 60 - 60 gives -12.73.
        float natural;  // what the typed text means in the field's units
        float scale;    // natural value per normalised unit
        float offset;
    };
    // The second entry has a decimal comma, which must read like a point.
    const Case cases[] = {
        {"EditRed1", kRed1, WIDE_TEXT("-12.73"), -12.73f, 60.0f, -60.0f},
        {"EditRed3", kRed3, WIDE_TEXT("-0,35"), -0.35f, 60.0f, -60.0f},
        {"EditFreq1", kFreq1, WIDE_TEXT("1234.56"), 1234.56f, 20000.0f, 0.0f},
        {"EditFreq2", kFreq2, WIDE_TEXT("0.73"), 0.73f, 20000.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.field);
        for (const bool hostSets : {false, true})
        {
            CEditorHost host;
            ASSERT_TRUE(host.open());
            host.editor().idle();
            HWND window = startTyping(host, c.field, c.typed);
            ASSERT_NE(window, nullptr);
            // 0.9 means -6 or 18000 in the fields' units, far from each typed number, so sending
            // the host's value cannot pass.
            if (hostSets)
                host.plugIn().setParameter(c.parameter, 0.9f);  // after the last idle, before Enter
            automation().clear();
            pressEnter(window);
            // Must stop the test here, as back() on an empty list is undefined.
            ASSERT_FALSE(automation().empty()) << "host sets: " << hostSets;
            const float sent = automation().back().value * c.scale + c.offset;
            EXPECT_EQ(automation().back().index, c.parameter);
            // The tolerance is tight enough to catch lost digits: -12.73 cut to -12.7 would be off
            // by 0.03.
            EXPECT_NEAR(sent, c.natural, 0.002f) << "host sets: " << hostSets;
        }
    }
}
