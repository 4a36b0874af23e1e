#pragma once
// Turns the X events of the presenter's window into the stand-in's input to the stand-in window
// shown in it, as Windows would deliver them: buttons 1 to 3 as the left, middle and right
// button (a second press of the same button soon and near enough as its double-click), buttons 4
// and 5 as the wheel, motion, the pointer entering and leaving (a leave during a press once the
// buttons are up), Shift and Ctrl as MK_SHIFT and MK_CONTROL, and keys as virtual keys and typed
// characters for a text field. Editor's thread.

#include <X11/Xlib.h>

#include "platform/win32/win32_api.h"

namespace platform::x11
{

class CX11Input
{
public:
    // Windows' double-click time and the distance a second press may stray from the first.
    static constexpr Time kDoubleClickMs = 500;
    static constexpr int kDoubleClickSlop = 2;

    CX11Input(HWND window, int width, int height) noexcept;

    // Events of other kinds are left alone.
    void dispatch(XEvent& event);

private:
    void press(const XButtonEvent& event);
    void release(const XButtonEvent& event);
    void leave(const XCrossingEvent& event);
    void key(XKeyEvent& event, bool down);
    bool isInside(int x, int y) const noexcept;

    HWND m_hWindow;
    int m_nWidth;
    int m_nHeight;
    unsigned m_nLastButton = 0;  // of the last single press, 0 once a double-click took it
    Time m_nLastPress = 0;
    int m_nLastX = 0;
    int m_nLastY = 0;
    bool m_bLeftWhilePressed = false;
};

}  // namespace platform::x11
