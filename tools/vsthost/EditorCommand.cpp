// vsthost editor: opens the plug-in's editor in a parent window of the host, plays a signal
// through the plug-in on an audio thread in real-time blocks while the GUI thread idles the
// editor at about 30 Hz and sends the pointer events, then writes the editor's pixels as PNG
// and prints its size, the GUI thread's CPU time per second of audio, the automation the
// plug-in sent and the parameters' final texts.
#include "tools/vsthost/CAudioBuffers.h"
#include "tools/vsthost/CDemoSignal.h"
#include "tools/vsthost/CEditorSession.h"
#include "tools/vsthost/CPluginInstance.h"
#include "tools/vsthost/CPngWriter.h"
#include "tools/vsthost/Commands.h"
#include "tools/vsthost/CpuClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace
{
constexpr double kDefaultSeconds = 2.0;
constexpr int kBlockFrames = 256;

using Clock = std::chrono::steady_clock;

bool loadSignal(const HostOptions& options, double seconds, AudioData& input, std::string& error)
{
    if (!options.inPath.empty())
        return CAudioFile::read(options.inPath, input, error);
    const long long frames = std::llround(seconds * options.nSampleRate);
    if (options.demo.empty())
    {
        // No signal asked for: silence.
        input.nSampleRate = options.nSampleRate;
        input.channels.assign(2, std::vector<float>(static_cast<std::size_t>(frames), 0.0f));
        return true;
    }
    CDemoSignal signal;
    if (!CDemoSignal::parse(options.demo, signal, error))
        return false;
    input = signal.generate(options.nSampleRate, 2, frames);
    return true;
}

// Plays the input through the effect in blocks paced to the sample rate, looping it, until
// stopped. Audio thread: allocates nothing after the buffers are made.
void playAudio(CPluginInstance& instance, const AudioData& input, CAudioBuffers& buffers, const std::atomic<bool>& stop)
{
    const long long frames = std::max<long long>(input.numFrames(), 1);
    const auto blockTime = std::chrono::duration<double>(double(kBlockFrames) / input.nSampleRate);
    auto due = Clock::now();
    long long position = 0;
    while (!stop.load(std::memory_order_acquire))
    {
        buffers.fillInputs(input, position, kBlockFrames);
        buffers.fillOutputs(0.0f);
        instance.processReplacing(buffers.inputs(), buffers.outputs(), kBlockFrames);
        position = (position + kBlockFrames) % frames;
        due += std::chrono::duration_cast<Clock::duration>(blockTime);
        std::this_thread::sleep_until(due);
    }
}

// Each pointer event in turn at its share of the run: a move, or a click (down, then up).
void sendPointer(CEditorWindow& window, const PointerEvent& event)
{
    window.mouse(CEditorWindow::EMouse::kMove, event.nX, event.nY);
    if (event.bClick)
    {
        window.mouse(CEditorWindow::EMouse::kDown, event.nX, event.nY);
        window.mouse(CEditorWindow::EMouse::kUp, event.nX, event.nY);
    }
}
}  // namespace

int runEditor(const HostOptions& options)
{
    std::string error;
    CPluginLoader loader;
    CPluginInstance instance;
    if (!loader.load(options.plugins[0], error) || !instance.create(loader, error))
        return reportError(error);
    if ((instance.effect()->flags & effFlagsHasEditor) == 0)
    {
        std::fprintf(stderr, "vsthost: %s has no editor\n", options.plugins[0].c_str());
        instance.destroy();
        return kExitFailed;
    }
    const double seconds = options.dSeconds > 0.0 ? options.dSeconds : kDefaultSeconds;
    AudioData input;
    if (!loadSignal(options, seconds, input, error))
        return reportError(error);
    instance.openAndConfigure(static_cast<float>(input.nSampleRate), kBlockFrames);
    for (const auto& [index, value] : options.parameters)
        instance.setParameter(index, value);

    CEditorSession session;
    switch (session.open(instance, loader, options.bX11, error))
    {
    case CEditorSession::EResult::kOpen:
        break;
    case CEditorSession::EResult::kNotShown:
        std::fprintf(stderr, "vsthost: %s: %s\n", options.plugins[0].c_str(), error.c_str());
        instance.destroy();
        return kExitFailed;
    case CEditorSession::EResult::kError:
        instance.destroy();
        return reportError(error);
    }
    CEditorWindow& window = session.window();

    CAudioBuffers buffers(std::max(2, instance.numInputs()), std::max(2, instance.numOutputs()), kBlockFrames);
    std::atomic<bool> stop{false};
    instance.resume();
    std::thread audio([&] { playAudio(instance, input, buffers, stop); });

    const auto start = Clock::now();
    const auto runTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::size_t nextEvent = 0;
    const std::size_t events = options.pointer.size();
    // The GUI thread's time from the end of the first idle, which paints the whole editor.
    double guiCpuStart = 0.0;
    auto measuredStart = start;
    for (auto now = start; now - start < runTime; now = Clock::now())
    {
        // Event k goes at (k + 1) / (n + 1) of the run.
        while (nextEvent < events && (now - start) * double(events + 1) >= runTime * double(nextEvent + 1))
            sendPointer(window, options.pointer[nextEvent++]);
        session.idle();
        if (now == start)
        {
            guiCpuStart = threadCpuSeconds();
            measuredStart = Clock::now();
        }
        std::this_thread::sleep_for(CEditorSession::kIdlePeriod);
    }
    while (nextEvent < events)
        sendPointer(window, options.pointer[nextEvent++]);
    // The audio plays in real time: the run's wall time is the audio's.
    const double guiCpuSeconds = threadCpuSeconds() - guiCpuStart;
    const double audioSeconds = std::chrono::duration<double>(Clock::now() - measuredStart).count();
    stop.store(true, std::memory_order_release);
    audio.join();
    session.idle();

    std::vector<std::uint32_t> pixels;
    int shotWidth = 0;
    int shotHeight = 0;
    const bool read = window.readPixels(pixels, shotWidth, shotHeight);
    instance.suspend();
    session.close();
    if (!read || !CPngWriter::write(options.outPath, pixels, shotWidth, shotHeight, error))
    {
        instance.destroy();
        return reportError(read ? error : "cannot read the editor's pixels back");
    }
    std::printf("editor: %d x %d\n", session.width(), session.height());
    std::printf("gui thread: %.2f ms of CPU per second of audio\n", 1000.0 * guiCpuSeconds / audioSeconds);
    const std::vector<AutomationRecord> automation = instance.host().automation();
    std::printf("automation: %zu\n", automation.size());
    for (const AutomationRecord& record : automation)
        std::printf("  %3d  %.6g\n", record.nIndex, static_cast<double>(record.fValue));
    printParameters(instance);
    instance.destroy();
    return kExitSuccess;
}
