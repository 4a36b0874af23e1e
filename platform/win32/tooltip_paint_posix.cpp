// Stand-in of the tooltip's look: its text broken at spaces into lines no wider
// than the maximum tip width (one line without one), in the window's font or
// the GUI font, on the info background inside a one-pixel frame. The window is
// sized to its lines when the tip is shown.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

constexpr int kPaddingX = 4;  // pixels between the frame and the text
constexpr int kPaddingY = 2;
constexpr COLORREF kFrameColour = RGB(118, 118, 118);

struct CTipText
{
    std::u16string text;
    HGDIOBJ hFont = nullptr;
    LRESULT nMaxWidth = -1;
};

bool tipText(HWND handle, CTipText& tip)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return false;
    tip.text = window->title;
    tip.hFont = window->hFont != 0 ? reinterpret_cast<HGDIOBJ>(window->hFont) : GetStockObject(DEFAULT_GUI_FONT);
    tip.nMaxWidth = window->nMaxTipWidth;
    return true;
}

int textWidth(HDC context, const std::u16string& text)
{
    SIZE size{0, 0};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

// The text's lines: words added while the line stays within maxWidth (a word
// wider than that stands alone); the whole text when maxWidth is negative.
std::vector<std::u16string> breakLines(HDC context, const std::u16string& text, LRESULT maxWidth)
{
    if (maxWidth < 0)
        return {text};
    std::vector<std::u16string> lines;
    std::u16string line;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find(u' ', start), text.size());
        const std::u16string word = text.substr(start, end - start);
        const std::u16string longer = line.empty() ? word : line + u' ' + word;
        if (!line.empty() && textWidth(context, longer) > maxWidth)
        {
            lines.push_back(line);
            line = word;
        }
        else
        {
            line = longer;
        }
        start = end + 1;
    }
    lines.push_back(line);
    return lines;
}

int lineHeight(HDC context)
{
    SIZE size{0, 0};
    GetTextExtentPoint32W(context, u"Ag", 2, &size);
    return static_cast<int>(size.cy);
}

}  // namespace

SIZE tooltipSize(HWND handle)
{
    CTipText tip;
    if (!tipText(handle, tip))
        return {0, 0};
    HDC context = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(context, tip.hFont);
    int width = 0;
    const std::vector<std::u16string> lines = breakLines(context, tip.text, tip.nMaxWidth);
    for (const std::u16string& line : lines)
        width = std::max(width, textWidth(context, line));
    const int height = lineHeight(context) * static_cast<int>(lines.size());
    SelectObject(context, previous);
    DeleteDC(context);
    return {width + 2 * (kPaddingX + 1), height + 2 * (kPaddingY + 1)};
}

void paintTooltip(HWND handle)
{
    CTipText tip;
    if (!tipText(handle, tip))
        return;
    PAINTSTRUCT paint;
    HDC context = BeginPaint(handle, &paint);
    if (context == nullptr)
        return;
    RECT client;
    GetClientRect(handle, &client);
    HBRUSH frame = CreateSolidBrush(kFrameColour);
    FillRect(context, &client, frame);
    DeleteObject(frame);
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
    const RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    FillRect(context, &inside, background);
    DeleteObject(background);
    SelectObject(context, tip.hFont);
    SetTextColor(context, GetSysColor(COLOR_INFOTEXT));
    SetBkMode(context, TRANSPARENT);
    const int height = lineHeight(context);
    int top = inside.top + kPaddingY;
    for (const std::u16string& line : breakLines(context, tip.text, tip.nMaxWidth))
    {
        RECT area{inside.left + kPaddingX, top, inside.right - kPaddingX, top + height};
        DrawTextW(context, line.c_str(), static_cast<int>(line.size()), &area, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        top += height;
    }
    EndPaint(handle, &paint);
}

}  // namespace platform::standin
