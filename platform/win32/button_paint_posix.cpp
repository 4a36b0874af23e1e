// The stand-in "BUTTON"'s painting, pixel for pixel as Wine's classic theme paints it: push
// buttons with a two-pixel raised edge (sunken while pushed), check boxes a 13-pixel sunken box
// with a tick, radio buttons a 12-pixel ring with a round bullet, each with its title in the
// font the window was given (WM_SETFONT), grey and embossed while disabled.
#include <array>
#include <optional>

#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

constexpr int kMarkBoxPixels = 13;
constexpr LONG kTitleGap = 4;  // between the mark box and the title

// The mark boxes, one row a string: s shadow, d dark shadow, l light, h highlight, i the
// interior (the window colour, the face's while disabled), m the mark when checked, blank
// left as the face.
using CMarkPicture = std::array<const char*, kMarkBoxPixels>;

// clang-format off
constexpr CMarkPicture kCheckBox{
    "ssssssssssssh",
    "sddddddddddlh",
    "sdiiiiiiiiilh",
    "sdiiiiiiimilh",
    "sdiiiiiimmilh",
    "sdiiiiimmmilh",
    "sdimiimmmiilh",
    "sdimmmmmiiilh",
    "sdimmmmiiiilh",
    "sdiimmiiiiilh",
    "sdiiiiiiiiilh",
    "slllllllllllh",
    "hhhhhhhhhhhhh",
};

constexpr CMarkPicture kRadioButton{
    "     ssss    ",
    "   ssddddss  ",
    "  ssdiiiid h ",
    "  sdiiiiiilh ",
    " sdiiimmiiilh",
    " sdiimmmmiilh",
    " sdiimmmmiilh",
    " sdiiimmiiilh",
    "  sdiiiiiilh ",
    "  hhliiiilhh ",
    "   hhllllhh  ",
    "     hhhh    ",
    "             ",
};
// clang-format on

void fill(HDC context, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(context, &r, brush);
    DeleteObject(brush);
}

// The colours of a mark box's interior and mark.
struct CMarkColours
{
    COLORREF interior;
    COLORREF mark;
    bool bChecked;
};

// The colour a letter paints; none for a blank.
std::optional<COLORREF> colourOf(char letter, const CMarkColours& colours)
{
    switch (letter)
    {
    case 's':
        return GetSysColor(COLOR_BTNSHADOW);
    case 'd':
        return GetSysColor(COLOR_3DDKSHADOW);
    case 'l':
        return GetSysColor(COLOR_3DLIGHT);
    case 'h':
        return GetSysColor(COLOR_BTNHIGHLIGHT);
    case 'i':
        return colours.interior;
    case 'm':
        return colours.bChecked ? colours.mark : colours.interior;
    default:
        return std::nullopt;
    }
}

// Fills the picture's runs of one letter, its top-left corner at (left, top).
void paintPicture(HDC context, LONG left, LONG top, const CMarkPicture& picture, const CMarkColours& colours)
{
    for (int y = 0; y < kMarkBoxPixels; ++y)
    {
        const char* row = picture[static_cast<std::size_t>(y)];
        for (int x = 0; x < kMarkBoxPixels;)
        {
            int end = x + 1;
            while (end < kMarkBoxPixels && row[end] == row[x])
                ++end;
            if (const std::optional<COLORREF> colour = colourOf(row[x], colours))
                fill(context, {left + x, top + y, left + end, top + y + 1}, *colour);
            x = end;
        }
    }
}

// A one-pixel ring: the top and left edges, then the bottom and right over their ends.
void ring(HDC context, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    fill(context, {r.left, r.top, r.right, r.top + 1}, topLeft);
    fill(context, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
    fill(context, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fill(context, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void pushEdge(HDC context, const RECT& client, bool pushed)
{
    const RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    if (pushed)
    {
        ring(context, client, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        ring(context, inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
    else
    {
        ring(context, client, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        ring(context, inner, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}

void drawTitle(HDC context, const std::u16string& title, RECT area, UINT format, bool enabled)
{
    const int length = static_cast<int>(title.size());
    if (!enabled)
    {
        RECT emboss{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
        SetTextColor(context, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(context, title.c_str(), length, &emboss, format);
    }
    SetTextColor(context, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_BTNSHADOW));
    DrawTextW(context, title.c_str(), length, &area, format);
}

struct CButtonLook
{
    DWORD dwStyle = 0;
    bool bPushed = false;
    WPARAM nCheck = BST_UNCHECKED;
    bool bEnabled = true;
    HGDIOBJ hFont = nullptr;
};

CButtonLook lookOf(HWND handle)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return {};
    return {window->dwStyle, window->bPushed, window->nCheck, window->bEnabled,
            reinterpret_cast<HGDIOBJ>(window->hFont)};
}

}  // namespace

void paintButton(HWND handle)
{
    PAINTSTRUCT paint;
    HDC context = BeginPaint(handle, &paint);
    if (context == nullptr)
        return;
    RECT client;
    GetClientRect(handle, &client);
    const CButtonLook look = lookOf(handle);
    fill(context, client, GetSysColor(COLOR_BTNFACE));
    if (look.hFont != nullptr)
        SelectObject(context, look.hFont);
    SetBkMode(context, TRANSPARENT);
    const std::u16string title = windowTitle(handle);
    const DWORD kind = look.dwStyle & BS_TYPEMASK;
    const bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
    const bool checkBox = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
    if (!radio && !checkBox)
    {
        pushEdge(context, client, look.bPushed);
        drawTitle(context, title, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE, look.bEnabled);
        EndPaint(handle, &paint);
        return;
    }
    // An indeterminate box shows its mark as a disabled one does.
    const bool dimmed = !look.bEnabled || look.nCheck == BST_INDETERMINATE;
    const CMarkColours colours{dimmed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW),
                               dimmed ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_WINDOWTEXT),
                               look.nCheck != BST_UNCHECKED};
    const LONG top = (client.bottom - kMarkBoxPixels) / 2;
    paintPicture(context, 0, top, radio ? kRadioButton : kCheckBox, colours);
    RECT text = client;
    text.left = kMarkBoxPixels + kTitleGap;
    drawTitle(context, title, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, look.bEnabled);
    EndPaint(handle, &paint);
}

}  // namespace platform::standin
