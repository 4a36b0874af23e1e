/*
 * Checks that message boxes go to a recorder while one exists, instead of being shown. Recorders
 * may nest and may end in either order; the one created last takes the boxes while it lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

namespace
{

using platform::MessageBoxRecord;
using platform::ScopedMessageBoxRecorder;

constexpr unsigned kErrorStyle = MB_ICONERROR | MB_TOPMOST;

TEST(MessageBoxRecorder, RecordsTextTitleAndStyleInOrder)
{
    ScopedMessageBoxRecorder recorder;
    EXPECT_EQ(platform::messageBox("Please check version: 1", "Mirrow", kErrorStyle), IDOK);
    platform::messageBox("Error 21", "QDKorrin", MB_OK);
    // Null text and title are recorded as empty strings, and the box still counts.
    platform::messageBox(nullptr, nullptr, kErrorStyle);
    const std::vector<MessageBoxRecord> expected = {
        {"Please check version: 1", "Mirrow", kErrorStyle}, {"Error 21", "QDKorrin", MB_OK}, {"", "", kErrorStyle}};
    EXPECT_EQ(recorder.boxes(), expected);
}

TEST(MessageBoxRecorder, RecordsBoxesOfOtherThreads)
{
    ScopedMessageBoxRecorder recorder;
    std::thread worker([] { platform::messageBox("from worker", "Assertion", kErrorStyle); });
    // The join makes sure the worker's box is recorded before it is read.
    worker.join();
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes()[0].text, "from worker");
}

TEST(MessageBoxRecorder, NestedRecorderTakesBoxesUntilItEnds)
{
    ScopedMessageBoxRecorder outer;
    {
        ScopedMessageBoxRecorder inner;
        platform::messageBox("inner", "t", MB_OK);
        EXPECT_EQ(inner.boxes().size(), 1u);
    }
    // The inner recorder has ended, so this box reaches the outer one, whose count of 1 also shows
    // that "inner" never did.
    platform::messageBox("outer", "t", MB_OK);
    ASSERT_EQ(outer.boxes().size(), 1u);
    EXPECT_EQ(outer.boxes()[0].text, "outer");
}

TEST(MessageBoxRecorder, OuterRecorderEndingFirstLeavesInnerRecording)
{
    auto outer = std::make_unique<ScopedMessageBoxRecorder>();
    ScopedMessageBoxRecorder inner;
    // Ends the older recorder while the newer is active, the reverse of scope order; the newer
    // must stay in place.
    outer.reset();
    platform::messageBox("still recorded", "t", MB_OK);
    EXPECT_EQ(inner.boxes().size(), 1u);
}

}  // namespace
