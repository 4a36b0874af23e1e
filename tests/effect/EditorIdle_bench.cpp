// What the open editor costs the GUI thread, as a host runs it: a 1 kHz tone through the effect
// (every channel) at 48 kHz in 512-frame blocks, the editor's idle (and the window messages after it) every
// 33 ms of audio. Each iteration is one idle; reported: the GUI thread's CPU time per second of
// audio; the heap calls (malloc, calloc, realloc: any library's, cairo's within its drawing
// calls too) and bytes per idle; and of those, the C++ allocations (operator new: ours, the
// toolkit's and the Win32 stand-in's, as cairo is C), all after three seconds that fill the
// spectrogram. EditorIdle opens the editor in a window of the stand-in; EditorIdleX11 in a
// top-level X11 window, as a Linux host does, the editor's pixels put on the display every idle
// (run it under scripts/with-xvfb.sh; without a display it reports an error). Linux only: heap
// calls are counted by standing in for glibc's allocator entry points.
#include "EditorHost.h"

#include "platform/win32/standin_test_posix.h"

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>

namespace
{
std::atomic<long> g_nHeapCalls{0};
std::atomic<long> g_nHeapBytes{0};
std::atomic<long> g_nNewCalls{0};
}  // namespace

// The replacements below pair malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    g_nNewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

#pragma GCC diagnostic pop

extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* block, std::size_t size);

    void* malloc(std::size_t size)
    {
        g_nHeapCalls.fetch_add(1, std::memory_order_relaxed);
        g_nHeapBytes.fetch_add(long(size), std::memory_order_relaxed);
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size)
    {
        g_nHeapCalls.fetch_add(1, std::memory_order_relaxed);
        g_nHeapBytes.fetch_add(long(count * size), std::memory_order_relaxed);
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, std::size_t size)
    {
        g_nHeapCalls.fetch_add(1, std::memory_order_relaxed);
        g_nHeapBytes.fetch_add(long(size), std::memory_order_relaxed);
        return __libc_realloc(block, size);
    }
}

namespace
{
constexpr float kRate = 48000.0f;
constexpr double kIdleSeconds = 0.033;
constexpr double kWarmUpSeconds = 3.0;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Plays the blocks that make up one idle period of audio, then idles as a host does.
class CIdlingHost
{
public:
    CIdlingHost() : m_host(kRate) {}

    bool open() { return m_host.open(); }
    bool open(void* parent) { return m_host.open(parent); }
    // The editor's size, known before it opens.
    bool size(int& width, int& height)
    {
        ERect* rect = nullptr;
        if (!m_host.editor().getRect(&rect) || rect == nullptr)
            return false;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
        return true;
    }

    // Answers the seconds of audio played.
    double playPeriod()
    {
        m_fDue += kIdleSeconds;
        double played = 0.0;
        while (m_fPlayed < m_fDue)
        {
            m_host.processBlock([](long) { return 1000.0; });
            m_fPlayed += editor_host::CEditorHost::kBlock / double(kRate);
            played += editor_host::CEditorHost::kBlock / double(kRate);
        }
        return played;
    }

    void idle()
    {
        m_host.editor().idle();
        platform::standin::runMessages();
    }

private:
    editor_host::CEditorHost m_host;
    double m_fDue = 0.0;
    double m_fPlayed = 0.0;
};

// A top-level window of width x height on the display, a Linux host's parent for the editor.
class CX11Parent
{
public:
    CX11Parent(int width, int height) : m_pDisplay(XOpenDisplay(nullptr))
    {
        if (m_pDisplay == nullptr)
            return;
        m_nWindow = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, unsigned(width),
                                        unsigned(height), 0, 0, 0);
        XMapWindow(m_pDisplay, m_nWindow);
        XSync(m_pDisplay, False);
    }
    ~CX11Parent()
    {
        if (m_pDisplay == nullptr)
            return;
        XDestroyWindow(m_pDisplay, m_nWindow);
        XCloseDisplay(m_pDisplay);
    }
    CX11Parent(const CX11Parent&) = delete;
    CX11Parent& operator=(const CX11Parent&) = delete;

    // The window's id as effEditOpen takes it; null without a display.
    void* handle() const
    {
        return m_pDisplay != nullptr ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_nWindow)) : nullptr;
    }

private:
    Display* m_pDisplay;
    Window m_nWindow = 0;
};

// The idles of an open editor after the warm-up, and their counters.
void measureIdles(benchmark::State& state, CIdlingHost& host)
{
    for (double played = 0.0; played < kWarmUpSeconds;)
    {
        played += host.playPeriod();
        host.idle();
    }
    double audioSeconds = 0.0;
    double guiSeconds = 0.0;
    long heapCalls = 0;
    long heapBytes = 0;
    long newCalls = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        audioSeconds += host.playPeriod();
        state.ResumeTiming();
        const long calls = g_nHeapCalls.load();
        const long bytes = g_nHeapBytes.load();
        const long news = g_nNewCalls.load();
        const double start = threadCpuSeconds();
        host.idle();
        guiSeconds += threadCpuSeconds() - start;
        heapCalls += g_nHeapCalls.load() - calls;
        heapBytes += g_nHeapBytes.load() - bytes;
        newCalls += g_nNewCalls.load() - news;
    }
    const double idles = double(state.iterations());
    state.counters["gui_ms_per_audio_s"] = 1000.0 * guiSeconds / audioSeconds;
    state.counters["heap_calls_per_idle"] = double(heapCalls) / idles;
    state.counters["heap_bytes_per_idle"] = double(heapBytes) / idles;
    state.counters["new_calls_per_idle"] = double(newCalls) / idles;
}

void EditorIdle(benchmark::State& state)
{
    CIdlingHost host;
    if (!host.open())
    {
        state.SkipWithError("the editor does not open");
        return;
    }
    measureIdles(state, host);
}
BENCHMARK(EditorIdle)->Iterations(300)->Unit(benchmark::kMillisecond);

void EditorIdleX11(benchmark::State& state)
{
    std::optional<CX11Parent> parent;  // destroyed after the host has closed the editor
    CIdlingHost host;
    int width = 0;
    int height = 0;
    if (!host.size(width, height))
    {
        state.SkipWithError("the editor has no size");
        return;
    }
    parent.emplace(width, height);
    if (parent->handle() == nullptr)
    {
        state.SkipWithError("no X display (run under scripts/with-xvfb.sh)");
        return;
    }
    if (!host.open(parent->handle()))
    {
        state.SkipWithError("the editor does not open in the X11 window");
        return;
    }
    measureIdles(state, host);
}
BENCHMARK(EditorIdleX11)->Iterations(300)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
