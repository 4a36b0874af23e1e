#include "platform/win32/x11_input_posix.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>

#include "platform/win32/standin_test_posix.h"

namespace platform::x11
{
namespace
{

constexpr unsigned kButtonMasks = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

WPARAM modifiersOf(unsigned state) noexcept
{
    return ((state & ShiftMask) != 0 ? MK_SHIFT : 0) | ((state & ControlMask) != 0 ? MK_CONTROL : 0);
}

// The state bit of a button, 0 outside 1 to 5, where the shift would give a bit of some other
// meaning.
unsigned maskOf(unsigned button) noexcept
{
    return button >= Button1 && button <= Button5 ? Button1Mask << (button - Button1) : 0;
}

struct CButtonMessages
{
    UINT down;
    UINT doubleClick;
    UINT up;
};

// Buttons 1 to 3: left, middle, right; null for the others.
const CButtonMessages* messagesOf(unsigned button) noexcept
{
    static constexpr CButtonMessages kMessages[] = {{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
                                                    {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP},
                                                    {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP}};
    return button >= Button1 && button <= Button3 ? &kMessages[button - Button1] : nullptr;
}

// The virtual key of a key symbol, 0 for keys a text field has no use for.
WPARAM virtualKeyOf(KeySym symbol) noexcept
{
    // Virtual keys of letters are the capitals, whatever the shift state: XK_c becomes 'A' + 2 =
    // 'C'.
    if (symbol >= XK_a && symbol <= XK_z)
        return 'A' + (symbol - XK_a);
    // These symbols have the same numbers as their virtual keys.
    if ((symbol >= XK_A && symbol <= XK_Z) || (symbol >= XK_0 && symbol <= XK_9))
        return symbol;
    switch (symbol)
    {
    case XK_Return:
    case XK_KP_Enter:
        return VK_RETURN;
    case XK_Escape:
        return VK_ESCAPE;
    case XK_BackSpace:
        return VK_BACK;
    case XK_Tab:
        return VK_TAB;
    case XK_Delete:
    case XK_KP_Delete:
        return VK_DELETE;
    case XK_Left:
        return VK_LEFT;
    case XK_Right:
        return VK_RIGHT;
    case XK_Up:
        return VK_UP;
    case XK_Down:
        return VK_DOWN;
    case XK_Home:
        return VK_HOME;
    case XK_End:
        return VK_END;
    case XK_Shift_L:
    case XK_Shift_R:
        return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
        return VK_CONTROL;
    default:
        return 0;
    }
}

// The character a key symbol types (Unicode), 0 for none.
char32_t characterOf(KeySym symbol) noexcept
{
    switch (symbol)
    {
    case XK_Return:
    case XK_KP_Enter:
        return U'\r';
    case XK_Escape:
        return 0x1B;
    case XK_BackSpace:
        return U'\b';
    case XK_Tab:
        return U'\t';
    default:
        break;
    }
    if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
        return static_cast<char32_t>(symbol);  // Latin-1 symbols are their characters
    // For example 0x010020AC is the euro sign, U+20AC.
    if ((symbol & 0xFF000000u) == 0x01000000u)
        return static_cast<char32_t>(symbol & 0x00FFFFFFu);  // the Unicode symbols
    return 0;
}

void typeCharacter(HWND window, char32_t character)
{
    if (character < 0x10000)
    {
        standin::injectKey(window, WM_CHAR, character);
        return;
    }
    // Beyond the 16-bit range a character goes as two WM_CHAR, high surrogate first. U+1F600 has
    // offset 0xF600, which gives 0xD83D and then 0xDE00.
    const char32_t offset = character - 0x10000;
    standin::injectKey(window, WM_CHAR, 0xD800 + (offset >> 10));
    standin::injectKey(window, WM_CHAR, 0xDC00 + (offset & 0x3FF));
}

}  // namespace

CX11Input::CX11Input(HWND window, int width, int height) noexcept
    : m_hWindow(window), m_nWidth(width), m_nHeight(height)
{
}

void CX11Input::dispatch(XEvent& event)
{
    switch (event.type)
    {
    case ButtonPress:
        press(event.xbutton);
        break;
    case ButtonRelease:
        release(event.xbutton);
        break;
    case MotionNotify:
        standin::injectMouse(m_hWindow, WM_MOUSEMOVE, event.xmotion.x, event.xmotion.y,
                             modifiersOf(event.xmotion.state));
        break;
    case EnterNotify:
        // The pointer is back, so a later release must not report the leave that was held back.
        m_bLeftWhilePressed = false;
        standin::injectMouse(m_hWindow, WM_MOUSEMOVE, event.xcrossing.x, event.xcrossing.y,
                             modifiersOf(event.xcrossing.state));
        break;
    case LeaveNotify:
        leave(event.xcrossing);
        break;
    case KeyPress:
        key(event.xkey, true);
        break;
    case KeyRelease:
        key(event.xkey, false);
        break;
    default:
        break;
    }
}

void CX11Input::press(const XButtonEvent& event)
{
    const WPARAM modifiers = modifiersOf(event.state);
    // X reports a wheel notch as a press and a release of button 4 or 5. The notch is counted
    // here; release ignores these buttons because messagesOf returns null for them.
    if (event.button == Button4 || event.button == Button5)
    {
        standin::injectWheel(m_hWindow, event.x, event.y, event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA,
                             modifiers);
        return;
    }
    const CButtonMessages* messages = messagesOf(event.button);
    if (messages == nullptr)
        return;
    const bool isDouble = event.button == m_nLastButton && event.time - m_nLastPress <= kDoubleClickMs &&
                          std::abs(event.x - m_nLastX) <= kDoubleClickSlop &&
                          std::abs(event.y - m_nLastY) <= kDoubleClickSlop;
    // Forgetting the button after a double-click keeps a third quick press from counting as
    // another one. Left presses at 1000, 1300 and 1500 ms on one spot give down, double-click,
    // down.
    m_nLastButton = isDouble ? 0 : event.button;
    m_nLastPress = event.time;
    m_nLastX = event.x;
    m_nLastY = event.y;
    standin::injectMouse(m_hWindow, isDouble ? messages->doubleClick : messages->down, event.x, event.y, modifiers);
}

void CX11Input::release(const XButtonEvent& event)
{
    const CButtonMessages* messages = messagesOf(event.button);
    if (messages == nullptr)
        return;
    standin::injectMouse(m_hWindow, messages->up, event.x, event.y, modifiersOf(event.state));
    // The state of an X button event is the one just before it, so it still holds the button being
    // released and that bit is masked out. Releasing left while right is held leaves Button3Mask,
    // and the leave waits on.
    const bool buttonsUp = (event.state & kButtonMasks & ~maskOf(event.button)) == 0;
    // The leave follows the button-up message, so the window sees its drag end first. A release
    // inside the window sends no leave.
    if (m_bLeftWhilePressed && buttonsUp && !isInside(event.x, event.y))
    {
        m_bLeftWhilePressed = false;
        standin::injectLeave(m_hWindow);
    }
}

void CX11Input::leave(const XCrossingEvent& event)
{
    // The pointer stays the editor's until its buttons are up, as under a capture.
    if ((event.state & kButtonMasks) != 0)
    {
        m_bLeftWhilePressed = true;
        return;
    }
    standin::injectLeave(m_hWindow);
}

void CX11Input::key(XKeyEvent& event, bool down)
{
    KeySym symbol = NoSymbol;
    char text[8];
    // Called for the symbol, which already reflects Shift and Caps Lock; the text it writes is not
    // used.
    XLookupString(&event, text, sizeof(text), &symbol, nullptr);
    const WPARAM virtualKey = virtualKeyOf(symbol);
    // The key message goes before the character, the order in which Windows delivers them. A key
    // may give just one of the two: an arrow has no character, a comma no virtual key here.
    if (virtualKey != 0)
        standin::injectKey(m_hWindow, down ? WM_KEYDOWN : WM_KEYUP, virtualKey);
    const char32_t character = characterOf(symbol);
    // Ctrl combinations stay key messages: Ctrl+C sends WM_KEYDOWN with 'C' and no WM_CHAR. Key
    // releases type nothing.
    if (down && character != 0 && (event.state & ControlMask) == 0)
        typeCharacter(m_hWindow, character);
}

bool CX11Input::isInside(int x, int y) const noexcept
{
    // The right and bottom edges are outside: in a window 100 wide, x = 99 is inside and x = 100
    // is not.
    return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight;
}

}  // namespace platform::x11
