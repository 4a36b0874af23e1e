// The fixture module's editor opened and closed 200 times through the VST dispatcher in a host
// window leaves as many windows and GDI (and GDI+) objects as before: in the DLL under wine by
// the process's GUI resource counts, on Linux by the module's stand-in.
#include "tests/tools/GuiCounts.h"
#include "tools/vsthost/CEditorWindow.h"
#include "tools/vsthost/CPluginInstance.h"

#include <gtest/gtest.h>

namespace
{

constexpr int kRounds = 200;

TEST(EditorLeak, TwoHundredOpenAndCloseRoundsLeaveTheCountsWhereTheyWere)
{
    std::string error;
    CPluginLoader loader;
    CPluginInstance instance;
    ASSERT_TRUE(loader.load(FIXTURE_PLUGIN, error)) << error;
    ASSERT_TRUE(instance.create(loader, error)) << error;
    instance.openAndConfigure(48000.0f, 256);
    CEditorWindow window;
    ASSERT_TRUE(window.bind(loader, false, error)) << error;
    ASSERT_TRUE(window.create(200, 60, error)) << error;
    // One round first, so that what lives once per process (GDI+ start-up, cached fonts) is made.
    ASSERT_EQ(instance.dispatch(effEditOpen, 0, 0, window.parentHandle()), 1);
    window.runMessages();
    instance.dispatch(effEditClose);
    window.runMessages();
    CGuiCounts before;
    ASSERT_TRUE(guiCounts(loader, before));
    for (int round = 0; round < kRounds; ++round)
    {
        ASSERT_EQ(instance.dispatch(effEditOpen, 0, 0, window.parentHandle()), 1) << round;
        window.mouse(CEditorWindow::EMouse::kMove, 20, 20);
        window.mouse(CEditorWindow::EMouse::kDown, 165, 45);  // opens the text field's edit window
        window.mouse(CEditorWindow::EMouse::kUp, 165, 45);
        window.runMessages();
        instance.dispatch(effEditIdle);
        instance.dispatch(effEditClose);
        window.runMessages();
    }
    CGuiCounts after;
    ASSERT_TRUE(guiCounts(loader, after));
    EXPECT_EQ(after.nWindows, before.nWindows);
    EXPECT_EQ(after.nGdiObjects, before.nGdiObjects);
    EXPECT_EQ(after.nGdiplusObjects, before.nGdiplusObjects);
    window.destroy();
    instance.destroy();
}

}  // namespace
