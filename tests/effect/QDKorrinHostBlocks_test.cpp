// The product as the factory makes it, fed by hosts whose blocks are longer than they announced.
#include "effect/QDKorrinParameters.h"
#include "effect/QDKorrinPlugIn.h"
#include "platform/vst/PluginEntry.h"
#include "tests/signal_utils/AllocationProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kAnnounced = 512;
constexpr int kChannels = 2;

VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// A stereo instance with its three bands on 50 Hz, 1 kHz and 5 kHz, resumed.
std::unique_ptr<QDKorrinPlugIn> startPlugIn(float rate)
{
    std::unique_ptr<QDKorrinPlugIn> plugin(static_cast<QDKorrinPlugIn*>(createEffectInstance(host)));
    plugin->setSampleRate(rate);
    plugin->setBlockSize(kAnnounced);
    VstSpeakerArrangement stereo{};
    stereo.type = kSpeakerArrStereo;
    stereo.numChannels = kChannels;
    plugin->setSpeakerArrangement(&stereo, &stereo);
    const float hz[kNumBands] = {50.0f, 1000.0f, 5000.0f};
    for (int band = 0; band < kNumBands; ++band)
    {
        plugin->setParameter(kFreq1 + band, hz[band] / kFrequencyScale);
        plugin->setParameter(kRed1 + band, 0.5f);  // -30 dB
        plugin->setParameter(kBandOn1 + band, 1.0f);
    }
    plugin->resume();
    return plugin;
}

// Hum and its harmonics with some noise on every declared channel; the outputs are recorded.
class CHostFeed
{
public:
    CHostFeed(float rate, long frames) : m_in(kMaxChannels, std::vector<float>(std::size_t(frames))), m_out(m_in)
    {
        unsigned noise = 7;
        for (int c = 0; c < kMaxChannels; ++c)
            for (long i = 0; i < frames; ++i)
            {
                noise = noise * 1664525u + 1013904223u;
                const double t = double(i) / rate;
                m_in[std::size_t(c)][std::size_t(i)] = float(0.3 * std::sin(2.0 * 3.14159265358979 * 50.0 * t) +
                                                             0.2 * std::sin(2.0 * 3.14159265358979 * 1000.0 * t + c)) +
                                                       float(int(noise >> 9) - (1 << 22)) * (0.05f / float(1 << 22));
            }
    }

    // Blocks of the given sizes in turn from frame `from` to `to`; allocates nothing.
    void play(QDKorrinPlugIn& plugin, long from, long to, const std::vector<int>& sizes)
    {
        for (std::size_t next = 0; from < to; ++next)
        {
            const int frames = int(std::min<long>(sizes[next % sizes.size()], to - from));
            for (std::size_t c = 0; c < std::size_t(kMaxChannels); ++c)
            {
                m_inputs[c] = m_in[c].data() + from;
                m_outputs[c] = m_out[c].data() + from;
            }
            plugin.processReplacing(m_inputs.data(), m_outputs.data(), frames);
            from += frames;
        }
    }

    const std::vector<std::vector<float>>& outputs() const { return m_out; }

private:
    std::vector<std::vector<float>> m_in, m_out;
    std::vector<float*> m_inputs = std::vector<float*>(kMaxChannels);
    std::vector<float*> m_outputs = std::vector<float*>(kMaxChannels);
};

// The announced-size pieces of a pattern of host blocks, as a host that kept to its size sends.
std::vector<int> announcedPieces(const std::vector<int>& sizes)
{
    std::vector<int> pieces;
    for (int size : sizes)
    {
        for (; size > kAnnounced; size -= kAnnounced)
            pieces.push_back(kAnnounced);
        pieces.push_back(size);
    }
    return pieces;
}
}  // namespace

// Blocks longer than announced give exactly the output of the same audio in blocks of the
// announced size, with no rebuild and, once warm, no allocation (one would fail and let the block
// pass through unchanged), at a rate where the analysis converter runs and at one where it does
// not.
TEST(QDKorrinHostBlocks, LongerBlocksThanAnnouncedEqualAnnouncedOnesAndNeverAllocate)
{
    const std::vector<int> longer = {513, 4096, 1000, 512, 2047, 65536, 7};
    for (const float rate : {48000.0f, 22050.0f})
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        const long warm = long(rate);
        const long total = warm + 3 * 65536;
        CHostFeed announced(rate, total), host(rate, total);
        auto reference = startPlugIn(rate);
        auto plugin = startPlugIn(rate);
        announced.play(*reference, 0, warm, announcedPieces(longer));
        announced.play(*reference, warm, total, announcedPieces(longer));
        host.play(*plugin, 0, warm, longer);
        {
            probe::ScopedAllocationFailure nextFails(0);
            host.play(*plugin, warm, total, longer);
            EXPECT_EQ(probe::g_allocationsUntilFailure.load(), 0) << "an allocation was made";
        }
        EXPECT_EQ(plugin->getBlockSize(), kAnnounced);
        for (int c = 0; c < kMaxChannels; ++c)
        {
            const auto& expected = announced.outputs()[std::size_t(c)];
            const auto& actual = host.outputs()[std::size_t(c)];
            const auto mismatch = std::mismatch(expected.begin(), expected.end(), actual.begin());
            EXPECT_EQ(mismatch.first, expected.end())
                << "output " << c << " departs at frame " << (mismatch.first - expected.begin());
        }
    }
}
