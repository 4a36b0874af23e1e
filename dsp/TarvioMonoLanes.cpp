/*
 * Filters one block of every channel through its notch bands, choosing the way of running them
 * anew at each call from the channel count, band count, block length and samples. The running
 * values live in the notches between blocks: the interleaved and lane paths load them with
 * beginBlock and running, advance them in voices or lanes, and store them with endBlock. A load
 * without its store would lose the block's progress. The scratch buffer and lane structs carry no
 * notch state from one call to the next, so the path may change from block to block.
 */
#include "dsp/TarvioMonoLanes.h"

#include "dsp/TarvioMonoSkew.h"

#include <algorithm>

namespace
{

constexpr int kSse2Lanes = 4;
// Integer division: 8 / 3 = 2 channels. Two channels of three bands take 6 lanes, while a third
// channel would need 9.
constexpr int kMaxBandLaneChannels = kTarvioMonoMaxLanes / kTarvioMonoMaxLaneBands;

// The band count is a template argument, so processSegment has to map its runtime count to one of
// the instances. The voices advance in local copies, and the caller's array changes only once the
// whole run is over.
template <int Bands>
void interleaved(TarvioMonoVoice* voices, const float* in, float* out, int n)
{
    TarvioMonoVoice v[Bands];
    for (int b = 0; b < Bands; ++b)
    {
        v[b] = voices[b];
    }
    runSkewed<Bands, float>(
        n, [&](int i) { return in[i]; }, [&](int i, float y) { out[i] = y; },
        [&](int b, float x) { return v[b].step(x); });
    for (int b = 0; b < Bands; ++b)
    {
        voices[b] = v[b];
    }
}

// Fills both the float and the double fields, whichever the band uses. For a narrow band the casts
// lose nothing, because its notch already keeps coefficients and states rounded to float; for a
// wide band the float copies are rounded and endLane ignores them.
void setLane(TarvioMonoLaneBand& lanes, int lane, const TarvioMonoCoefs& k, const TarvioMonoRunning& s)
{
    lanes.band[lane] = static_cast<float>(k.band);
    lanes.centreDistance[lane] = static_cast<float>(k.centreDistance);
    lanes.wideBand[lane] = k.band;
    lanes.wideCentreDistance[lane] = k.centreDistance;
    lanes.floorGain[lane] = k.floorGain;
    lanes.upperThreshold[lane] = k.upperThreshold;
    lanes.lowerThreshold[lane] = k.lowerThreshold;
    lanes.slope[lane] = k.slope;
    lanes.envDecay[lane] = k.envDecay;
    lanes.envWeight[lane] = k.envWeight;
    lanes.detectGain[lane] = k.detectGain;
    lanes.inner[lane] = static_cast<float>(s.inner);
    lanes.outer[lane] = static_cast<float>(s.outer);
    lanes.wideInner[lane] = s.inner;
    lanes.wideOuter[lane] = s.outer;
    lanes.envelope[lane] = s.envelope;
    lanes.gain[lane] = s.gain;
}

// The lane's running values back into its notch, the states of the notch's precision.
void endLane(const TarvioMonoLaneBand& lanes, int lane, TarvioMono& notch)
{
    // Only the fields of the band's own precision were advanced by the kernel; the others still
    // hold what setLane wrote, so choosing the wrong set would undo the block's state changes.
    const bool wide = notch.isWide();
    notch.endBlock({wide ? lanes.wideInner[lane] : lanes.inner[lane], wide ? lanes.wideOuter[lane] : lanes.outer[lane],
                    lanes.envelope[lane], lanes.gain[lane]});
}

}  // namespace

// The clamp keeps a negative maxFrames from turning into a huge size_t. The scratch has eight
// floats per frame, so 512 frames take 4096. The lane structs start at zero, which gives lanes
// that never receive a channel finite values to run on.
TarvioMonoLanes::TarvioMonoLanes(int channels, int maxFrames)
    : m_nChannels(channels), m_nMaxFrames(std::max(maxFrames, 0)),
      m_fScratch(static_cast<size_t>(m_nMaxFrames) * kTarvioMonoMaxLanes, 0.0f), m_laneBands(kTarvioMonoMaxLaneBands),
      m_bHasAvx(hasAvx())
{
}

bool TarvioMonoLanes::hasAvx() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

bool TarvioMonoLanes::forcePath(Path path) noexcept
{
    // Only the processor's ability is tested here. Whether the channel count fits is decided in
    // pathFor, so true does not promise that the path will run. No method clears a forced choice;
    // a later call can only replace it.
    if ((path == Path::Avx || path == Path::AvxBands) && !m_bHasAvx)
    {
        return false;
    }
    m_bForced = true;
    m_eForced = path;
    return true;
}

TarvioMonoLanes::Path TarvioMonoLanes::pathFor(int channels) const noexcept
{
    const bool fitsChannelLanes = channels >= 2 && channels <= kTarvioMonoMaxLanes;
    const bool fitsBandLanes = channels >= 1 && channels <= kMaxBandLaneChannels;
    if (m_bForced)
    {
        // Plain and Interleaved have no lanes to fill, so they fit whatever the channel count is.
        const bool fits = m_eForced == Path::AvxBands                         ? fitsBandLanes
                          : m_eForced == Path::Sse2 || m_eForced == Path::Avx ? fitsChannelLanes
                                                                              : true;
        return fits ? m_eForced : Path::Interleaved;
    }
    if (m_bHasAvx)
    {
        return fitsBandLanes ? Path::AvxBands : fitsChannelLanes && channels > kSse2Lanes ? Path::Avx : Path::Sse2;
    }
    return fitsChannelLanes ? Path::Sse2 : Path::Interleaved;
}

void TarvioMonoLanes::process(TarvioMono* const* bands, int bandCount, const float* const* in, float* const* out,
                              int n) noexcept
{
    if (n < 0)
    {
        return;
    }
    if (bandCount < 1)
    {  // nothing to filter
        for (int c = 0; c < m_nChannels; ++c)
        {
            // std::copy does not allow a destination that starts inside the source range, so a
            // channel filtered in place is skipped; its output is already there.
            if (in[c] != out[c])
            {
                std::copy(in[c], in[c] + n, out[c]);
            }
        }
        return;
    }
    Path path = pathFor(m_nChannels);
    // The voices and lane structs hold at most three bands, so a longer series must leave those
    // paths before anything is loaded.
    if (bandCount > kTarvioMonoMaxLaneBands)
    {
        path = Path::Plain;
    }
    else if (path == Path::AvxBands && !allUsable(in, n))
    {
        path = Path::Interleaved;  // a restart inside the block
    }
    // The channel-lane kernels take one precision bit per band for all channels. Band lanes have a
    // bit per lane and may mix precisions, so they need no mask here.
    const int wide = path == Path::Sse2 || path == Path::Avx ? wideBands(bands, bandCount) : 0;
    // A mask of -1 must be caught here: cast to unsigned further down, it would mark every band as
    // wide. The length limit comes from the scratch buffer, which the band lanes do not use.
    if ((path == Path::Sse2 || path == Path::Avx) && (n > m_nMaxFrames || wide < 0))
    {
        path = Path::Interleaved;  // longer than the lanes' buffer, or a band's channels in
                                   // different precisions
    }
    switch (path)
    {
    case Path::Plain:
        for (int c = 0; c < m_nChannels; ++c)
        {
            const float* source = in[c];
            for (int k = 0; k < bandCount; ++k)
            {
                TarvioMono* notch = bands[c * bandCount + k];
                // The first band reads the input and the later ones filter the output in place.
                // This is the only path that goes through m_pProcess and so honours a band that
                // passes through.
                notch->m_pProcess(notch, source, out[c], n);
                source = out[c];
            }
        }
        break;
    case Path::Interleaved:
        for (int c = 0; c < m_nChannels; ++c)
        {
            processInterleaved(bands + c * bandCount, bandCount, in[c], out[c], n);
        }
        break;
    case Path::Sse2:
    case Path::Avx:
        processLanes(path, bands, bandCount, static_cast<unsigned>(wide), in, out, n);
        break;
    case Path::AvxBands:
        processBandLanes(bands, bandCount, in, out, n);
        break;
    }
}

// Bit k set where every channel's band k is wide; -1 where the channels' precisions differ.
int TarvioMonoLanes::wideBands(TarvioMono* const* bands, int bandCount) const noexcept
{
    int mask = 0;
    for (int k = 0; k < bandCount; ++k)
    {
        const bool wide = bands[k]->isWide();
        for (int c = 1; c < m_nChannels; ++c)
        {
            // With three bands, channel 1's band 2 is bands[5], compared with bands[2] of channel
            // 0.
            if (bands[c * bandCount + k]->isWide() != wide)
            {
                return -1;
            }
        }
        mask |= wide ? 1 << k : 0;
    }
    return mask;
}

bool TarvioMonoLanes::allUsable(const float* const* in, int n) const noexcept
{
    for (int c = 0; c < m_nChannels; ++c)
    {
        if (tarvioMonoFirstUnusable(in[c], n) < n)
        {
            return false;
        }
    }
    return true;
}

// Segments between the channel's unusable samples; each such sample passes every band, and
// every band restarts after it, as when the bands run one after the other.
void TarvioMonoLanes::processInterleaved(TarvioMono* const* bands, int bandCount, const float* in, float* out,
                                         int n) noexcept
{
    for (int from = 0;;)
    {
        // With n = 8 and sample 3 unusable, frames 0 to 2 are filtered, frame 3 is copied, the
        // bands reset and frames 4 to 7 follow. If the last sample is unusable, a final empty
        // segment ends the loop.
        const int to = from + tarvioMonoFirstUnusable(in + from, n - from);
        processSegment(bands, bandCount, in + from, out + from, to - from);
        if (to >= n)
        {
            return;
        }
        // In place this still reads the original sample, since the segment wrote only the frames
        // before it.
        out[to] = in[to];
        for (int k = 0; k < bandCount; ++k)
        {
            bands[k]->reset();
        }
        from = to + 1;
    }
}

void TarvioMonoLanes::processSegment(TarvioMono* const* bands, int bandCount, const float* in, float* out,
                                     int n) noexcept
{
    // Room for three bands; the default case below also relies on bandCount being 1 to 3.
    TarvioMonoVoice voices[kTarvioMonoMaxLaneBands];
    for (int k = 0; k < bandCount; ++k)
    {
        voices[k] = TarvioMonoVoice(bands[k]->isWide(), bands[k]->beginBlock(), bands[k]->running());
    }
    switch (bandCount)
    {
    case 1:
        interleaved<1>(voices, in, out, n);
        break;
    case 2:
        interleaved<2>(voices, in, out, n);
        break;
    default:
        interleaved<3>(voices, in, out, n);
        break;
    }
    for (int k = 0; k < bandCount; ++k)
    {
        bands[k]->endBlock(voices[k].running());
    }
}

void TarvioMonoLanes::processBandLanes(TarvioMono* const* bands, int bandCount, const float* const* in,
                                       float* const* out, int n) noexcept
{
    // The bands array is already ordered as the kernel wants its lanes, channel by channel, so one
    // index serves both. At most 2 · 3 = 6 lanes of a single struct are used.
    const int lanesUsed = m_nChannels * bandCount;
    TarvioMonoLaneBand& lanes = m_laneBands.front();
    unsigned wide = 0;
    for (int lane = 0; lane < lanesUsed; ++lane)
    {
        TarvioMono* notch = bands[lane];
        setLane(lanes, lane, notch->beginBlock(), notch->running());
        wide |= notch->isWide() ? 1u << lane : 0u;
    }
    tarvioMonoBandLanesAvx(lanes, m_nChannels, bandCount, wide, in, out, n);
    for (int lane = 0; lane < lanesUsed; ++lane)
    {
        endLane(lanes, lane, *bands[lane]);
    }
}

void TarvioMonoLanes::processLanes(Path path, TarvioMono* const* bands, int bandCount, unsigned wide,
                                   const float* const* in, float* const* out, int n) noexcept
{
    const int channels = m_nChannels;
    // Five channels need two groups, a stride of 8 floats per frame, which is the most the scratch
    // is sized for.
    const int groups = channels > kSse2Lanes ? 2 : 1;

    for (int k = 0; k < bandCount; ++k)
    {
        TarvioMonoLaneBand& lanes = m_laneBands[static_cast<size_t>(k)];
        for (int c = 0; c < channels; ++c)
        {
            TarvioMono* notch = bands[c * bandCount + k];
            setLane(lanes, c, notch->beginBlock(), notch->running());
        }
    }

    const bool filtered =
        path == Path::Avx
            ? tarvioMonoLanesAvx(m_laneBands.data(), bandCount, wide, in, out, channels, m_fScratch.data(), n)
            : tarvioMonoLanesSse2(m_laneBands.data(), bandCount, wide, in, out, channels, m_fScratch.data(), n, groups);
    if (!filtered)
    {  // a restart inside the block: the notches are as they were
        for (int c = 0; c < channels; ++c)
        {
            processInterleaved(bands + c * bandCount, bandCount, in[c], out[c], n);
        }
        return;
    }

    // Reached only when the kernel filtered the block; after a refusal the lanes are dropped and
    // the notches' own values count.
    for (int k = 0; k < bandCount; ++k)
    {
        const TarvioMonoLaneBand& lanes = m_laneBands[static_cast<size_t>(k)];
        for (int c = 0; c < channels; ++c)
        {
            endLane(lanes, c, *bands[c * bandCount + k]);
        }
    }
}
