// Native buttons in an open editor window: clicks through the frame's WM_COMMAND, values sent
// to the host, the font and tooltip each button owns, and states stored off the GUI thread.

#include "EditorTesting.h"

#include "editor/CVstWButton.h"
#include "platform/vstgui/CFrame.h"
#include "platform/win32/message_box.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr int kSwitchTag = 1;  // "Switch" in the controls description, bound to "mode" (0..2)

struct ButtonFixture : OpenEditorFixture
{
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openEditor(3));
        effect.sent.clear();
    }

    CVstWButton* button() const
    {
        CView* view = editor->findControl("Switch");
        return view != nullptr && view->isTypeOf("CVstWButton") ? static_cast<CVstWButton*>(view) : nullptr;
    }

    LRESULT command(int id, WORD notification)
    {
        return SendMessageW(editor->getFrame()->getSystemWindow(), WM_COMMAND,
                            MAKEWPARAM(static_cast<WORD>(id), notification),
                            reinterpret_cast<LPARAM>(button()->getWindow()));
    }

    bool checked() const { return SendMessageW(button()->getWindow(), BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED); }
};
}  // namespace

TEST_F(ButtonFixture, CheckBoxClickedThroughTheFrameTogglesAndSendsOncePerClick)
{
    ASSERT_NE(nullptr, button());
    ASSERT_NE(nullptr, button()->getWindow());
    EXPECT_FALSE(checked());

    command(kSwitchTag, BN_CLICKED);
    EXPECT_TRUE(checked());
    command(kSwitchTag, BN_CLICKED);
    EXPECT_FALSE(checked());
    // Each click is one edit gesture around its value, through the frame to the host.
    const std::vector<SentValue> expected = {{SentValue::kBegin, 2, 0.0f},     {SentValue::kAutomated, 2, 1.0f},
                                             {SentValue::kEnd, 2, 0.0f},       {SentValue::kBegin, 2, 0.0f},
                                             {SentValue::kAutomated, 2, 0.0f}, {SentValue::kEnd, 2, 0.0f}};
    EXPECT_EQ(expected, effect.sent);

    command(kSwitchTag + 7, BN_CLICKED);  // another child's identifier
    command(kSwitchTag, 1);               // not a click
    EXPECT_EQ(expected.size(), effect.sent.size());
    EXPECT_FALSE(checked());
}

TEST_F(ButtonFixture, ClickOnTheNativeButtonReachesTheHost)
{
    ASSERT_NE(nullptr, button());
    SendMessageW(button()->getWindow(), BM_CLICK, 0, 0);  // the button itself tells the frame
    EXPECT_TRUE(checked());
    const std::vector<SentValue> expected = {
        {SentValue::kBegin, 2, 0.0f}, {SentValue::kAutomated, 2, 1.0f}, {SentValue::kEnd, 2, 0.0f}};
    EXPECT_EQ(expected, effect.sent);
}

TEST_F(ButtonFixture, ButtonOwnsTheFontAndTooltipItAskedFor)
{
    CVstWButton* switchButton = button();
    ASSERT_NE(nullptr, switchButton);
    ASSERT_NE(nullptr, switchButton->getFontHandle());
    EXPECT_EQ(reinterpret_cast<LRESULT>(switchButton->getFontHandle()),
              SendMessageW(switchButton->getWindow(), WM_GETFONT, 0, 0));
    const LOGFONTW& font = switchButton->getLogFont();
    EXPECT_EQ(12, font.lfHeight);
    EXPECT_EQ(0, font.lfWidth);
    EXPECT_EQ(FW_NORMAL, font.lfWeight);
    const WCHAR tahoma[] = WIDE_TEXT("Tahoma");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tahoma[i], font.lfFaceName[i]);
    ASSERT_NE(nullptr, switchButton->getTooltipWindow());
    EXPECT_EQ(1, SendMessageW(switchButton->getTooltipWindow(), TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_GT(SendMessageW(switchButton->getTooltipWindow(), TTM_GETMAXTIPWIDTH, 0, 0), 0) << "line breaks shown";
    char title[8] = {};
    GetWindowTextA(switchButton->getWindow(), title, 8);
    EXPECT_STREQ("On", title);

    // Every open makes new windows; the closed one leaves none behind.
    HWND window = switchButton->getWindow();
    HWND tooltip = switchButton->getTooltipWindow();
    editor->close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(tooltip));
    ASSERT_TRUE(editor->open(parent));
}

TEST_F(ButtonFixture, StatesSetOffTheGuiThreadWaitForIdle)
{
    CVstWButton* switchButton = button();
    ASSERT_NE(nullptr, switchButton);
    std::thread automation([&] {
        editor->setParameter(2, 1.0f);  // mode 2 of 0..2: the check box holds 1
        switchButton->setEnabled(false);
    });
    automation.join();
    EXPECT_EQ(1.0f, switchButton->getValue());
    EXPECT_FALSE(checked());
    EXPECT_TRUE(IsWindowEnabled(switchButton->getWindow()));
    editor->idle();
    EXPECT_TRUE(checked());
    EXPECT_FALSE(IsWindowEnabled(switchButton->getWindow()));

    switchButton->setValue(0.7f);  // truncated: no check mark while the value is 0.7
    editor->idle();
    EXPECT_FALSE(checked());
    command(kSwitchTag, BN_CLICKED);
    EXPECT_EQ(0.0f, switchButton->getValue());
}

TEST(ToolRecord, SizeFollowsTheCommonControlsVersion)
{
    EXPECT_EQ(72u, toolRecordSize(true, 6));
    EXPECT_EQ(72u, toolRecordSize(true, 7));
    EXPECT_EQ(64u, toolRecordSize(true, 5));
    EXPECT_EQ(0u, toolRecordSize(false, 6));
}
