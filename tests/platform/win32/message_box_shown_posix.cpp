// A box that no recorder takes: on Linux one stderr line.

#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <string>

TEST(MessageBoxShown, IsOneStderrLineOfTitleAndText)
{
    testing::internal::CaptureStderr();
    const int answer = platform::messageBox("Resource Not Found", "Assertion", MB_ICONERROR | MB_TOPMOST);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(output, "Assertion: Resource Not Found\n");
}
