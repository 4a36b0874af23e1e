// The Linux stand-in's windows against real pixels and routed input: update
// regions and WM_PAINT, window device contexts, compositing of children, mouse
// routing with capture and leave tracking, the edit class, the tooltip's size
// and text, timers and live counts; a picture refreshed where it was drawn into.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/win32/module_handle.h"
#include "platform/win32/standin_test_posix.h"
#include "platform/win32/win32_api.h"
#include "tests/platform/win32/StandInPixels.h"

namespace
{

using platform::standin::CWindowPixels;
using platform::standin::injectMouse;
using platform::standin::readWindowPixels;
using platform::standin::refreshWindowPixels;
using platform::standin::runMessages;

// Runs a set of windows in process and compares their pixels and messages with exact expected
// values. The fixture registers one class whose procedure, recordingProc, paints in g_paintColour
// and appends input, commands and timers to g_messages. A test changes or injects something, lets
// runMessages deliver what is pending, then looks at pixel(), messagesTo() or g_messages itself.
// Those globals are shared by every window of the class, so a test must set its colour before the
// paint it wants to see and clear the list before the messages it wants to count. The tooltip test
// stands apart and needs no fixture.
struct CMessage
{
    HWND hWindow;
    UINT nMessage;
    WPARAM nWParam;
    LPARAM nLParam;
};

// Messages in order of arrival, from the top window and from children of the same class alike.
// messagesTo() separates them by handle.
std::vector<CMessage> g_messages;
// The update rectangle of the latest WM_PAINT, whichever recording window got it. SetUp does not
// reset it, so read it just after a paint.
RECT g_lastPaint{};
COLORREF g_paintColour = RGB(0, 0, 255);
// Handed to an edit control as its background by WM_CTLCOLOREDIT. It must exist before the edit
// paints and outlive the edit.
HBRUSH g_editBrush = nullptr;

// Records input and commands; paints its whole update area in g_paintColour.
LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        // BeginPaint also empties the update region. Without it the window would stay invalid and
        // WM_PAINT would keep coming.
        HDC context = BeginPaint(window, &paint);
        g_lastPaint = paint.rcPaint;
        HBRUSH brush = CreateSolidBrush(g_paintColour);
        RECT all{0, 0, 1000, 1000};
        FillRect(context, &all, brush);  // the paint region clips it
        DeleteObject(brush);
        EndPaint(window, &paint);
        g_messages.push_back({window, message, 0, 0});
        return 0;
    }
    case WM_CTLCOLOREDIT:
        // The edit's device context arrives in wParam. The black text set here is what the edit
        // test later counts as pixels equal to 0.
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(g_editBrush);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_COMMAND:
    case WM_TIMER:
        g_messages.push_back({window, message, wParam, lParam});
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

class StandInWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        g_messages.clear();
        g_paintColour = RGB(0, 0, 255);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.lpszClassName = u"StandInRecorder";
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        // The origin (100, 50) is deliberately not zero for the tests: client x 2 is screen x 102,
        // so the two kinds of coordinates can't be confused. The 40 by 30 size is the bound that
        // the tests' rectangles rely on.
        m_hTop = CreateWindowExW(0, u"StandInRecorder", u"top", WS_POPUP | WS_VISIBLE, 100, 50, 40, 30, nullptr,
                                 nullptr, platform::moduleInstance(), nullptr);
        ASSERT_NE(m_hTop, nullptr);
        // Delivers the first WM_PAINT, which leaves the whole window blue. The tests take this
        // blue as the background, and the record of that paint is dropped so that their lists
        // start empty.
        runMessages();
        g_messages.clear();
    }
    void TearDown() override
    {
        // Takes the children along. It has to come before the class is unregistered, since a class
        // with a living window can't be.
        DestroyWindow(m_hTop);
        EXPECT_TRUE(UnregisterClassW(u"StandInRecorder", platform::moduleInstance()));
    }

    HWND child(const char16_t* className, int x, int y, int width, int height, int id, DWORD style = 0)
    {
        // For a child window the menu parameter carries the control's id, which comes back in the
        // low word of WM_COMMAND's wParam.
        return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_hTop,
                               reinterpret_cast<HMENU>(INT_PTR(id)), platform::moduleInstance(), nullptr);
    }
    // Colour of one pixel in the window's own coordinates, as 0xRRGGBB, whereas a COLORREF holds
    // red in its low byte: RGB(255, 0, 0) is compared with 0xFF0000. Rows lie one after another,
    // so (33, 23) in the 40-pixel-wide top window is element 23 * 40 + 33 = 953. The index is not
    // checked, so x and y must lie inside the window.
    std::uint32_t pixel(HWND window, int x, int y)
    {
        CWindowPixels pixels;
        EXPECT_TRUE(readWindowPixels(window, pixels));
        return standin_test::rgbOf(pixels.pixels[std::size_t(y) * pixels.nWidth + x]);
    }
    std::vector<UINT> messagesTo(HWND window)
    {
        std::vector<UINT> list;
        for (const CMessage& m : g_messages)
        {
            if (m.hWindow == window)
                list.push_back(m.nMessage);
        }
        return list;
    }

    HWND m_hTop = nullptr;
};

TEST_F(StandInWindows, PaintCoversTheUpdateRegionOnly)
{
    g_paintColour = RGB(255, 0, 0);
    // Right and bottom are exclusive: columns 5 to 14 and rows 4 to 9 are invalid. Hence (14, 9)
    // turns red below while (15, 9) and (4, 4) keep the old blue.
    RECT area{5, 4, 15, 10};
    InvalidateRect(m_hTop, &area, TRUE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(m_hTop, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.bottom, 10);
    // One message in all, the WM_PAINT for the invalid area.
    EXPECT_EQ(runMessages(), 1);
    EXPECT_EQ(g_lastPaint.left, 5);
    EXPECT_EQ(g_lastPaint.top, 4);
    EXPECT_EQ(pixel(m_hTop, 5, 4), 0xFF0000u);
    EXPECT_EQ(pixel(m_hTop, 14, 9), 0xFF0000u);
    EXPECT_EQ(pixel(m_hTop, 15, 9), 0x0000FFu);  // painted blue by the first paint
    EXPECT_EQ(pixel(m_hTop, 4, 4), 0x0000FFu);
    EXPECT_FALSE(GetUpdateRect(m_hTop, &update, FALSE));
    EXPECT_EQ(runMessages(), 0);  // nothing left to paint
}

TEST_F(StandInWindows, ValidateRectTakesFromTheRegion)
{
    // Makes all 40 columns invalid. Taking away columns 0 to 19 over the full height leaves a
    // plain rectangle from 20 to 40, so the bounds read below describe the region exactly.
    InvalidateRect(m_hTop, nullptr, FALSE);
    RECT left{0, 0, 20, 30};
    ValidateRect(m_hTop, &left);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(m_hTop, &update, FALSE));
    EXPECT_EQ(update.left, 20);
    EXPECT_EQ(update.right, 40);
    // A null rectangle validates the whole client area.
    ValidateRect(m_hTop, nullptr);
    EXPECT_FALSE(GetUpdateRect(m_hTop, &update, FALSE));
}

TEST_F(StandInWindows, ChildrenAreCompositedWhereTheyLieWhileVisible)
{
    // Affects just the new child, as the top window has no invalid area left and stays blue.
    g_paintColour = RGB(0, 255, 0);
    // Covers columns 10 to 17 and rows 5 to 10 of the top window, so (17, 10) is its last pixel
    // and (18, 10) is the parent's again.
    HWND inner = child(u"StandInRecorder", 10, 5, 8, 6, 1);
    ASSERT_NE(inner, nullptr);
    runMessages();
    EXPECT_EQ(pixel(m_hTop, 10, 5), 0x00FF00u);
    EXPECT_EQ(pixel(m_hTop, 17, 10), 0x00FF00u);
    EXPECT_EQ(pixel(m_hTop, 18, 10), 0x0000FFu);
    EXPECT_EQ(pixel(inner, 0, 0), 0x00FF00u);
    ShowWindow(inner, SW_HIDE);
    // No messages run between hiding and reading, and a repaint would now come out green. Blue
    // therefore shows that the parent's own pixels under the child were kept.
    EXPECT_EQ(pixel(m_hTop, 10, 5), 0x0000FFu);
}

TEST_F(StandInWindows, WindowContextDrawsAnywhereAndBlitsFromMemory)
{
    HDC window = GetDC(m_hTop);
    ASSERT_NE(window, nullptr);
    standin_test::CMemorySurface memory(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    RECT square{0, 0, 4, 4};
    FillRect(memory.dc(), &square, brush);
    // Fills columns 30 to 33 and rows 20 to 23 outside any WM_PAINT. The far corner (33, 23) is
    // checked along with (29, 23), one column short of the blit.
    EXPECT_TRUE(BitBlt(window, 30, 20, 4, 4, memory.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(pixel(m_hTop, 33, 23), 0x010203u);
    EXPECT_EQ(pixel(m_hTop, 29, 23), 0x0000FFu);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(m_hTop, window), 1);
}

// Each step's renewed parts enclose just what it drew, and the refreshed picture
// equals a whole read.
TEST_F(StandInWindows, RefreshedPictureRenewsWhatWasDrawnInto)
{
    HWND inner = child(u"StandInRecorder", 10, 5, 8, 6, 1);
    ASSERT_NE(inner, nullptr);
    runMessages();
    standin_test::CMemorySurface memory(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const auto fill = [&](HWND window, RECT area) {
        HDC context = GetDC(window);
        FillRect(context, &area, brush);
        ReleaseDC(window, context);
    };
    // One change and the box, in the top window's coordinates, that should enclose the parts it
    // renews. An all-zero box stands for nothing renewed.
    struct CStep
    {
        const char* pName;
        std::function<void()> change;
        RECT renewed;
    };
    // The order matters, because picture and the child's state carry over from step to step.
    // Drawing into the child is reported shifted by its origin (10, 5): the part {2, 1, 4, 3}
    // becomes {12, 6, 14, 8}. Moving or hiding the child renews the whole picture.
    const CStep steps[] = {
        {"first call: the whole", [] {}, {0, 0, 40, 30}},
        {"nothing drawn", [] {}, {0, 0, 0, 0}},
        {"fill on the top window",
         [&] {
             fill(m_hTop, {30, 20, 34, 24});
         },
         {30, 20, 34, 24}},
        {"fill on the child, clipped to it",
         [&] {
             fill(inner, {-5, -5, 100, 100});
         },
         {10, 5, 18, 11}},
        {"paint of part of the child",
         [&] {
             RECT part{2, 1, 4, 3};
             InvalidateRect(inner, &part, FALSE);
             runMessages();
         },
         {12, 6, 14, 8}},
        {"blit into the child's corner",
         [&] {
             HDC context = GetDC(inner);
             // The child is 8 by 6, so of the 4 by 4 blit at (6, 4) just 2 by 2 pixels fit. That
             // gives {16, 9, 18, 11} in the top window.
             BitBlt(context, 6, 4, 4, 4, memory.dc(), 0, 0, SRCCOPY);
             ReleaseDC(inner, context);
         },
         {16, 9, 18, 11}},
        {"child moved", [&] { MoveWindow(inner, 20, 10, 8, 6, FALSE); }, {0, 0, 40, 30}},
        {"child hidden", [&] { ShowWindow(inner, SW_HIDE); }, {0, 0, 40, 30}},
    };
    // Kept outside the loop so that a refresh has the previous step's picture to build on. A fresh
    // one each time would test the first call over and over.
    CWindowPixels picture;
    std::vector<RECT> renewed;
    for (const CStep& step : steps)
    {
        SCOPED_TRACE(step.pName);
        step.change();
        renewed.clear();
        ASSERT_TRUE(refreshWindowPixels(m_hTop, picture, renewed));
        RECT box{0, 0, 0, 0};
        for (const RECT& r : renewed)
        {
            // Grows the box around the rectangles. While it is empty the first rectangle replaces
            // it, because a union with {0, 0, 0, 0} would drag {30, 20, 34, 24} out to {0, 0, 34,
            // 24}.
            box = box.right <= box.left ? r
                                        : RECT{std::min(box.left, r.left), std::min(box.top, r.top),
                                               std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
        }
        // RECT has no comparison of its own, and as vectors the four numbers are also printed on a
        // mismatch.
        EXPECT_EQ(std::vector<LONG>({box.left, box.top, box.right, box.bottom}),
                  std::vector<LONG>({step.renewed.left, step.renewed.top, step.renewed.right, step.renewed.bottom}));
        CWindowPixels whole;
        ASSERT_TRUE(readWindowPixels(m_hTop, whole));
        EXPECT_TRUE(picture.pixels == whole.pixels);
    }
    DeleteObject(brush);
}

TEST_F(StandInWindows, MouseGoesToTheWindowUnderItOrTheCapture)
{
    HWND inner = child(u"StandInRecorder", 10, 5, 8, 6, 1);
    // The point is given in the top window's coordinates and arrives in the child's: (12 - 10, 7 -
    // 5) = (2, 2).
    injectMouse(m_hTop, WM_LBUTTONDOWN, 12, 7);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].hWindow, inner);
    EXPECT_EQ(GET_X_LPARAM(g_messages[0].nLParam), 2);
    EXPECT_EQ(GET_Y_LPARAM(g_messages[0].nLParam), 2);
    EXPECT_EQ(g_messages[0].nWParam & MK_LBUTTON, MK_LBUTTON);
    SetCapture(inner);
    // (1, 1) lies outside the child, but the capture still sends it there, with x = 1 - 10 = -9.
    // GET_X_LPARAM keeps the sign; LOWORD would read 65527.
    injectMouse(m_hTop, WM_MOUSEMOVE, 1, 1);
    EXPECT_EQ(g_messages.back().hWindow, inner);
    EXPECT_EQ(GET_X_LPARAM(g_messages.back().nLParam), -9);
    ReleaseCapture();
    // With the capture gone the same point belongs to the top window. The button's flag is already
    // off in the message that reports its release.
    injectMouse(m_hTop, WM_LBUTTONUP, 1, 1);
    EXPECT_EQ(g_messages.back().hWindow, m_hTop);
    EXPECT_EQ(g_messages.back().nWParam & MK_LBUTTON, 0u);
}

TEST_F(StandInWindows, TrackedWindowHearsTheMouseLeave)
{
    HWND inner = child(u"StandInRecorder", 10, 5, 8, 6, 1);
    // Puts the pointer over the child before tracking begins, as a request for a window that the
    // pointer is not over brings the leave message straight away.
    injectMouse(m_hTop, WM_MOUSEMOVE, 12, 7);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, inner, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    injectMouse(m_hTop, WM_MOUSEMOVE, 13, 7);
    // Leaves the child, which sends WM_MOUSELEAVE and ends the tracking. The move itself goes to
    // the top window, so messagesTo(inner) does not list it.
    injectMouse(m_hTop, WM_MOUSEMOVE, 30, 20);
    injectMouse(m_hTop, WM_MOUSEMOVE, 12, 7);
    injectMouse(m_hTop, WM_MOUSEMOVE, 30, 20);  // not tracked any more
    EXPECT_EQ(messagesTo(inner), (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSELEAVE, WM_MOUSEMOVE}));
}

TEST_F(StandInWindows, WheelUnhandledByAChildReachesItsParent)
{
    HWND button = child(u"BUTTON", 0, 0, 10, 10, 3);
    ASSERT_NE(button, nullptr);
    // The point (2, 2) is over the button, which has no use for the wheel, so the message goes on
    // to the parent. Its position is in screen coordinates: 100 + 2 = 102.
    platform::standin::injectWheel(m_hTop, 2, 2, -WHEEL_DELTA);
    ASSERT_EQ(messagesTo(m_hTop), std::vector<UINT>{WM_MOUSEWHEEL});
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(g_messages[0].nWParam), -WHEEL_DELTA);
    EXPECT_EQ(GET_X_LPARAM(g_messages[0].nLParam), 102);  // screen coordinates
}

TEST_F(StandInWindows, ButtonClickedByTheMouseNotifiesOnceReleasedOverIt)
{
    HWND button = child(u"BUTTON", 0, 0, 10, 10, 3, BS_AUTOCHECKBOX);
    // Released at x = 5, inside the 10-pixel-wide button, the click counts. At x = 25 it is called
    // off, and neither a command nor the mouse message reaches the parent, as the button holds the
    // capture.
    for (const auto& [upX, clicks] : {std::pair{5, 1}, std::pair{25, 0}})
    {
        g_messages.clear();
        injectMouse(m_hTop, WM_LBUTTONDOWN, 5, 5);
        EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
        injectMouse(m_hTop, WM_LBUTTONUP, upX, 5);  // captured by the button
        EXPECT_EQ(messagesTo(m_hTop).size(), std::size_t(clicks)) << upX;
        EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u);
    }
    // One of the two presses was a click, so the box toggled once. Had the release outside toggled
    // it too, it would be unchecked again.
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetCapture(), nullptr);
}

// The mark boxes as Wine's classic theme paints them: a square box with a tick, a ring (its
// box's corners left as the face) with a round bullet; grey marks on the face while disabled.
TEST_F(StandInWindows, ButtonsPaintSquareBoxesAndRoundRadioMarks)
{
    constexpr std::uint32_t kFace = 0xF5F5F5u, kShadow = 0xA6A6A6u, kWindow = 0xFFFFFFu, kMark = 0x000000u;
    // A button's kind and state, with the colours expected at three sample points: the corner of
    // the mark's box, the mark itself, and the box's inside away from the mark.
    struct CMarkCase
    {
        DWORD kind;
        bool bEnabled;
        WPARAM nCheck;
        std::uint32_t corner, mark, interior;
    };
    const CMarkCase cases[] = {
        {BS_CHECKBOX, true, BST_CHECKED, kShadow, kMark, kWindow},
        {BS_CHECKBOX, true, BST_UNCHECKED, kShadow, kWindow, kWindow},
        {BS_CHECKBOX, false, BST_CHECKED, kShadow, kShadow, kFace},
        {BS_RADIOBUTTON, true, BST_CHECKED, kFace, kMark, kWindow},
        {BS_AUTORADIOBUTTON, true, BST_UNCHECKED, kFace, kWindow, kWindow},
        {BS_RADIOBUTTON, false, BST_CHECKED, kFace, kShadow, kFace},
    };
    for (const CMarkCase& c : cases)
    {
        HWND button = child(u"BUTTON", 0, 0, 40, 15, 4, c.kind);  // its box at rows 1 to 13
        // The enabled state and the check are both set before messages run, so the sampled paint
        // shows them together.
        EnableWindow(button, c.bEnabled ? TRUE : FALSE);
        SendMessageW(button, BM_SETCHECK, c.nCheck, 0);
        runMessages();
        const bool radio = c.kind != BS_CHECKBOX;
        SCOPED_TRACE(testing::Message() << (radio ? "radio" : "check box") << " enabled " << c.bEnabled << " check "
                                        << c.nCheck);
        EXPECT_EQ(pixel(button, 1, 1), c.corner);
        // An unchecked button has its plain interior colour at this point, which is why mark
        // equals interior in those cases.
        EXPECT_EQ(pixel(button, radio ? 6 : 4, radio ? 6 : 8), c.mark);  // the bullet's middle, the tick's foot
        EXPECT_EQ(pixel(button, radio ? 5 : 3, radio ? 4 : 3), c.interior);
        DestroyWindow(button);
    }
}

// A title is drawn in the window's font: a cell height of 12 gives Tahoma's 10-pixel em, whose
// capitals are 7 to 8 rows tall, and twice the cell twice the capitals.
TEST_F(StandInWindows, ButtonTitleTakesTheWindowsFont)
{
    // Counts the rows in which the title "H" leaves dark pixels, for a font of the given height. A
    // positive lfHeight means the cell height, a negative one the character height.
    const auto capitalRows = [&](LONG cell) {
        LOGFONTW logFont{};
        logFont.lfHeight = cell;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        // Seven characters: the six letters and the terminating zero.
        std::copy_n(u"Tahoma", 7, logFont.lfFaceName);
        HFONT font = CreateFontIndirectW(&logFont);
        HWND button = CreateWindowExW(0, u"BUTTON", u"H", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 0, 0, 40, 30, m_hTop,
                                      nullptr, platform::moduleInstance(), nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        runMessages();
        CWindowPixels pixels;
        EXPECT_TRUE(readWindowPixels(button, pixels));
        int rows = 0;
        for (int y = 0; y < pixels.nHeight; ++y)
        {
            bool ink = false;
            // Starts to the right of the mark box, whose dark outline would otherwise count as
            // rows of text. A pixel is ink when its lowest byte, blue, is under 0x80.
            for (int x = 17; x < pixels.nWidth; ++x)
                ink = ink || (pixels.pixels[std::size_t(y * pixels.nWidth + x)] & 0xFFu) < 0x80u;
            rows += ink ? 1 : 0;
        }
        // The window goes first because it still refers to the font.
        DestroyWindow(button);
        DeleteObject(font);
        return rows;
    };
    const int small = capitalRows(12);
    EXPECT_GE(small, 7);
    EXPECT_LE(small, 8);
    // Allows for rounding of the glyphs: with 7 rows at the small size, 12 to 16 pass at the
    // double size.
    EXPECT_NEAR(capitalRows(24), 2 * small, 2);
}

TEST_F(StandInWindows, EditTypesReportsFocusLossAndPaintsOnItsParentsBrush)
{
    g_editBrush = CreateSolidBrush(RGB(250, 240, 0));
    HWND edit = child(u"EDIT", 2, 2, 30, 14, 7, ES_RIGHT | ES_AUTOHSCROLL);
    ASSERT_NE(edit, nullptr);
    SetWindowTextW(edit, u"1.");
    SetFocus(edit);
    // The keys are injected at the top window yet end up in the edit, which has the focus. "1."
    // becomes "1.5", then "1.5x", and the backspace removes the x again.
    for (char16_t c : std::u16string(u"5x\b"))
        platform::standin::injectKey(m_hTop, WM_CHAR, c);
    char16_t text[16];
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(GetWindowTextW(edit, text, 16), 3);
    EXPECT_EQ(std::u16string(text), u"1.5");
    runMessages();
    EXPECT_EQ(pixel(edit, 1, 1), 0xFAF000u);
    int ink = 0;
    // Row 7 is the middle of the 14-pixel-high edit, so it crosses the digits. At least one black
    // pixel has to be there.
    for (int x = 0; x < 30; ++x)
        ink += pixel(edit, x, 7) == 0;
    EXPECT_GT(ink, 0);
    // An edit reports changes of its text by WM_COMMAND too, so the list is emptied to leave the
    // loss of focus alone in it.
    g_messages.clear();
    SetFocus(nullptr);
    ASSERT_EQ(messagesTo(m_hTop).size(), 1u);
    // WM_COMMAND packs the notification code into the high word and the control's id, 7 here, into
    // the low word.
    EXPECT_EQ(HIWORD(g_messages[0].nWParam), EN_KILLFOCUS);
    EXPECT_EQ(LOWORD(g_messages[0].nWParam), 7);
    DestroyWindow(edit);
    DeleteObject(g_editBrush);
}

TEST_F(StandInWindows, TimersFireOnceDueAndTheTickIsMonotonic)
{
    const DWORD start = GetTickCount();
    ASSERT_NE(SetTimer(m_hTop, 5, 10, nullptr), 0u);
    EXPECT_EQ(runMessages(), 0);
    // Two periods of 10 ms pass, yet one WM_TIMER is expected: due times that were missed do not
    // pile up.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    runMessages();
    ASSERT_EQ(messagesTo(m_hTop), std::vector<UINT>{WM_TIMER});
    EXPECT_EQ(g_messages[0].nWParam, 5u);
    // The subtraction is unsigned, so it stays right even if the tick count wraps to 0 in between.
    EXPECT_GE(GetTickCount() - start, 25u);
    EXPECT_TRUE(KillTimer(m_hTop, 5));
    // The first call removed the timer, so there is nothing left to stop.
    EXPECT_FALSE(KillTimer(m_hTop, 5));
}

TEST_F(StandInWindows, CountsComeBackAfterEveryObjectIsReleased)
{
    // The fixture's own window is already counted, so the test compares differences rather than
    // absolute numbers.
    const platform::standin::CLiveCounts before = platform::standin::liveCounts();
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, platform::moduleInstance(), nullptr);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    HDC context = GetDC(m_hTop);
    const platform::standin::CLiveCounts during = platform::standin::liveCounts();
    // The tooltip adds to both the windows and the tooltips. The font is the one new GDI object,
    // as the device context has a count of its own.
    EXPECT_EQ(during.nWindows, before.nWindows + 1);
    EXPECT_EQ(during.nTooltips, before.nTooltips + 1);
    EXPECT_EQ(during.nGdiObjects, before.nGdiObjects + 1);
    EXPECT_EQ(during.nDeviceContexts, before.nDeviceContexts + 1);
    ReleaseDC(m_hTop, context);
    DeleteObject(font);
    DestroyWindow(tip);
    const platform::standin::CLiveCounts after = platform::standin::liveCounts();
    EXPECT_EQ(after.nWindows, before.nWindows);
    EXPECT_EQ(after.nTooltips, before.nTooltips);
    EXPECT_EQ(after.nGdiObjects, before.nGdiObjects);
    EXPECT_EQ(after.nDeviceContexts, before.nDeviceContexts);
}

}  // namespace

namespace
{

// A tracking tip shown with the text: its size and pixels once painted.
CWindowPixels shownTip(const WCHAR* text, LRESULT maxWidth, RECT& rect)
{
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, platform::moduleInstance(), nullptr);
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, maxWidth);
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // A tracking tool appears on TTM_TRACKACTIVATE instead of waiting for the pointer to hover, so
    // no mouse input is needed. The same structure is passed both times, as its fields identify
    // the tool.
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.lpszText = const_cast<WCHAR*>(text);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    // The tip has to be painted before its pixels are read.
    runMessages();
    GetWindowRect(tip, &rect);
    CWindowPixels pixels;
    readWindowPixels(tip, pixels);
    DestroyWindow(tip);
    return pixels;
}

// Number of rows holding at least one dark pixel, inside a border one pixel wide. The border must
// be skipped: its grey 0x767676 is below the 0x808080 limit and would make every row count. A
// picture under three rows high gives 0.
int inkRows(const CWindowPixels& pixels)
{
    int rows = 0;
    for (int y = 1; y + 1 < pixels.nHeight; ++y)
    {
        const auto row = pixels.pixels.begin() + static_cast<std::ptrdiff_t>(y) * pixels.nWidth;
        rows +=
            std::any_of(row + 1, row + pixels.nWidth - 1, [](std::uint32_t p) { return (p & 0xFFFFFF) < 0x808080; });
    }
    return rows;
}

}  // namespace

TEST(StandInTooltip, IsSizedToItsTextAndBreaksItsLinesAtTheMaximumWidth)
{
    const WCHAR* text = u"Centre frequency of band one, in hertz";
    RECT oneLine{};
    const CWindowPixels single = shownTip(text, -1, oneLine);
    ASSERT_GT(oneLine.right - oneLine.left, 60);
    ASSERT_GT(oneLine.bottom - oneLine.top, 8);
    EXPECT_GT(inkRows(single), 4) << "the text is drawn";
    EXPECT_EQ(single.pixels[0] & 0xFFFFFF, 0x767676u) << "in a frame";

    RECT broken{};
    const CWindowPixels lines = shownTip(text, 100, broken);
    // The limit of 100 applies to the text, and 10 more pixels are allowed for the margins and
    // frame around it.
    EXPECT_LE(broken.right - broken.left, 100 + 10);
    // Margins and frame appear once however many lines there are, so two lines are less than twice
    // as high. If one line gave a height of 20, at least 30 would be required.
    EXPECT_GE(broken.bottom - broken.top, 2 * (oneLine.bottom - oneLine.top) - 10) << "two lines or more";
    EXPECT_GT(inkRows(lines), inkRows(single));
}
