// The host's editor command on real modules: the fixture's editor shown, clicked and read back
// on the Win32 stand-in; third-party editors needing X11 and effects without an editor declined
// cleanly; and our modules' answer to a Linux host's X11 parent window without a display.
#include "tests/tools/HostRunner.h"
#include "tools/vsthost/CPluginInstance.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace
{

// A decoded picture as packed RGB, three bytes per pixel and no padding between rows.
struct CPicture
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint8_t> rgb;

    // Gives the pixel as 0xRRGGBB. There is no range check, so x and y must lie inside the
    // picture. In a picture 200 wide, pixel (40, 20) starts at byte (20 * 200 + 40) * 3 = 12120.
    std::uint32_t at(int x, int y) const
    {
        const std::uint8_t* p = &rgb[(std::size_t(y) * nWidth + x) * 3];
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
};

bool readPng(const std::string& path, CPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Has to be set between the two read calls: the first fills in the file's own format, and
    // replacing it asks libpng to convert. The buffer size below depends on it too.
    image.format = PNG_FORMAT_RGB;
    picture.nWidth = static_cast<int>(image.width);
    picture.nHeight = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// Tests whether the file can be opened for reading, so an unreadable file counts as absent.
bool exists(const char* path)
{
    return std::ifstream(path).good();
}

TEST(EditorCommand, ShowsTheFixtureEditorTakesClicksAndReportsWhatTheyChanged)
{
    const std::string shot = testing::TempDir() + "fixture_editor.png";
    std::remove(shot.c_str());
    const HostRun run = runHost(std::string("editor ") + FIXTURE_PLUGIN +
                                " --demo sine:440 --seconds 0.6 --param 0=0.1 --move 20,20"
                                " --click 70,20 --click 150,20 --out " +
                                shot);
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    for (const char* line :
         {"editor: 200 x 60\n", " ms of CPU per second of audio\n", "automation: 2\n", "    0  0.5\n", "    1  1\n",
          "parameters: 2\n", "    1  Invert                              On "})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
    CPicture picture;
    ASSERT_TRUE(readPng(shot, picture));
    EXPECT_EQ(picture.nWidth, 200);
    EXPECT_EQ(picture.nHeight, 60);
    // The gain bar filled to the click (x 70 is half its width), the invert switch lit.
    EXPECT_EQ(picture.at(40, 20), 0xE6A028u);
    EXPECT_EQ(picture.at(100, 20), 0x14161Au);
    EXPECT_EQ(picture.at(150, 20), 0xE6A028u);
    EXPECT_EQ(picture.at(190, 55), 0x282C34u);
}

struct DeclineCase
{
    const char* what;
    const char* pPlugin;
    const char* pMessage;
};

class EditorDeclines : public testing::TestWithParam<DeclineCase>
{
};

TEST_P(EditorDeclines, WithAMessageAndNoPicture)
{
    const DeclineCase& c = GetParam();
    // The modules from other projects may be absent on a machine; that skips the case instead of
    // failing it.
    if (!exists(c.pPlugin))
        GTEST_SKIP() << c.pPlugin << " is not installed";
    const std::string shot = testing::TempDir() + "declined.png";
    std::remove(shot.c_str());
    const HostRun run = runHost(std::string("editor ") + c.pPlugin + " --seconds 0.2 --out " + shot);
    // Exactly 1 is expected, so a run that ends with some other code does not count as a refusal.
    EXPECT_EQ(run.nExitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.pMessage), std::string::npos) << run.output;
    EXPECT_FALSE(exists(shot.c_str()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modules, EditorDeclines, testing::Values(
    DeclineCase{"Lsp", LSP_PLUGIN, "needs a native X11 window"},
    DeclineCase{"Dpf", DPF_PLUGIN, "needs a native X11 window"},
    DeclineCase{"NoEditor", FAULTY_PLUGIN, "has no editor"}),
    [](const testing::TestParamInfo<DeclineCase>& info) { return std::string(info.param.what); });
// clang-format on

// bench --editor: the blocks are timed while the editor is open on a GUI thread of the host; an
// editor the host cannot show ends the bench before any block.
TEST(EditorCommand, BenchTimesTheBlocksWithTheEditorOpen)
{
    const HostRun run =
        runHost(std::string("bench ") + PRODUCT_PLUGIN + " --editor --channels 1 --seconds 0.2 --runs 2");
    ASSERT_EQ(run.nExitCode, 0) << run.output;
    EXPECT_NE(
        run.output.find("1 channels at 44100 Hz (0.20 s of audio), 2 runs, interleaved; the first effect's editor "
                        "open, CPU time of the processing thread"),
        std::string::npos)
        << run.output;
    if (!exists(LSP_PLUGIN))
        return;
    const HostRun declined = runHost(std::string("bench ") + LSP_PLUGIN + " --editor --seconds 0.2");
    EXPECT_EQ(declined.nExitCode, 2) << declined.output;
    EXPECT_NE(declined.output.find("needs a native X11 window"), std::string::npos) << declined.output;
    EXPECT_EQ(declined.output.find("blocks of"), std::string::npos) << declined.output;
}

// A Linux host gives an X11 window id, but there is no X display to reach: our modules answer no,
// make no window and keep working (tools_vsthost_editor_x11_test opens them on a display).
TEST(EditorOnLinuxHost, AnX11ParentWithoutADisplayIsDeclinedWithoutHarm)
{
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    for (const char* plugin : {FIXTURE_PLUGIN, PRODUCT_PLUGIN})
    {
        if (!exists(plugin))
            continue;
        std::string error;
        CPluginLoader loader;
        CPluginInstance instance;
        ASSERT_TRUE(loader.load(plugin, error)) << error;
        ASSERT_TRUE(instance.create(loader, error)) << error;
        instance.openAndConfigure(48000.0f, 256);
        void* x11Window = reinterpret_cast<void*>(std::uintptr_t(0x3a00007));
        EXPECT_EQ(instance.dispatch(effEditOpen, 0, 0, x11Window), 0) << plugin;
        instance.dispatch(effEditIdle);
        instance.dispatch(effEditClose);
        instance.setParameter(0, 0.75f);
        EXPECT_FLOAT_EQ(instance.getParameter(0), 0.75f) << plugin;
        instance.destroy();
    }
    if (display != nullptr)
        setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
