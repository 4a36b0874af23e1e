// Stand-in of the predefined "EDIT" class, single-line: typed characters go to
// the end of its text (backspace takes the last away), focus changes reach the
// parent as EN_SETFOCUS and EN_KILLFOCUS, and it paints its text with its font
// in the colours and on the brush its parent answers to WM_CTLCOLOREDIT.
#include "platform/win32/window_records_posix.h"

namespace platform::standin
{

// Runs a single-line edit control whose content is simply the window's title text. editProcedure
// lets commonControlMessage answer the font and text messages first, then turns characters into
// title changes and focus changes into WM_COMMAND notifications. Painting asks the parent for
// colours and a brush each time, so nothing about them is stored here.
bool commonControlMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

namespace
{

void notifyParent(HWND handle, WORD code)
{
    HWND parent = GetParent(handle);
    if (parent != nullptr)
    {
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(handle)), code),
                     reinterpret_cast<LPARAM>(handle));
    }
}

void type(HWND handle, char16_t unit)
{
    // Enter, Escape and Tab arrive as characters too; they neither change the text nor raise
    // EN_CHANGE.
    if (unit == u'\r' || unit == u'\n' || unit == 0x1B || unit == u'\t')
        return;
    std::u16string text = windowTitle(handle);
    if (unit == u'\b')
    {
        // Nothing to remove, so the parent hears of no change.
        if (text.empty())
            return;
        text.pop_back();
    }
    else
    {
        text.push_back(unit);
    }
    SetWindowTextW(handle, text.c_str());
    // Sent after the new text is stored, so a parent that reads the control in its handler sees
    // the result.
    notifyParent(handle, EN_CHANGE);
}

void paintEdit(HWND handle)
{
    PAINTSTRUCT paint;
    HDC context = BeginPaint(handle, &paint);
    if (context == nullptr)
        return;
    DWORD style = 0;
    HGDIOBJ font = nullptr;
    {
        CStandInLock lock(standinLock());
        if (const CStandInWindow* window = windowOf(handle))
        {
            style = window->dwStyle;
            font = reinterpret_cast<HGDIOBJ>(window->hFont);
        }
    }
    if (font != nullptr)
        SelectObject(context, font);
    // Defaults go in before the parent is asked, so that its WM_CTLCOLOREDIT handler can override
    // them on the same context.
    SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(context, GetSysColor(COLOR_WINDOW));
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(handle), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(handle)));
    // Created only if the parent answers no brush. Just this one is deleted below, because a brush
    // from the parent remains the parent's.
    HBRUSH own = brush == nullptr ? CreateSolidBrush(GetSysColor(COLOR_WINDOW)) : nullptr;
    RECT client;
    GetClientRect(handle, &client);
    FillRect(context, &client, brush != nullptr ? brush : own);
    const std::u16string text = windowTitle(handle);
    RECT area{client.left + 1, client.top, client.right - 1, client.bottom};
    // ES_RIGHT wins if both alignment bits are set.
    const UINT align = (style & ES_RIGHT) != 0 ? DT_RIGHT : (style & ES_CENTER) != 0 ? DT_CENTER : DT_LEFT;
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &area, align | DT_VCENTER | DT_SINGLELINE);
    if (own != nullptr)
        DeleteObject(own);
    EndPaint(handle, &paint);
}

}  // namespace

LRESULT editProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonControlMessage(handle, message, wParam, lParam, result))
        return result;
    switch (message)
    {
    case WM_CHAR:
        type(handle, static_cast<char16_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(handle);
        return 0;
    case WM_SETFOCUS:
        notifyParent(handle, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notifyParent(handle, EN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        paintEdit(handle);
        return 0;
    default:
        return 0;
    }
}

}  // namespace platform::standin
