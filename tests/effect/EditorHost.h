#pragma once
// The product with its editor open in a window of its own, driven as a host does: audio blocks
// of a test signal with the editor's idle between them. Records the automation the editor
// sends the host.

#include "effect/QDKorrinEditor.h"
#include "effect/QDKorrinParameters.h"
#include "effect/QDKorrinPlugIn.h"
#include "platform/vstgui/CFrame.h"
#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace editor_host
{
struct Automation
{
    int index;
    float value;
};

inline std::vector<Automation>& automation()
{
    // A static local of an inline function is one object for the whole program, so the callback
    // and the tests see the same list wherever they are compiled.
    static std::vector<Automation> sent;
    return sent;
}

// What the host hears of the editor's edits, in order: automations and edit gestures.
struct HostEvent
{
    VstInt32 opcode;  // audioMasterAutomate, audioMasterBeginEdit or audioMasterEndEdit
    int index;
};

inline std::vector<HostEvent>& hostEvents()
{
    static std::vector<HostEvent> heard;
    return heard;
}

inline VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float value)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterAutomate)
        automation().push_back({index, value});
    if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit)
        hostEvents().push_back({opcode, index});
    return 0;
}

inline HWND makeParentWindow()
{
    // A class name can be registered just once per process, so the result is kept for later calls.
    // A failure is kept too, and every later call then returns null.
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.lpszClassName = WIDE_TEXT("SorvaneProductEditorTestParent");
        return RegisterClassW(&windowClass);
    }();
    if (registered == 0)
        return nullptr;
    // Without WS_VISIBLE the window stays hidden, so tests do not flash it on the screen.
    return CreateWindowExW(0, WIDE_TEXT("SorvaneProductEditorTestParent"), WIDE_TEXT(""), WS_POPUP, 0, 0, 600, 600,
                           nullptr, nullptr, platform::moduleInstance(), nullptr);
}

// Hz of the signal at a sample index.
using Frequency = std::function<double(long sample)>;

class CEditorHost
{
public:
    // Sizes the buffers and is also announced to the plug-in, so a block never exceeds what either
    // expects.
    static constexpr int kBlock = 512;

    explicit CEditorHost(float sampleRate = 48000.0f, int channels = kMaxChannels)
        : m_nChannels(channels), m_fRate(sampleRate), m_pPlugIn(std::make_unique<QDKorrinPlugIn>(host)),
          m_buffers(std::size_t(2 * channels), std::vector<float>(kBlock))
    {
        automation().clear();
        hostEvents().clear();
        m_pPlugIn->initialize();
        m_pPlugIn->setSampleRate(sampleRate);
        m_pPlugIn->setBlockSize(kBlock);
        m_pPlugIn->resume();
        m_parent = makeParentWindow();
    }
    ~CEditorHost()
    {
        if (editor().areControlsBuilt())
            editor().close();
        m_pPlugIn.reset();
        if (m_parent)
            DestroyWindow(m_parent);
    }

    bool open() { return m_parent && editor().open(m_parent); }
    // Opens the editor in another parent, as a Linux host hands it an X11 window.
    bool open(void* parent) { return editor().open(parent); }
    QDKorrinPlugIn& plugIn() { return *m_pPlugIn; }
    QDKorrinEditor& editor() { return *static_cast<QDKorrinEditor*>(m_pPlugIn->getEditor()); }
    HWND frameWindow() { return editor().getFrame() ? editor().getFrame()->getSystemWindow() : nullptr; }

    // Blocks of a sine of amplitude 0.5 at frequency(sample), the editor's idle after each.
    void play(int blocks, const Frequency& frequency)
    {
        for (int b = 0; b < blocks; ++b)
        {
            processBlock(frequency);
            editor().idle();
        }
    }

    // seconds of the signal in blocks of at most kBlock frames, the editor's idle every
    // idleSeconds of it, as a host whose GUI idles at that interval.
    void playFor(double seconds, const Frequency& frequency, double idleSeconds)
    {
        const long end = m_nSample + std::lround(seconds * double(m_fRate));
        double nextIdle = double(m_nSample) + idleSeconds * double(m_fRate);
        while (m_nSample < end)
        {
            const long untilIdle = std::max(1L, std::lround(nextIdle) - m_nSample);
            processBlock(frequency, int(std::min({long(kBlock), untilIdle, end - m_nSample})));
            if (m_nSample >= std::lround(nextIdle))
            {
                editor().idle();
                nextIdle += idleSeconds * double(m_fRate);
            }
        }
    }

    // One block of frames (at most kBlock) as the host's audio thread runs it.
    void processBlock(const Frequency& frequency, int frames = kBlock)
    {
        std::vector<float*> inputs, outputs;
        for (int c = 0; c < m_nChannels; ++c)
        {
            inputs.push_back(m_buffers[std::size_t(c)].data());
            outputs.push_back(m_buffers[std::size_t(m_nChannels + c)].data());
        }
        for (int i = 0; i < frames; ++i, ++m_nSample)
        {
            m_fPhase += 2.0 * std::numbers::pi * frequency(m_nSample) / double(m_fRate);
            const float x = float(0.5 * std::sin(m_fPhase));
            for (int c = 0; c < m_nChannels; ++c)
                inputs[std::size_t(c)][i] = x;
        }
        m_pPlugIn->processReplacing(inputs.data(), outputs.data(), frames);
    }

private:
    int m_nChannels;
    float m_fRate;
    std::unique_ptr<QDKorrinPlugIn> m_pPlugIn;
    std::vector<std::vector<float>> m_buffers;
    HWND m_parent = nullptr;
    long m_nSample = 0;
    double m_fPhase = 0.0;
};
}  // namespace editor_host
