// The editor's window opened and closed on the GUI thread while the host's audio thread plays
// blocks (each answering the editor's request with the spectra) and automates every stored
// parameter: nothing may be freed under the audio thread, nothing raced (the editor is complete
// before the audio thread reaches its controls), nothing hung. Run under ThreadSanitizer and ASan.

#include "EditorHost.h"

#include "effect/CTessavueControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
constexpr int kOpenCloseRounds = 40;
constexpr int kIdlePerRound = 4;
constexpr long kLeastBlocks = 200;
}  // namespace

TEST(QDKorrinEditorThreads, OpenAndCloseWhileTheAudioThreadSendsSpectraAndAutomates)
{
    editor_host::CEditorHost host(44100.0f);
    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
        float value = 0.0f;
        while (!done.load())
        {
            host.processBlock([](long) { return 1000.0; });
            value = value >= 1.0f ? 0.0f : value + 0.125f;
            for (int index = 0; index < kNumStoredOpcodes; ++index)
                host.plugIn().setParameter(index, value);
            blocks.fetch_add(1);
        }
    });

    int opened = 0;
    for (int round = 0; round < kOpenCloseRounds || blocks.load() < kLeastBlocks; ++round)
    {
        opened += host.open() ? 1 : 0;
        for (int i = 0; i < kIdlePerRound; ++i)
        {
            host.editor().idle();
            std::this_thread::yield();
        }
        host.editor().close();
    }
    done.store(true);
    audio.join();
    EXPECT_GE(opened, kOpenCloseRounds);
    EXPECT_FALSE(host.editor().areControlsBuilt());

    // The last window still shows what the audio thread sent.
    ASSERT_TRUE(host.open());
    host.play(20, [](long) { return 1000.0; });
    const CSpectrogramPicture& picture = host.editor().getSpectrogram()->getPicture();
    const int toneRow = picture.getHeight() - 1 - int(std::lround(0.05 * (picture.getHeight() - 1)));
    EXPECT_GT(picture.levelAt(picture.getWidth() - 1, toneRow), -100.0f);
}
