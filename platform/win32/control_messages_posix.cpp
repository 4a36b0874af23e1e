// Stand-in of the messages of the predefined controls: the "BUTTON" class's check, pushed state
// and click, and the "tooltips_class32" class's registered tools. Both keep a font.
#include <algorithm>

#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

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
        return BST_UNCHECKED; // push buttons show no check
    }
}

// A click as the button's own mouse handling makes it: focus, then the automatic kinds' new
// check.
void click(CStandInWindow& window)
{
    focusWindow() = handleOf(&window);
    switch (window.dwStyle & BS_TYPEMASK)
    {
    case BS_AUTOCHECKBOX:
        window.nCheck = window.nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTORADIOBUTTON:
        window.nCheck = BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        window.nCheck = (window.nCheck + 1) % 3;
        break;
    default:
        break;
    }
}

LRESULT buttonMessage(CStandInWindow& window, UINT message, WPARAM wParam)
{
    switch (message)
    {
    case BM_GETCHECK:
        return static_cast<LRESULT>(window.nCheck);
    case BM_SETCHECK:
        window.nCheck = std::min(wParam, maxCheck(window.dwStyle));
        return 0;
    case BM_GETSTATE:
        return static_cast<LRESULT>(window.nCheck | (window.bPushed ? BST_PUSHED : 0));
    case BM_SETSTATE:
        window.bPushed = wParam != 0;
        return 0;
    default:
        return 0;
    }
}

LRESULT tooltipMessage(CStandInWindow& window, UINT message, LPARAM lParam)
{
    switch (message)
    {
    case TTM_ADDTOOLW:
    {
        const auto* tool = reinterpret_cast<const TOOLINFOW*>(lParam);
        if (tool == nullptr || tool->cbSize < TTTOOLINFOW_V1_SIZE)
            return FALSE;
        ++window.nTools;
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return window.nTools;
    default:
        return 0;
    }
}

} // namespace

LRESULT controlMessage(CStandInWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                       HWND& notifyTo, WPARAM& command)
{
    if (message == WM_SETFONT)
    {
        window.hFont = wParam;
        return 0;
    }
    if (message == WM_GETFONT)
        return static_cast<LRESULT>(window.hFont);
    if (window.eKind == EWindowKind::kTooltips)
        return tooltipMessage(window, message, lParam);
    if (message != BM_CLICK)
        return buttonMessage(window, message, wParam);
    click(window);
    notifyTo = window.hParent;
    command = MAKEWPARAM(static_cast<WORD>(window.nId), static_cast<WORD>(BN_CLICKED));
    return 0;
}

} // namespace platform::standin
