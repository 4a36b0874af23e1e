/*
 * Drives a CTextEdit inside a real CFrame window and checks when its native edit window opens, how
 * it closes and which text survives. The fixture builds parent window, frame and field; a test
 * clicks to open the edit, changes its text through Win32 calls, then ends it by focus loss,
 * Escape, a click elsewhere or looseFocus. The edit handle exists only between opening and
 * closing, so tests fetch it after click(). Messages are sent, not posted, so results can be
 * checked at once.
 */
#include "ToolkitProbes.h"

#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CTextEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Upper-cases what was typed, as an edit converter may rewrite it.
void upperCase(char* input, char* output)
{
    // Bytes outside a to z pass unchanged, including those of UTF-8 sequences. The output needs
    // room for the whole input plus its terminator.
    size_t i = 0;
    for (; input[i] != '\0'; ++i)
        output[i] = (input[i] >= 'a' && input[i] <= 'z') ? static_cast<char>(input[i] - 'a' + 'A') : input[i];
    output[i] = '\0';
}

std::u16string windowText(HWND window)
{
    WCHAR text[64] = {};
    const int length = GetWindowTextW(window, text, 64);
    return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
}

void type(HWND edit, const char* ascii)
{
    // Each byte becomes one WM_CHAR, so a multi-byte UTF-8 character would arrive as separate
    // wrong characters; pass ASCII.
    for (const char* c = ascii; *c != '\0'; ++c)
        SendMessageW(edit, WM_CHAR, static_cast<WPARAM>(*c), 0);
}

class CTextEditTest : public testing::Test
{
protected:
    CTextEditTest() : m_parent(200, 100)
    {
        m_pFrame = new CFrame(CRect(0, 0, 200, 100), m_parent.handle(), nullptr);
        m_pEdit = new CTextEdit(CRect(10, 10, 110, 30), &m_listener, 4, "Gain \xC3\xA9");
        m_pFrame->addView(m_pEdit);
    }
    // Runs before the members are destroyed, so the listener and the parent window are still there
    // while the frame lets go.
    ~CTextEditTest() override { m_pFrame->forget(); }

    void click()
    {
        // The point (20, 20) lies inside the field, which spans 10 to 110 across and 10 to 30
        // down.
        SendMessageW(m_pFrame->getSystemWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
        SendMessageW(m_pFrame->getSystemWindow(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    }

    CTestParentWindow m_parent;
    CRecordingListener m_listener;
    CFrame* m_pFrame;
    CTextEdit* m_pEdit;
};
}  // namespace

TEST_F(CTextEditTest, ClickOpensANativeEditWithTheTextInUtf16)
{
    click();
    const HWND edit = m_pEdit->getEditWindow();
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(m_pFrame->getSystemWindow(), GetParent(edit));
    EXPECT_EQ(u"Gain \u00e9", windowText(edit));
    EXPECT_EQ(edit, GetFocus());
    const HDC dc = GetDC(edit);
    EXPECT_NE(0, SendMessageW(m_pFrame->getSystemWindow(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(edit)))
        << "the frame answers the edit's colours with the field's brush";
    ReleaseDC(edit, dc);
}

TEST_F(CTextEditTest, LosingTheFocusTakesTheTypedTextThroughTheConverterAndTellsTheListener)
{
    m_pEdit->setTextEditConvert(&upperCase);
    click();
    const HWND edit = m_pEdit->getEditWindow();
    ASSERT_NE(nullptr, edit);
    SetWindowTextW(edit, WIDE_TEXT(""));
    type(edit, "low");
    // Moving the focus sends WM_KILLFOCUS to the edit before SetFocus returns, so the checks below
    // need no message loop.
    SetFocus(m_pFrame->getSystemWindow());
    EXPECT_EQ(nullptr, m_pEdit->getEditWindow()) << "the edit window is gone";
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_STREQ("LOW", m_pEdit->text());
    EXPECT_EQ((std::vector<std::string>{"begin", "changed 0.000000", "end"}), m_listener.m_calls);

    // The same text again: no change to report.
    click();
    m_listener.m_calls.clear();
    m_pEdit->looseFocus();
    EXPECT_TRUE(m_listener.m_calls.empty());
}

TEST_F(CTextEditTest, EscapeFromTheHostKeepsTheOldText)
{
    click();
    type(m_pEdit->getEditWindow(), "xyz");
    VstKeyCode escape{0, kVstKeyEscape, 0};
    EXPECT_EQ(1, m_pFrame->onKeyDown(escape));
    EXPECT_EQ(nullptr, m_pEdit->getEditWindow());
    EXPECT_STREQ("Gain \xC3\xA9", m_pEdit->text());
    // The list was not cleared after the click, so this also shows that opening the edit reports
    // nothing.
    EXPECT_TRUE(m_listener.m_calls.empty());
}

TEST_F(CTextEditTest, LongTextIsCutAtACharacterBoundary)
{
    std::string longText(254, 'a');
    longText += "\xC3\xA9\xC3\xA9";  // two 2-byte characters: only the first fits in 255 bytes
    m_pEdit->setText(longText.c_str());
    // The 254 letters and the lead byte 0xC3 make 255. After the trip through the edit window that
    // lone byte is gone and 254 remain.
    EXPECT_EQ(255u, std::strlen(m_pEdit->text())) << "setText keeps 255 bytes";
    click();
    m_pEdit->looseFocus();
    EXPECT_EQ(std::string(254, 'a'), m_pEdit->text()) << "the edit's text is cut before a split character";
}

TEST_F(CTextEditTest, AClickBesideTheFieldEndsTheEdit)
{
    click();
    const HWND edit = m_pEdit->getEditWindow();
    ASSERT_NE(nullptr, edit);
    SetWindowTextW(edit, WIDE_TEXT("7"));
    // The point (150, 80) is inside the frame but right of and below the field. Unlike Escape,
    // this way of closing keeps the new text.
    SendMessageW(m_pFrame->getSystemWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 80));
    EXPECT_EQ(nullptr, m_pEdit->getEditWindow());
    EXPECT_STREQ("7", m_pEdit->text());
}
