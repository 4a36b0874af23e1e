// A box that no recorder takes: the real modal box, which a helper thread finds by its title,
// reads and answers as a user would.

#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
constexpr auto kPatience = std::chrono::seconds(20);
constexpr int kBoxTextId = 0xFFFF;  // the static control that holds a message box's text
constexpr const char* kTitle = "Sorvane box test";

// Waits for the top-level box with kTitle, reads its text into text and presses button in it;
// gives up after kPatience, leaving text empty.
void answerBox(int button, std::string& text)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    HWND box = nullptr;
    while ((box = FindWindowA("#32770", kTitle)) == nullptr && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (box == nullptr)
        return;
    char shown[256] = {};
    GetDlgItemTextA(box, kBoxTextId, shown, int(sizeof shown));
    text = shown;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}
}  // namespace

TEST(MessageBoxShown, IsTheRealBoxAndAnswersTheButtonPressed)
{
    struct Case
    {
        unsigned style;
        int button;
    };
    for (const Case c : {Case{MB_ICONERROR | MB_TOPMOST, IDOK}, Case{MB_OKCANCEL, IDCANCEL}})
    {
        std::string text;
        std::thread user(answerBox, c.button, std::ref(text));
        const int answer = platform::messageBox("Resource Not Found", kTitle, c.style);
        user.join();
        EXPECT_EQ(text, "Resource Not Found");
        EXPECT_EQ(answer, c.button);
    }
}
