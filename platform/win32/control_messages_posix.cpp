// Stand-in of the predefined "BUTTON" and "tooltips_class32" classes: the
// button's check, pushed state and click (by BM_CLICK or the mouse; its painting
// is in button_paint_posix.cpp); the tooltip's registered tools, text and
// tracking (shown, sized to its text and moved at once; its painting is in
// tooltip_paint_posix.cpp). Also the system colours the
// controls paint with: Wine's default scheme, so that pictures compare with the
// DLL's under Wine.
#include <algorithm>
#include <utility>

#include "platform/win32/window_records_posix.h"

namespace platform::standin
{

LRESULT editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
SIZE tooltipSize(HWND window);
void paintTooltip(HWND window);

namespace
{

// The highest check value BM_SETCHECK may store for a style. It works as a limit because the
// values ascend: unchecked 0, checked 1, indeterminate 2.
WPARAM maxCheck(DWORD style)
{
    switch (style & BS_TYPEMASK)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;  // push buttons show no check
    }
}

// A click as the button's own mouse handling makes it: focus, the automatic
// kinds' new check, then BN_CLICKED to the parent.
void click(HWND handle)
{
    // Focus moves before the lock is taken and the record looked up, since focus handlers may run
    // and even destroy the window; the null test below then ends the click.
    SetFocus(handle);
    HWND parent = nullptr;
    WPARAM command = 0;
    {
        CStandInLock lock(standinLock());
        CStandInWindow* window = windowOf(handle);
        if (window == nullptr)
            return;
        switch (window->dwStyle & BS_TYPEMASK)
        {
        case BS_AUTOCHECKBOX:
            window->nCheck = window->nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            break;
        case BS_AUTORADIOBUTTON:
            window->nCheck = BST_CHECKED;
            break;
        case BS_AUTO3STATE:
            // Steps through unchecked 0, checked 1, indeterminate 2 and back to 0.
            window->nCheck = (window->nCheck + 1) % 3;
            break;
        default:
            break;
        }
        invalidateLocked(*window, nullptr, true);
        // Parent and command are copied out while the lock is held, because the record may not be
        // used after the block ends.
        parent = window->hParent;
        command = MAKEWPARAM(static_cast<WORD>(window->nId), static_cast<WORD>(BN_CLICKED));
    }
    // Sent after the lock's scope has closed, so the parent's handler runs without this function
    // holding the lock and may even destroy the button.
    if (parent != nullptr)
        SendMessageW(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(handle));
}

LRESULT buttonState(HWND handle, UINT message, WPARAM wParam)
{
    CStandInLock lock(standinLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    switch (message)
    {
    case BM_GETCHECK:
        return static_cast<LRESULT>(window->nCheck);
    case BM_SETCHECK:
        // Out-of-range requests are lowered, not refused: 2 sent to a plain check box stores 1,
        // and any value sent to a push button stores 0.
        window->nCheck = std::min(wParam, maxCheck(window->dwStyle));
        invalidateLocked(*window, nullptr, true);
        return 0;
    case BM_GETSTATE:
        // The check and the pushed flag share one answer in separate bits: a checked box held down
        // gives 1 | 4 = 5.
        return static_cast<LRESULT>(window->nCheck | (window->bPushed ? BST_PUSHED : 0));
    case BM_SETSTATE:
        window->bPushed = wParam != 0;
        invalidateLocked(*window, nullptr, true);
        return 0;
    default:
        return 0;
    }
}

// Whether a mouse position in client coordinates lies on the control. The coordinates are read as
// signed, since a captured mouse can be left of or above the window. Right and bottom are
// exclusive: at a width of 50, x = 49 is inside and x = 50 is not.
bool inside(HWND handle, LPARAM position)
{
    RECT client;
    const int x = GET_X_LPARAM(position);
    const int y = GET_Y_LPARAM(position);
    return GetClientRect(handle, &client) && x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

LRESULT fontMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStandInLock lock(standinLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    if (message == WM_GETFONT)
        return static_cast<LRESULT>(window->hFont);
    window->hFont = wParam;
    // The low word of WM_SETFONT's lParam is the sender's redraw flag; without it the new font
    // shows only at the next repaint.
    if (LOWORD(static_cast<WPARAM>(lParam)) != 0)
        invalidateLocked(*window, nullptr, true);
    return 0;
}

LRESULT textMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        return SetWindowTextW(handle, reinterpret_cast<LPCWSTR>(lParam));
    // For WM_GETTEXT wParam is the buffer's size in characters, the terminator included.
    if (message == WM_GETTEXT)
        return GetWindowTextW(handle, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    return GetWindowTextLengthW(handle);
}

}  // namespace

// Messages every predefined control answers alike; false for the others.
bool commonControlMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message)
    {
    case WM_NCCREATE:
        // Window creation is abandoned if WM_NCCREATE is answered with FALSE, so the controls must
        // answer TRUE.
        result = TRUE;
        return true;
    case WM_SETFONT:
    case WM_GETFONT:
        result = fontMessage(handle, message, wParam, lParam);
        return true;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        result = textMessage(handle, message, wParam, lParam);
        return true;
    case WM_MOUSEWHEEL:
        result = DefWindowProcW(handle, message, wParam, lParam);
        return true;
    default:
        return false;
    }
}

// The shared messages are answered first. A mouse click is spread over two messages: the press
// sets the pushed state and captures the mouse, and the release decides whether it counts. What is
// not handled here falls to buttonState, which answers 0 to messages it does not know.
LRESULT buttonProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonControlMessage(handle, message, wParam, lParam, result))
        return result;
    switch (message)
    {
    case BM_CLICK:
        click(handle);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click instead of a button-down, so it
    // has to press the button as well.
    case WM_LBUTTONDBLCLK:
        buttonState(handle, BM_SETSTATE, TRUE);
        SetCapture(handle);
        return 0;
    case WM_LBUTTONUP:
        // A release counts only if the press began on this button. Capture and pushed state are
        // cleared before click, so the parent's handler finds the button already up. Releasing
        // outside the button cancels the click.
        if (GetCapture() == handle)
        {
            ReleaseCapture();
            buttonState(handle, BM_SETSTATE, FALSE);
            if (inside(handle, lParam))
                click(handle);
        }
        return 0;
    case WM_PAINT:
        paintButton(handle);
        return 0;
    default:
        return buttonState(handle, message, wParam);
    }
}

LRESULT tooltipProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonControlMessage(handle, message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT)
    {
        paintTooltip(handle);
        return 0;
    }
    if (message == TTM_TRACKACTIVATE && wParam != FALSE)
    {
        // The window gets its size from its text before it is shown further down. Only the size
        // changes here; the position comes from TTM_TRACKPOSITION.
        const SIZE size = tooltipSize(handle);
        SetWindowPos(handle, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CStandInLock lock(standinLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    switch (message)
    {
    case TTM_ADDTOOLW:
    {
        const auto* tool = reinterpret_cast<const TOOLINFOW*>(lParam);
        // The size test guarantees that the structure reaches at least as far as lpszText, which
        // is read below.
        if (tool == nullptr || tool->cbSize < TTTOOLINFOW_V1_SIZE)
            return FALSE;
        ++window->nTools;
        // The text of the tool added last is the one shown (the tips here show one tool each).
        if (tool->lpszText != nullptr && tool->lpszText != LPSTR_TEXTCALLBACKW)
            window->title = tool->lpszText;
        invalidateLocked(*window, nullptr, true);
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return window->nTools;
    case TTM_SETMAXTIPWIDTH:
        // Answers the previous width. Going through int keeps the sign of the low 32 bits, so -1
        // stays -1.
        return std::exchange(window->nMaxTipWidth, static_cast<LRESULT>(static_cast<int>(lParam)));
    case TTM_GETMAXTIPWIDTH:
        return window->nMaxTipWidth;
    case TTM_TRACKPOSITION:
        SetWindowPos(handle, nullptr, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case TTM_TRACKACTIVATE:
        // With no tool registered the message changes nothing about the window's visibility.
        if (window->nTools > 0)
            ShowWindow(handle, wParam != FALSE ? SW_SHOW : SW_HIDE);
        return 0;
    default:
        return 0;
    }
}

// Finds the kind and procedure of a predefined class. When the answer is false, both outputs are
// left as the caller set them.
bool predefinedClass(const std::u16string& className, EWindowKind& kind, WNDPROC& proc)
{
    if (sameClass(className, u"BUTTON"))
    {
        kind = EWindowKind::kButton;
        proc = &buttonProcedure;
        return true;
    }
    if (sameClass(className, u"EDIT"))
    {
        kind = EWindowKind::kEdit;
        proc = &editProcedure;
        return true;
    }
    if (sameClass(className, TOOLTIPS_CLASSW))
    {
        kind = EWindowKind::kTooltips;
        proc = &tooltipProcedure;
        return true;
    }
    return false;
}

}  // namespace platform::standin

// An index not listed gives black rather than an error, so a control that starts using another
// colour index needs a case here.
DWORD GetSysColor(int index)
{
    switch (index)
    {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_INFOBK:
        return RGB(255, 255, 255);
    case COLOR_BTNFACE:
        return RGB(245, 245, 245);
    case COLOR_BTNSHADOW:
        return RGB(166, 166, 166);
    case COLOR_3DDKSHADOW:
        return RGB(106, 106, 106);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    default:
        return RGB(0, 0, 0);  // the text colours
    }
}
