// X events of the presenter's window turned into the stand-in's messages, as Windows would send
// them: the buttons and their double-click, the wheel, Shift and Ctrl, and the pointer leaving,
// at once or, during a press, once the buttons are up outside. Made-up events; no X server.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include "platform/win32/x11_input_posix.h"

namespace
{

// Feeds hand-filled XEvent structures to a CX11Input and compares the window messages that come
// out. The fixture's window belongs to a class whose procedure appends mouse messages to
// g_messages, and sent() passes a list of events through a new CX11Input and returns the message
// numbers gathered so far. That list is global and sent() does not empty it, so a test clears it
// between sequences. Times and positions come from the events themselves, so no test has to wait.
struct CMessage
{
    UINT nMessage;
    WPARAM nWParam;
    int nX;
    int nY;

    bool operator==(const CMessage&) const = default;
};

std::vector<CMessage> g_messages;

// Records the mouse messages; tracks leaving as the frame does.
LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE)
    {
        // A leave request is used up by the WM_MOUSELEAVE it brings, so it is renewed on each
        // move. Without it the window would never hear of the pointer leaving.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
    }
    // The range takes in the button, double-click and wheel messages, whose numbers lie between
    // these two.
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSELEAVE)
    {
        // The casts to short keep the sign of positions left of or above the window.
        g_messages.push_back({message, wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Builds a press or release. XEvent is a union whose members share the leading type field, so
// setting it here also sets event.type. The time is in milliseconds. As in X itself, state
// describes the moment before the event: a release of button 1 carries Button1Mask, its press does
// not.
XEvent button(int type, unsigned which, int x, int y, Time time, unsigned state = 0)
{
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.button = which;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.time = time;
    event.xbutton.state = state;
    return event;
}

// Builds an EnterNotify or LeaveNotify. A button bit in state says that the crossing happens
// during a press.
XEvent crossing(int type, int x, int y, unsigned state = 0)
{
    XEvent event{};
    event.xcrossing.type = type;
    event.xcrossing.x = x;
    event.xcrossing.y = y;
    event.xcrossing.state = state;
    return event;
}

class X11Input : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.lpszClassName = u"X11InputRecorder";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        m_hWindow = CreateWindowExW(0, u"X11InputRecorder", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr,
                                    platform::moduleInstance(), nullptr);
        ASSERT_NE(m_hWindow, nullptr);
        // Drops whatever creating and showing the window may have recorded.
        g_messages.clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_hWindow);
        UnregisterClassW(u"X11InputRecorder", platform::moduleInstance());
    }
    std::vector<UINT> sent(std::vector<XEvent> events)
    {
        // Made anew for each call, so no held button or earlier click carries over from one
        // sequence to the next. The size is that of the fixture's window.
        platform::x11::CX11Input input(m_hWindow, 100, 80);
        for (XEvent& event : events)
            input.dispatch(event);
        std::vector<UINT> messages;
        for (const CMessage& m : g_messages)
            messages.push_back(m.nMessage);
        return messages;
    }

    HWND m_hWindow = nullptr;
};

TEST_F(X11Input, ASecondPressSoonAndNearIsADoubleClickAndAThirdPressIsNot)
{
    struct Case
    {
        const char* what;
        Time secondPress;
        int secondX;
        UINT secondMessage;
    };
    // The first press is at time 1000 and x = 10. A second one 300 ms later and 1 pixel away makes
    // a double-click, while 600 ms or 10 pixels is too much.
    const Case cases[] = {
        {"soon and near", 1300, 11, WM_LBUTTONDBLCLK},
        {"too late", 1600, 10, WM_LBUTTONDOWN},
        {"too far", 1300, 20, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases)
    {
        g_messages.clear();
        EXPECT_EQ(sent({button(ButtonPress, Button1, 10, 10, 1000), button(ButtonRelease, Button1, 10, 10, 1050),
                        button(ButtonPress, Button1, c.secondX, 10, c.secondPress),
                        button(ButtonRelease, Button1, c.secondX, 10, c.secondPress + 50)}),
                  (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.secondMessage, WM_LBUTTONUP}))
            << c.what;
    }
    g_messages.clear();
    // The third press is as close to the second as the second is to the first, but a double-click
    // uses up both of its presses, so counting starts again with a plain WM_LBUTTONDOWN.
    EXPECT_EQ(sent({button(ButtonPress, Button1, 10, 10, 1000), button(ButtonPress, Button1, 10, 10, 1100),
                    button(ButtonPress, Button1, 10, 10, 1200)}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(X11Input, ButtonsWheelAndModifiersBecomeTheirMessages)
{
    EXPECT_EQ(sent({button(ButtonPress, Button3, 5, 6, 1), button(ButtonRelease, Button3, 5, 6, 2),
                    button(ButtonPress, Button2, 5, 6, 3), button(ButtonPress, 8, 5, 6, 4)}),
              (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN}))
        << "buttons 8 and up mean nothing here";
    g_messages.clear();
    // The state passed in names just Shift and Ctrl, so MK_LBUTTON in the result comes from the
    // press itself.
    sent({button(ButtonPress, Button1, 30, 40, 10, ShiftMask | ControlMask)});
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].nWParam & (MK_SHIFT | MK_CONTROL | MK_LBUTTON), MK_SHIFT | MK_CONTROL | MK_LBUTTON);
    EXPECT_EQ(g_messages[0].nX, 30);
    EXPECT_EQ(g_messages[0].nY, 40);
    g_messages.clear();
    // X reports wheel steps as presses of buttons 4 and 5. The release comes first and takes index
    // 0, so the wheel messages are at 1 and 2.
    sent({button(ButtonRelease, Button1, 30, 40, 20), button(ButtonPress, Button4, 30, 40, 30),
          button(ButtonPress, Button5, 30, 40, 40)});
    ASSERT_EQ(g_messages.size(), 3u);
    EXPECT_EQ(g_messages[1].nMessage, WM_MOUSEWHEEL);
    // The distance is a signed number in the high word; without the cast the backward step would
    // read as a large positive one.
    EXPECT_EQ(static_cast<short>(HIWORD(g_messages[1].nWParam)), WHEEL_DELTA);
    EXPECT_EQ(static_cast<short>(HIWORD(g_messages[2].nWParam)), -WHEEL_DELTA);
}

TEST_F(X11Input, ThePointerLeavesAtOnceOrOnceAPressEndsOutside)
{
    // The window is 100 wide, so x = 120 is outside. Entering gives a WM_MOUSEMOVE, on which
    // recordingProc asks for the leave message that follows.
    EXPECT_EQ(sent({crossing(EnterNotify, 10, 10), crossing(LeaveNotify, 120, 10)}),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSELEAVE}));
    g_messages.clear();
    // Button 1 is held when the pointer goes out, so the leave is held back. It follows the
    // release at x = 120, after WM_LBUTTONUP.
    EXPECT_EQ(
        sent({crossing(EnterNotify, 10, 10), button(ButtonPress, Button1, 10, 10, 1),
              crossing(LeaveNotify, 120, 10, Button1Mask), button(ButtonRelease, Button1, 120, 10, 2, Button1Mask)}),
        (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE}));
    g_messages.clear();
    // Coming back in at x = 90 gives another move and calls off the pending leave, so the release
    // inside ends the sequence.
    EXPECT_EQ(sent({crossing(EnterNotify, 10, 10), button(ButtonPress, Button1, 10, 10, 1),
                    crossing(LeaveNotify, 120, 10, Button1Mask), crossing(EnterNotify, 90, 10, Button1Mask),
                    button(ButtonRelease, Button1, 90, 10, 2, Button1Mask)}),
              (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}))
        << "back inside before the release: no leave";
}

}  // namespace
