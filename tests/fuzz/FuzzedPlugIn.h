#pragma once
// The product as a host sees it, for the fuzz targets: created through the factory, driven
// through its effect record, with checks that stop the run (abort) on an output that no
// input may cause or an output left unwritten.

#include "platform/vst/PluginEntry.h"
#include "platform/vst/VstAbi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzzing
{
constexpr int kChannels = 6;
constexpr int kMaxFrames = 2048;
// A runaway, not a band's transient: full-scale noise never comes out 60 dB louder.
constexpr float kOutputBound = 1000.0f;
// Put into every output before a block: a sample that still holds it was never written.
constexpr float kUnwritten = -1234.5f;

inline VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

[[noreturn]] inline void fail(const char* what, double value)
{
    std::fprintf(stderr, "fuzz check failed: %s (%g)\n", what, value);
    std::abort();
}

class CFuzzedPlugIn
{
public:
    CFuzzedPlugIn() : m_pEffect(VSTPluginMain(&host))
    {
        if (m_pEffect == nullptr)
            fail("no effect", 0.0);
        m_input.assign(std::size_t(kChannels), std::vector<float>(std::size_t(kMaxFrames)));
        m_output = m_input;
        unsigned noise = 1;
        for (auto& channel : m_input)
            for (float& sample : channel)
            {
                noise = noise * 1664525u + 1013904223u;
                sample = float(int(noise >> 9) - (1 << 22)) / float(1 << 22);  // -1..1
            }
        for (int c = 0; c < kChannels; ++c)
        {
            m_inputs.push_back(m_input[std::size_t(c)].data());
            m_outputs.push_back(m_output[std::size_t(c)].data());
        }
    }
    ~CFuzzedPlugIn() { dispatch(effClose); }
    CFuzzedPlugIn(const CFuzzedPlugIn&) = delete;
    CFuzzedPlugIn& operator=(const CFuzzedPlugIn&) = delete;

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return m_pEffect->dispatcher(m_pEffect, opcode, index, value, ptr, opt);
    }

    AEffect& effect() { return *m_pEffect; }

    // One block of noise; every output sample must be written, finite and bounded.
    void process(int frames)
    {
        if (frames < 0 || frames > kMaxFrames)
            return;
        for (auto& channel : m_output)
            std::fill_n(channel.begin(), frames, kUnwritten);
        m_pEffect->processReplacing(m_pEffect, m_inputs.data(), m_outputs.data(), frames);
        for (std::size_t c = 0; c < m_output.size(); ++c)
            for (int i = 0; i < frames; ++i)
            {
                const float sample = m_output[c][std::size_t(i)];
                if (sample == kUnwritten)
                    fail("output never written, channel", double(c));
                if (!std::isfinite(sample) || std::fabs(sample) > kOutputBound)
                    fail("output sample not finite or too large", sample);
            }
    }

    // Every host parameter reads inside 0..1.
    void checkParameters()
    {
        for (int index = 0; index < m_pEffect->numParams; ++index)
        {
            const float value = m_pEffect->getParameter(m_pEffect, index);
            if (!(value >= 0.0f && value <= 1.0f))
                fail("parameter outside 0..1", value);
        }
    }

    // Stereo at the effect's first rate and block size: one algorithm build, the cheapest start.
    void start()
    {
        VstSpeakerArrangement stereo{};
        stereo.type = kSpeakerArrStereo;
        stereo.numChannels = 2;
        dispatch(effSetSpeakerArrangement, 0, VstIntPtr(&stereo), &stereo);
        dispatch(effMainsChanged, 0, 1);
    }

private:
    AEffect* m_pEffect;
    std::vector<std::vector<float>> m_input, m_output;
    std::vector<float*> m_inputs, m_outputs;
};
}  // namespace fuzzing
