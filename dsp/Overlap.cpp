/*
 * Runs audio through overlapping spectral frames, by overlap-add or overlap-save, and hands the
 * spectra to processSpectrum between two hooks. The constructor fixes sizes, windows and latency
 * and picks one block path; process drives it through collect, which gathers input while playing
 * out the block finished before. Two real frames share each complex transform: two channels, or
 * two successive frames of a single channel. m_ppRe holds time samples, then real parts, then time
 * samples again, so the steps of a block must keep their order. m_ppPrevHop, the result buffers
 * and m_nSample carry the stream from call to call.
 */
#include "dsp/Overlap.h"

#include "dsp/Fft.h"
#include "dsp/FftLanes.h"
#include "dsp/SpectrumPair.h"

#include <algorithm>
#include <cmath>

// Limits the caller keeps (nothing is checked): N a power of two; overlap-add: L = N - a - b even,
// positive and at most N/2; overlap-save: 0 <= a <= hop, and a < hop with the Hann and
// Blackman windows.

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 12.566370614359172;

using enum OverlapWindow;

// The window's raw shape at position i of period; 0 for an unknown type.
double windowShape(OverlapWindow type, int i, int period)
{
    const double x = double(i);
    const double p = double(period);
    switch (type)
    {
    case kRectangular:
        return 1.0;
    case kHann:
        // Points half a period apart add up to 1: with period 8, i = 1 gives 0.146 and i = 5 gives
        // 0.854.
        return 0.5 - 0.5 * std::cos(kTwoPi * x / p);
    case kHamming:
        return 0.54 - 0.46 * std::cos(kTwoPi * x / p);
    case kBlackman:
        return 0.42 - 0.5 * std::cos(kTwoPi * x / p) + 0.08 * std::cos(kFourPi * x / p);
    default:
        return 0.0;
    }
}

// Hamming is divided by 1.08, the sum of two windows half a period apart.
double windowNorm(OverlapWindow type)
{
    // Half a period turns the cosine's sign, so the two Hamming values are 0.54 - 0.46 c and 0.54
    // + 0.46 c, 1.08 together.
    return type == kHamming ? 1.08 : 1.0;
}
}  // namespace

Overlap::Overlap(OverlapMode mode, int channels, int fftSize, OverlapWindow windowType, int a, int b)
    : m_pProcess(&Overlap::skip), m_nChannels(channels), m_nFftSize(fftSize), m_eMode(mode), m_nLatency(0),
      m_pszName(""), m_nPairedChannels(channels + (channels & 1)), m_nPadBefore(0), m_nPadAfter(0), m_nOutputOffset(0),
      m_nLength(0), m_nSample(0), m_nHop(0)
{
    const bool mono = channels == 1;
    const int n = fftSize;
    if (mode == OverlapMode::kOverlapAdd)
    {
        // -1 asks for the default. With N = 1024 both pads are 256, the length 512 and the hop
        // 256; latency is 768 samples, or 1024 with one channel.
        m_nPadBefore = a == -1 ? n / 4 : a;
        m_nPadAfter = b == -1 ? m_nPadBefore : b;
        m_nLength = n - m_nPadBefore - m_nPadAfter;
        m_nHop = m_nLength / 2;
        // The one-channel path collects two hops per step, one hop more delay.
        m_nLatency = m_nPadBefore + m_nLength + (mono ? m_nHop : 0);
        m_pszName = mono ? "OlaMono" : "Ola";
        m_pProcess = mono ? &Overlap::processOlaMono : &Overlap::processOla;
    }
    else if (mode == OverlapMode::kOverlapSave || mode == OverlapMode::kWindowedOverlapSave)
    {
        // With N = 1024 the default offset is 257 and the hop 512, so latency is 769 samples, or
        // 1281 with one channel.
        m_nOutputOffset = a == -1 ? n / 4 + 1 : a;
        m_nHop = n / 2;
        m_nLength = m_nHop;
        // Every path of more than one channel steps by one hop, whatever the parity.
        m_nLatency = m_nOutputOffset + (mono ? 2 * m_nHop : m_nHop);
        if (mode == OverlapMode::kOverlapSave)
            m_pszName = mono ? "OlsMono" : "Ols";
        else
            m_pszName = mono ? "OlsWindowMono" : "OlsWindow";
        m_pProcess = mono ? &Overlap::processOlsMono : &Overlap::processOls;
    }
    else
    {
        // An unknown mode keeps skip as its process path: no buffers are made and process leaves
        // the output untouched.
        return;
    }

    // Two hops of room serve the one-channel paths; the others use just the first hop.
    m_ppInBlock = ChannelArrays(channels, 2 * m_nHop);
    m_ppOutBlock = ChannelArrays(channels, 2 * m_nHop);
    m_ppPrevHop = ChannelArrays(channels, m_nHop);
    // The channel count is rounded up to even because transforms run on pairs. A single channel
    // thus gets slot 1 for its second frame.
    m_ppRe = ChannelArrays(m_nPairedChannels, n);
    m_ppIm = ChannelArrays(m_nPairedChannels, n);
    if (mode == OverlapMode::kOverlapAdd)
    {
        // Four frame-long buffers per channel, one for each hop during which a frame is still
        // being summed; reset points m_ppResult at them.
        m_resultStorage = ChannelArrays(4 * channels, n);
        for (std::vector<float*>& r : m_ppResult)
            r.assign(std::size_t(std::max(channels, 0)), nullptr);
    }
    computeWindows(windowType);
    reset();
}

Overlap::~Overlap() = default;

void Overlap::computeWindows(OverlapWindow windowType)
{
    const double n = double(m_nFftSize);
    const double norm = windowNorm(windowType);
    if (m_eMode == OverlapMode::kOverlapAdd)
    {
        // Two frames overlap everywhere: the rectangle is halved.
        const double rectangle = 0.5;
        m_pWindow.assign(std::size_t(std::max(m_nLength, 0)), 0.0f);
        for (int i = 0; i < m_nLength; ++i)
        {
            const double shape = windowType == kRectangular ? rectangle : windowShape(windowType, i, m_nLength);
            // The 1/N scale of the forward and inverse transforms is carried by the window,
            // together with the Hamming norm.
            m_pWindow[std::size_t(i)] = float(shape / n / norm);
        }
        return;
    }
    m_pWindow.assign(std::size_t(m_nFftSize), 0.0f);
    for (int i = 0; i < m_nFftSize; ++i)
        m_pWindow[std::size_t(i)] = float(windowShape(windowType, i, m_nFftSize) / n / norm);
    m_pSynthWindow.assign(std::size_t(m_nHop), 0.0f);
    // An unknown type has shape 0, and the division below would give infinities; the synthesis
    // window stays zero instead.
    if (windowType < kRectangular || windowType > kBlackman)
        return;
    for (int i = 0; i < m_nHop; ++i)
    {
        // Undoes the analysis window over the part of the frame that is output. With Hann, N =
        // 1024 and offset 257, p runs from 255 to 766, and the gain is about 2.01 at the start and
        // 1 at p = 512. At p = 0 the Hann and Blackman shapes vanish, hence the stricter limit on
        // a.
        const int p = m_nHop - m_nOutputOffset + i;
        m_pSynthWindow[std::size_t(i)] = float(norm / windowShape(windowType, p, m_nFftSize));
    }
}

void Overlap::reset() noexcept
{
    m_ppInBlock.zero();
    m_ppOutBlock.zero();
    m_ppPrevHop.zero();
    m_ppRe.zero();
    m_ppIm.zero();
    if (m_eMode == OverlapMode::kOverlapAdd)
    {
        m_resultStorage.zero();
        resetResults();
    }
    // Collection restarts at a block boundary, so the first full block length of output after a
    // reset is zeros.
    m_nSample = 0;
}

void Overlap::resetResults() noexcept
{
    for (int c = 0; c < m_nChannels; ++c)
        for (int r = 0; r < 4; ++r)
            m_ppResult[std::size_t(r)][std::size_t(c)] = m_resultStorage[4 * c + r];
}

// Calls may have any length: the position within the block is kept in m_nSample, so splitting the
// stream differently does not change the output.
void Overlap::process(float** in, float** out, int count, int flag)
{
    (this->*m_pProcess)(in, out, count, flag);
}

void Overlap::inputHook(float**, int, int) {}

void Overlap::outputHook(float**, int, int) {}

void Overlap::skip(float**, float**, int, int) {}

// Trades input for the output of the previous block, sample for sample, and calls block whenever
// blockLength samples are in. blockLength must be above zero or the loop would never advance.
template <typename Block>
void Overlap::collect(float** in, float** out, int count, int blockLength, Block block)
{
    int done = 0;
    while (done < count)
    {
        // Stops at the block end or the call's end, whichever is nearer. With blockLength 256,
        // m_nSample 200 and count 300 the runs are 56 and 244, with one block computed between
        // them.
        const int run = std::min(count - done, blockLength - m_nSample);
        for (int c = 0; c < m_nChannels; ++c)
            std::copy(in[c] + done, in[c] + done + run, m_ppInBlock[c] + m_nSample);
        // Runs after every channel's input has been taken, so out may share its arrays with in.
        for (int c = 0; c < m_nChannels; ++c)
            std::copy(m_ppOutBlock[c] + m_nSample, m_ppOutBlock[c] + m_nSample + run, out[c] + done);
        m_nSample += run;
        done += run;
        if (m_nSample == blockLength)
        {
            block();
            m_nSample = 0;
        }
    }
}

void Overlap::processOla(float** in, float** out, int count, int)
{
    collect(in, out, count, m_nHop, [this] { blockOla(m_ppInBlock.table(), m_ppOutBlock.table()); });
}

void Overlap::processOls(float** in, float** out, int count, int)
{
    collect(in, out, count, m_nHop, [this] { blockOls(m_ppInBlock.table(), m_ppOutBlock.table()); });
}

void Overlap::processOlaMono(float** in, float** out, int count, int)
{
    // Two hops are collected so that two successive frames can fill both halves of one complex
    // transform.
    collect(in, out, count, 2 * m_nHop, [this] { blockOlaMono(m_ppInBlock.table(), m_ppOutBlock.table()); });
}

void Overlap::processOlsMono(float** in, float** out, int count, int)
{
    collect(in, out, count, 2 * m_nHop,
            [this] { blockOlsMono(m_ppInBlock.table(), m_ppOutBlock.table(), 2 * m_nHop); });
}

void Overlap::transformPair(int k) noexcept
{
    // The frame in slot k serves as the real part and the one in slot k + 1 as the imaginary part;
    // separateSpectra then splits the result into one spectrum per slot, so m_ppIm needs no input.
    complexFft(m_ppRe[k], m_ppRe[k + 1], m_nFftSize);
    separateSpectra(m_ppRe[k], m_ppRe[k + 1], m_ppIm[k], m_ppIm[k + 1], m_nFftSize);
}

void Overlap::forwardPairs(int pairedChannels) noexcept
{
    for (int k = 0; k < pairedChannels; k += 2)
    {
        transformPair(k);
        mirrorSpectrum(m_ppRe[k], m_ppIm[k], m_nFftSize);
    }
}

void Overlap::mirrorAll(int channels) noexcept
{
    for (int c = 0; c < channels; ++c)
        mirrorSpectrum(m_ppRe[c], m_ppIm[c], m_nFftSize);
}

void Overlap::inversePairs(int pairedChannels) noexcept
{
    for (int k = 0; k < pairedChannels; k += 2)
    {
        // Both spectra are combined into m_ppRe[k] and m_ppRe[k + 1], so the forward transform can
        // act as the inverse and leave the two time frames in those same arrays.
        conjugatePair(m_ppRe[k], m_ppIm[k], m_ppRe[k + 1], m_ppIm[k + 1], m_nFftSize);
        complexFft(m_ppRe[k], m_ppRe[k + 1], m_nFftSize);
    }
}

void Overlap::zeroSilentChannel() noexcept
{
    // Only an odd channel count has a spare slot. The one-channel paths must not call this, since
    // their slot 1 holds the second frame.
    if (m_nPairedChannels == m_nChannels)
        return;
    std::fill(m_ppRe[m_nChannels], m_ppRe[m_nChannels] + m_nFftSize, 0.0f);
    std::fill(m_ppIm[m_nChannels], m_ppIm[m_nChannels] + m_nFftSize, 0.0f);
}

// frame[from + i] = source[i] x w[from + i] for i below count: the copy and the window in one pass.
void Overlap::windowInto(float* frame, const float* source, int from, int count) const noexcept
{
    using namespace lanes;
    const float* w = m_pWindow.data() + from;
    float* target = frame + from;
    int i = 0;
    for (; i + kWidth <= count; i += kWidth)
        store(target + i, load(source + i) * load(w + i));
    // Takes the remaining count % kWidth samples singly, so no load or store reaches past count.
    for (; i < count; ++i)
        target[i] = source[i] * w[i];
}

// a zeros, older hop x w[0 .. hop), newer hop x w[hop .. 2 hop), b zeros.
void Overlap::buildOlaFrame(float* frame, const float* older, const float* newer) const noexcept
{
    const float* w = m_pWindow.data();
    float* body = frame + m_nPadBefore;
    // The zeros on both sides give the filter's response room to spread without wrapping round
    // onto the signal.
    std::fill(frame, body, 0.0f);
    for (int j = 0; j < m_nHop; ++j)
        body[j] = older[j] * w[j];
    for (int j = 0; j < m_nHop; ++j)
        body[m_nHop + j] = newer[j] * w[m_nHop + j];
    std::fill(body + 2 * m_nHop, frame + m_nFftSize, 0.0f);
}

// The frame goes into R0; one output hop sums R0..R3 at their cursors; then R0..R3 rotate.
void Overlap::overlapAdd(int channel, const float* frame, float* out) noexcept
{
    const std::size_t c = std::size_t(channel);
    float* r0 = m_ppResult[0][c];
    float* r1 = m_ppResult[1][c];
    float* r2 = m_ppResult[2][c];
    float* r3 = m_ppResult[3][c];
    std::copy(frame, frame + m_nFftSize, r0);
    // Each buffer is read one hop further on than the one before it. A frame's first hop is output
    // at once and the next three in the following steps. The last read ends at 4 hops, which stays
    // inside the frame because L is at most N/2.
    const float* c0 = r0;
    const float* c1 = r1 + m_nHop;
    const float* c2 = r2 + 2 * m_nHop;
    const float* c3 = r3 + 3 * m_nHop;
    for (int i = 0; i < m_nHop; ++i)
        out[i] = ((c1[i] + c0[i]) + c2[i]) + c3[i];
    // Only pointers move. The oldest buffer, whose four hops are used up, becomes R0 and is
    // overwritten by the next frame.
    m_ppResult[3][c] = r2;
    m_ppResult[2][c] = r1;
    m_ppResult[1][c] = r0;
    m_ppResult[0][c] = r3;
}

void Overlap::blockOls(float** in, float** out)
{
    const int hop = m_nHop;
    for (int c = 0; c < m_nChannels; ++c)
    {
        float* frame = m_ppRe[c];
        if (m_eMode == OverlapMode::kWindowedOverlapSave)
        {
            windowInto(frame, m_ppPrevHop[c], 0, hop);
            windowInto(frame, in[c], hop, hop);
        }
        else
        {
            std::copy(m_ppPrevHop[c], m_ppPrevHop[c] + hop, frame);
            std::copy(in[c], in[c] + hop, frame + hop);
        }
        // Saved after the frame has been built from the old hop; doing it earlier would put the
        // new hop in the frame twice.
        std::copy(in[c], in[c] + hop, m_ppPrevHop[c]);
    }
    spectraOfChannels(in, out);

    // The hop is taken from inside the frame, away from the ends where circular convolution wraps:
    // m_nOutputOffset samples remain behind it. With N = 1024 and offset 257 it covers 255 to 766.
    const int start = hop - m_nOutputOffset;
    for (int c = 0; c < m_nChannels; ++c)
    {
        const float* result = m_ppRe[c] + start;
        if (m_eMode == OverlapMode::kWindowedOverlapSave)
        {
            const float* synth = m_pSynthWindow.data();
            for (int i = 0; i < hop; ++i)
                out[c][i] = result[i] * synth[i];
        }
        else
        {
            std::copy(result, result + hop, out[c]);
        }
    }
}

// With h0 stored and h1, h2 in the block, frame A is h0 h1 and frame B is h1 h2, and h2 is stored
// for the next block.
void Overlap::frameMonoPair(const float* block) noexcept
{
    const int hop = m_nHop;
    float* frameA = m_ppRe[0];
    float* frameB = m_ppRe[1];
    windowInto(frameA, m_ppPrevHop[0], 0, hop);
    windowInto(frameA, block, hop, hop);
    std::copy(block + hop, block + 2 * hop, m_ppPrevHop[0]);
    windowInto(frameB, block, 0, 2 * hop);
}

void Overlap::blockOlsMono(float** in, float** out, int)
{
    const int hop = m_nHop;
    float* block = in[0];
    const float* frameA = m_ppRe[0];
    const float* frameB = m_ppRe[1];
    frameMonoPair(block);
    forwardPairs(2);

    spectraOfFramePair(block);

    const int start = hop - m_nOutputOffset;
    const float* synth = m_pSynthWindow.data();
    for (int i = 0; i < hop; ++i)
        out[0][i] = frameA[start + i] * synth[i];
    for (int i = 0; i < hop; ++i)
        out[0][hop + i] = frameB[start + i] * synth[i];
}

// Every channel's frame transformed (in pairs), through the hooks and back.
void Overlap::spectraOfChannels(float** in, float** out)
{
    // The last block's inverse transform left samples in the spare slot, which would otherwise
    // enter this transform as a signal.
    zeroSilentChannel();
    forwardPairs(m_nPairedChannels);

    inputHook(in, m_nChannels, m_nHop);
    processSpectrum(m_ppRe.table(), m_ppIm.table(), m_nChannels, m_nFftSize);
    // The new output is written after this method returns, so out still holds the previous
    // block's.
    outputHook(out, m_nChannels, m_nHop);

    // processSpectrum may have changed the bins, and the spectrum must be symmetric again for a
    // real frame to come back.
    mirrorAll(m_nChannels);
    // mirrorAll leaves out the spare slot, so its leftover bins are cleared lest they spill into
    // the partner channel.
    zeroSilentChannel();
    inversePairs(m_nPairedChannels);
}

// The two frames of one channel transformed together in slots 0 and 1: each spectrum goes
// through the hooks with the hop of the block it came from, then both are transformed back.
void Overlap::spectraOfFramePair(float* block)
{
    const int hop = m_nHop;
    float* newestA[1] = {block};
    float* newestB[1] = {block + hop};
    inputHook(newestA, 1, hop);
    processSpectrum(m_ppRe.table(), m_ppIm.table(), 1, m_nFftSize);
    outputHook(newestA, 1, hop);
    inputHook(newestB, 1, hop);
    // Tables shifted by one let processSpectrum find the second frame at index 0, just like the
    // first. Frame A goes first, which keeps any state held between spectra in time order.
    processSpectrum(m_ppRe.table() + 1, m_ppIm.table() + 1, 1, m_nFftSize);
    outputHook(newestB, 1, hop);

    // Both slots hold frames of the one channel, so two spectra are mirrored here, not
    // m_nChannels.
    mirrorAll(2);
    inversePairs(2);
}

void Overlap::blockOla(float** in, float** out)
{
    const int hop = m_nHop;
    for (int c = 0; c < m_nChannels; ++c)
    {
        buildOlaFrame(m_ppRe[c], m_ppPrevHop[c], in[c]);
        std::copy(in[c], in[c] + hop, m_ppPrevHop[c]);
    }
    spectraOfChannels(in, out);

    for (int c = 0; c < m_nChannels; ++c)
        overlapAdd(c, m_ppRe[c], out[c]);
}

void Overlap::blockOlaMono(float** in, float** out)
{
    const int hop = m_nHop;
    float* block = in[0];
    buildOlaFrame(m_ppRe[0], m_ppPrevHop[0], block);
    // The block's first hop is the newer half of frame 0 and the older half of frame 1, which
    // gives the half-frame overlap.
    buildOlaFrame(m_ppRe[1], block, block + hop);
    std::copy(block + hop, block + 2 * hop, m_ppPrevHop[0]);
    forwardPairs(2);

    spectraOfFramePair(block);

    // The two calls must stay in time order: the first rotates the result buffers, and the second
    // adds that frame's second hop to its own first.
    overlapAdd(0, m_ppRe[0], out[0]);
    overlapAdd(0, m_ppRe[1], out[0] + hop);
}
