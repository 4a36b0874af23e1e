/*
 * Drives windows through the Win32 calls and checks what the system keeps or sends for them. One
 * fixture owns a top-level button and hangs child controls on it, to test check states, titles,
 * visibility, focus, fonts and tooltips. The other registers a window class whose procedure
 * appends to a shared list, so that tests can compare the order and parameters of messages. Its
 * tear-down expects the class to unregister, so each of those tests must destroy its frame first.
 * A last test asks the common-controls library for its version.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"
#include "tests/platform/win32/CaseName.h"

namespace
{

// A hidden top-level window holding the child windows of one test.
class CWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // WS_VISIBLE matters here: IsWindowVisible() is true for a child only while its parents
        // are visible too.
        m_hTop = CreateWindowExA(0, "BUTTON", "top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                 platform::moduleInstance(), nullptr);
        ASSERT_NE(m_hTop, nullptr);
    }
    // Destroying the top window takes its remaining children with it, so tests need not destroy
    // their buttons.
    void TearDown() override { DestroyWindow(m_hTop); }

    // The identifier travels in the menu argument, widened through INT_PTR so that the cast to a
    // handle has the right size.
    HWND button(DWORD kind, int id, const char* title = "b")
    {
        return CreateWindowExA(0, "BUTTON", title, WS_CHILD | WS_VISIBLE | kind, 0, 0, 40, 20, m_hTop,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), platform::moduleInstance(), nullptr);
    }

    HWND m_hTop = nullptr;
};

struct CheckCase
{
    const char* what;
    DWORD kind;
    WPARAM set;
    // Expected from BM_GETCHECK as well as from the check bits of BM_GETSTATE.
    LRESULT check;
};

class ButtonCheck : public CWindowFixture, public testing::WithParamInterface<CheckCase>
{
};

TEST_P(ButtonCheck, ShowsTheCheckItsKindAllows)
{
    const CheckCase& c = GetParam();
    HWND window = button(c.kind, 7);
    ASSERT_NE(window, nullptr);
    SendMessageA(window, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageA(window, BM_GETCHECK, 0, 0), c.check) << c.what;
    // The two low bits hold the check; the pushed and focus bits lie above them and are masked
    // off.
    EXPECT_EQ(SendMessageA(window, BM_GETSTATE, 0, 0) & 0x3, c.check) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonCheck,
    testing::Values(
        CheckCase{"check box checked", BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
        CheckCase{"check box unchecked", BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED},
        CheckCase{"two-state box takes no third state", BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        CheckCase{"radio button", BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        CheckCase{"push button keeps no check", BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED}),
    CaseName());
// clang-format on

TEST_F(CWindowFixture, PushedStateIsSeparateFromTheCheck)
{
    HWND window = button(BS_PUSHBUTTON, 3);
    ASSERT_NE(window, nullptr);
    SendMessageA(window, BM_SETSTATE, TRUE, 0);
    // Masking with both flags and expecting one shows that pushing the button did not check it.
    EXPECT_EQ(SendMessageA(window, BM_GETSTATE, 0, 0) & (BST_PUSHED | BST_CHECKED), BST_PUSHED);
    SendMessageA(window, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessageA(window, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(CWindowFixture, ChildKeepsIdTitleAndParent)
{
    HWND window = button(BS_CHECKBOX, 1234, "Band 2");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetDlgCtrlID(window), 1234);
    EXPECT_EQ(GetParent(window), m_hTop);
    char title[16] = {};
    // The returned length leaves out the terminator: "Band 2" has 6 characters, although 7 are
    // written.
    EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 6);
    EXPECT_STREQ(title, "Band 2");
}

TEST_F(CWindowFixture, ShowEnableAndFocus)
{
    HWND window = button(BS_PUSHBUTTON, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    // ShowWindow returns whether the window was visible before, not whether the call worked.
    // Showing the hidden window therefore returns false below.
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));  // was visible
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window));

    // EnableWindow returns whether the window was disabled before, so the first call gives false
    // and the second true.
    EXPECT_FALSE(EnableWindow(window, FALSE));  // was enabled
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));
    EXPECT_TRUE(IsWindowEnabled(window));

    SetFocus(nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // A null rectangle marks the whole client area, which gives UpdateWindow something to paint at
    // once.
    EXPECT_TRUE(InvalidateRect(window, nullptr, TRUE));
    EXPECT_TRUE(UpdateWindow(window));
}

TEST_F(CWindowFixture, HiddenParentHidesItsChildren)
{
    HWND window = button(BS_PUSHBUTTON, 1);
    ASSERT_NE(window, nullptr);
    ShowWindow(m_hTop, SW_HIDE);
    // The child was never hidden itself; its own visible style is still set and the hidden parent
    // alone makes this false.
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(CWindowFixture, DestroyingTheParentDestroysItsChildren)
{
    HWND window = button(BS_PUSHBUTTON, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(DestroyWindow(m_hTop));
    EXPECT_FALSE(IsWindow(m_hTop));
    EXPECT_FALSE(IsWindow(window));
    // Keeps TearDown from passing on a dead handle, whose value the system may since have given to
    // another window.
    m_hTop = nullptr;
}

TEST_F(CWindowFixture, FontGoesToTheWindow)
{
    HWND window = button(BS_RADIOBUTTON, 2);
    LOGFONTW logFont{};
    logFont.lfHeight = 13;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    const WCHAR face[] = WIDE_TEXT("Tahoma");
    // The range includes the terminating null, so the 7 characters copied end the face name
    // properly.
    std::copy(std::begin(face), std::end(face), logFont.lfFaceName);
    HFONT font = CreateFontIndirectW(&logFont);
    ASSERT_NE(font, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), font);
    // WM_SETFONT does not hand over ownership. The window that uses the font goes first, then the
    // test deletes the font it created.
    DestroyWindow(window);
    EXPECT_TRUE(DeleteObject(font));
}

TEST_F(CWindowFixture, ChildWithoutParentAndUnknownClassAreRefused)
{
    // WS_CHILD needs a parent, so a null parent makes the creation fail rather than give a
    // top-level window.
    EXPECT_EQ(
        CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, platform::moduleInstance(), nullptr),
        nullptr);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, platform::moduleInstance(),
                              nullptr),
              nullptr);
}

// The tool record sizes a common-controls version implies: 64 bytes below version 6, 72 from 6.
TEST_F(CWindowFixture, TooltipRegistersToolsOfEitherRecordSize)
{
    // Makes sure the common-controls library is loaded and the tooltip class is registered before
    // a tip is created.
    InitCommonControls();
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, WIDE_TEXT(""), WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, platform::moduleInstance(), nullptr);
    ASSERT_NE(tip, nullptr);
    HWND window = button(BS_PUSHBUTTON, 5);
    WCHAR text[] = WIDE_TEXT("Pick band");
    for (UINT size : {TTTOOLINFOW_V2_SIZE, TTTOOLINFOW_V3_SIZE})
    {
        TOOLINFOW tool{};
        tool.cbSize = size;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = window;
        // A tool is identified by its window together with this value. Both tools share one
        // window, so different values are needed for the count of 2 below.
        tool.uId = size;
        tool.rect = {0, 0, 100, 100};
        tool.hinst = platform::moduleInstance();
        tool.lpszText = text;
        EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) << size;
    }
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    DestroyWindow(tip);
}

// A registered class whose procedure records the messages of interest, in order.
struct CRecorded
{
    HWND hWindow;
    UINT nMessage;
    WPARAM nWParam;
    LPARAM nLParam;
};
// Holds messages of frames and children alike in order of arrival; SetUp empties it.
std::vector<CRecorded> g_recorded;
// Overwritten by each creation, also with null, so a test must read it before it creates another
// window.
void* g_pCreateParam = nullptr;

// Creation and destruction messages are noted and still go to DefWindowProcA, because WM_NCCREATE
// must return true or the window is not created. WM_COMMAND and WM_USER are answered here.
LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
    case WM_CREATE:
        // The structure lives only as long as the message, so just the caller's pointer is taken
        // out of it.
        g_pCreateParam = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
        g_recorded.push_back({window, message, 0, 0});
        break;
    case WM_DESTROY:
    case WM_NCDESTROY:
        g_recorded.push_back({window, message, 0, 0});
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            g_recorded.push_back({window, message, wParam, lParam});
        return 0;
    case WM_USER:
        // Shows that the parameter arrives and the result gets back through SendMessageA: 41 comes
        // back as 42.
        return static_cast<LRESULT>(wParam) + 1;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class RegisteredClass : public testing::Test
{
protected:
    static constexpr const char* kClassName = "StandInFrame";

    void SetUp() override
    {
        g_recorded.clear();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &recordingProc;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.lpszClassName = kClassName;
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    void TearDown() override { EXPECT_TRUE(UnregisterClassA(kClassName, platform::moduleInstance())); }

    HWND create(DWORD style, HWND parent, void* param = nullptr)
    {
        return CreateWindowExA(0, kClassName, "", style, 0, 0, 100, 100, parent,
                               parent != nullptr ? reinterpret_cast<HMENU>(INT_PTR(9)) : nullptr,
                               platform::moduleInstance(), param);
    }
    // Leaves out the parameters, so that a whole life cycle can be compared with a plain list of
    // pairs.
    static std::vector<std::pair<HWND, UINT>> recorded()
    {
        std::vector<std::pair<HWND, UINT>> result;
        for (const CRecorded& r : g_recorded)
            result.emplace_back(r.hWindow, r.nMessage);
        return result;
    }
};

TEST_F(RegisteredClass, LifeCycleMessagesInOrder)
{
    int param = 0;
    HWND frame = create(WS_POPUP, nullptr, &param);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(g_pCreateParam, &param);
    HWND child = create(WS_CHILD, frame);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(SendMessageA(frame, WM_USER, 41, 0), 42);
    EXPECT_TRUE(DestroyWindow(frame));
    // On destruction WM_DESTROY reaches the parent before the child, while WM_NCDESTROY reaches
    // the child first. A parent can thus still use its children during WM_DESTROY.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {frame, WM_NCCREATE}, {frame, WM_CREATE},  {child, WM_NCCREATE},  {child, WM_CREATE},
        {frame, WM_DESTROY},  {child, WM_DESTROY}, {child, WM_NCDESTROY}, {frame, WM_NCDESTROY}};
    EXPECT_EQ(recorded(), expected);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(RegisteredClass, UserDataAndClassRules)
{
    HWND frame = create(WS_POPUP, nullptr);
    ASSERT_NE(frame, nullptr);
    int owner = 0;
    // The return value is the previous user data, which is zero for a new window.
    EXPECT_EQ(SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&owner)), 0);
    EXPECT_EQ(GetWindowLongPtrA(frame, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&owner));

    WNDCLASSA again{};
    again.lpfnWndProc = &recordingProc;
    again.hInstance = platform::moduleInstance();
    again.lpszClassName = "standinframe";  // names ignore case
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_FALSE(UnregisterClassA(kClassName, platform::moduleInstance()));  // a window is alive
    // Needed before tear-down, which expects the unregistering refused above to succeed.
    DestroyWindow(frame);
}

// A click of a native button reaches its parent as WM_COMMAND (identifier, BN_CLICKED).
TEST_F(RegisteredClass, ButtonClickNotifiesTheParent)
{
    HWND frame = create(WS_POPUP, nullptr);
    ASSERT_NE(frame, nullptr);
    struct
    {
        DWORD kind;
        // A plain check box leaves it to its parent to change the check, so a click only notifies;
        // the automatic kind toggles itself first.
        LRESULT checkAfterClick;
    } const kinds[] = {{BS_PUSHBUTTON, BST_UNCHECKED}, {BS_CHECKBOX, BST_UNCHECKED}, {BS_AUTOCHECKBOX, BST_CHECKED}};
    int id = 100;
    for (const auto& k : kinds)
    {
        // Also drops the frame's own creation messages in the first round, so that one entry can
        // only be the click.
        g_recorded.clear();
        HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | k.kind, 0, 0, 10, 10, frame,
                                      reinterpret_cast<HMENU>(INT_PTR(id)), platform::moduleInstance(), nullptr);
        ASSERT_NE(button, nullptr);
        SendMessageA(button, BM_CLICK, 0, 0);
        ASSERT_EQ(g_recorded.size(), 1u) << k.kind;
        EXPECT_EQ(g_recorded[0].hWindow, frame);
        EXPECT_EQ(LOWORD(g_recorded[0].nWParam), id);
        EXPECT_EQ(g_recorded[0].nLParam, reinterpret_cast<LPARAM>(button));
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), k.checkAfterClick) << k.kind;
        // A new identifier per button shows that the notification names the button just clicked:
        // 100, 101, then 102.
        ++id;
    }
    DestroyWindow(frame);
}

TEST(CommonControls, ReportTheirVersion)
{
    InitCommonControls();
    HMODULE module = GetModuleHandleA("comctl32.dll");
    ASSERT_NE(module, nullptr);
    auto getVersion =
        reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetVersion")));
    ASSERT_NE(getVersion, nullptr);
    DLLVERSIONINFO info{};
    // The callee reads the size to learn which form of the structure it was given, so it must be
    // set before the call.
    info.cbSize = sizeof info;
    EXPECT_EQ(getVersion(&info), S_OK);
    EXPECT_GE(info.dwMajorVersion, 5u);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
}

}  // namespace
