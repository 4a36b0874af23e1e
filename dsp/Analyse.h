#pragma once

#include "dsp/ChannelArrays.h"
#include "dsp/FFTFilt.h"
#include "dsp/FirClass.h"
#include "dsp/OlaLow.h"
#include "dsp/OlaLowClient.h"
#include "dsp/Overlap.h"

#include <memory>
#include <vector>

inline constexpr int kAnalysisSampleRate = 40000;
inline constexpr int kAnalysisFftSize = 2048;
inline constexpr int kSpectrumBins = kAnalysisFftSize / 2 + 1;
inline constexpr int kSpectrumHistorySize = 40;

// One row of the history: m_nBins powers, bin k at k * fs / N Hz.
using SpectrumFrame = float*;
// The history's table of kSpectrumHistorySize rows, as takeHistory hands it out.
using SpectrumHistory = SpectrumFrame*;

// Spectrum analyser: one channel of audio in, one-sided power spectra out, kept in a table of
// 40 rows until the owner takes them. Windowed overlap-save framing (two frames of one channel
// per complex FFT, forward only); the audio passes unchanged and nothing is written to out.
// A decimating low-band path (low-pass, decimation, FIR, windowed analysis) is chosen by
// setMode(0). One thread at a time: the constructor allocates the full-band path, and the first
// setMode(0) or connectOlaLow the low-band one (never on the audio thread); processing and the
// history calls never allocate. A frame arriving while the history is full
// restarts it at row 0 and sets the overflow flag.
// With deferred steps a completed block only changes buffers: its framing, transform and two
// rows wait for the owner's transformPending and publishPending, so that the owner can spread
// the channels' steps over its blocks; a block completing while they wait runs them first.
class Analyse : public Overlap, public IOlaLowClient
{
public:
    // historyRows: the rows the history holds at most (1 .. kSpectrumHistorySize), for an owner
    // that takes every block's rows at once.
    Analyse(OverlapMode mode, int channels, int fftSize, OverlapWindow windowType, int a, int b, int sampleRate,
            int historyRows = kSpectrumHistorySize);
    ~Analyse() override;

    void processOlsMono(float** in, float** out, int count, int flag) override;
    // in[0]: a complete block of two hops, read when its step runs: it must stay as it is until
    // then (with deferred steps, until publishPending or the next block).
    void blockOlsMono(float** in, float** out, int count) override;
    void processSpectrum(float** re, float** im, int channels, int fftSize) override;
    // Copies the waiting rows (row 0 all ones after an overflow), empties the history and
    // answers the count, also written to *count.
    virtual int copyHistory(float** rows, int* count);
    virtual void setMode(int fullBand);
    virtual void connectOlaLow();
    virtual void clearHistory();
    virtual int getLatency();
    // Read m_nFrames first: the rows 0 .. m_nFrames-1 in arrival order. Resets the count and
    // the overflow flag; the rows keep their values until new frames overwrite them.
    virtual SpectrumHistory takeHistory();
    virtual void clearBuffers();
    virtual void processDecimated(float** in, float** out, int count, int flag);
    void addPowerSpectrum(float** re, float** im) override;
    virtual void addPowerSpectrumAveraged(float** re, float** im);
    // Keeps every m_nDecimation-th sample, the grid running on across calls; out may be in.
    virtual int decimate(const float* in, float* out, int count, int* outCount);

    void setDeferredSteps(bool deferred) noexcept { m_bDeferSteps = deferred; }
    bool transformWaiting() const noexcept { return m_eStep == Step::kCollected; }
    bool rowsWaiting() const noexcept { return m_eStep != Step::kIdle; }
    // The waiting block's transform (the costly part); nothing when no block waits for it.
    void transformPending() noexcept;
    // Transforms the waiting block if needed and writes its rows; nothing when none waits.
    void publishPending();
    // Full-band path, while nobody reads the spectra: the framing moves on by count samples that
    // are not looked at; a waiting block is dropped.
    void skipSamples(int count) noexcept;
    // The samples so far count as silence and the history is empty; the framing stays, so that
    // every frame of later samples is exactly what an analysis that never stopped makes of it.
    void forgetPast() noexcept;
    // Input samples the full-band path takes before its next block is complete.
    int samplesToBlockEnd() const noexcept { return 2 * m_nHop - m_nSample; }

    bool overflowed() const noexcept { return m_bOverflow != 0; }
    int historySize() const noexcept { return m_nHistorySize; }
    int decimation() const noexcept { return m_nDecimation; }

    // Read by the owner; written only by the analyser.
    int m_nBins;
    int m_nFrames;

private:
    enum class Step
    {
        kIdle,         // no block waits
        kCollected,    // the block is complete, its framing and transform wait
        kTransformed,  // the spectra are in m_ppRe and m_ppIm, the rows wait
    };

    // Advances the frame count (restarting after an overflow) and answers the row to write.
    float* nextRow() noexcept;
    void writePower(float* row, const float* re, const float* im) const noexcept;
    int collect(const float* in, int count, int blockLength) noexcept;
    void buildLowBand();

    int m_nHistoryRows;
    int m_nHistorySize;
    std::vector<float> m_pPrevSpectrum;
    std::unique_ptr<FFTFilt> m_pLowPass;
    std::unique_ptr<FirClass> m_pFir;
    ChannelArrays m_ppFiltered;
    ChannelArrays m_ppDecimated;
    int m_nDecimation;
    int m_bOverflow;
    int m_bFullBand;
    std::unique_ptr<OlaLow> m_pOlaLow;
    ChannelArrays m_ppHistory;
    int m_nDecimationPhase;
    int m_nSampleRate;
    bool m_bDeferSteps;
    Step m_eStep;
    ChannelArrays m_ppSpareBlock;  // the full-band path collects into one block while the other waits
    const float* m_pWaitingBlock;
};
