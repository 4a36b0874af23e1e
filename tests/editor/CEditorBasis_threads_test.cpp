// The editor's window opened and closed on the GUI thread while another thread sets
// parameters and sends the plug-in's message, as a host's automation does: close must never
// free a control that the other thread is writing into. Run under ThreadSanitizer and ASan.

#include "EditorTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int kOpenCloseRounds = 60;
constexpr int kControlsResource = 2007;
}  // namespace

TEST(EditorThreads, OpenAndCloseWhileAnotherThreadSetsParameters)
{
    CRecordingEffect effect;
    COpcodesBasis table{3};
    const GuiResourceRecord record{kControlsResource, kControlsResource, kControlsResource, "ui.bin"};
    auto* editor = new CTestEditor(&effect, &table, &record);  // owned by the effect
    editor->m_nVstParameters = 2;
    editor->loadResources();
    HWND parent = makeParentWindow();
    ASSERT_NE(nullptr, parent);

    std::atomic<bool> done{false};
    std::atomic<long> calls{0};
    std::thread automation([&] {
        float value = 0.0f;
        float spectrum[4] = {};
        while (!done.load())
        {
            value = value > 1.0f ? 0.0f : value + 0.01f;
            for (int index = 0; index < 3; ++index)
                editor->setParameter(index, value);
            editor->onPluginMessage(2, spectrum, int(sizeof spectrum));
            calls.fetch_add(1);
        }
    });

    int opened = 0;
    for (int round = 0; round < kOpenCloseRounds; ++round)
    {
        opened += editor->open(parent) ? 1 : 0;
        editor->idle();
        editor->close();
    }
    // Keep going until the other thread has run against open windows too.
    while (calls.load() < 100)
    {
        editor->open(parent);
        editor->idle();
        editor->close();
    }
    done.store(true);
    automation.join();
    EXPECT_EQ(kOpenCloseRounds, opened);
    EXPECT_FALSE(editor->areControlsBuilt());
    DestroyWindow(parent);
}
