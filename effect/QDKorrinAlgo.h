#pragma once

#include "dsp/Analyse.h"
#include "dsp/Interpolate.h"
#include "dsp/TarvioMono.h"
#include "dsp/TarvioMonoLanes.h"
#include "dsp/TarvioMonoMotion.h"
#include "effect/QDKorrinParameters.h"
#include "plugin_core/CAlgoBasis.h"
#include "signal_utils/CLimitSamples.h"
#include "signal_utils/CResampler.h"

#include <array>
#include <memory>
#include <vector>

// The effect's audio algorithm: per channel three adaptive notch bands in series, then a
// spectrum analyser on the filtered output (converted to 40 kHz below that rate, its spectra
// stretched onto 0..20 kHz above it). A band's new centre or switch takes effect through a
// cross-fade from its settled notches (TarvioMonoMotion); depths run from -60 dB (and below) to
// 0 dB, never above. The channels' analysis blocks complete together; their transforms are
// spread over the host blocks before the next one, and the averaged rows of a block go into the
// one history when the last channel's transform is done.
// Thread: audio for processing and the spectrum access; the band setters run on the audio
// thread too (the driver applies parameters before each block). Everything is allocated by the
// constructor; nothing in the block path allocates. One instance per configuration.
class QDKorrinAlgo : public CAlgoBasis, public mirrow::CLimitSamples<float>
{
public:
    static constexpr int kMaxChunk = 2048;

    QDKorrinAlgo(int numInputs, int sampleRate, int numOutputs, int blockSize);
    ~QDKorrinAlgo() override;
    QDKorrinAlgo(const QDKorrinAlgo&) = delete;
    QDKorrinAlgo& operator=(const QDKorrinAlgo&) = delete;

    // The host block entry; the chunking base's process is reached through processAudio.
    using CAlgoBasis::process;

    void setBandFrequency(float hz, int band);
    void setBandReduction(float dB, int band);
    void setBandOn(float value, int band);

    // Audio thread, before a block: whether an editor shows the spectra. Without one the
    // analysers, the converter and the stretcher do no work, only the framing keeps in step; when
    // one comes the analysis starts with an empty history, and every frame of the audio from
    // then on is bit for bit what an analysis that never stopped makes of it.
    void setAnalysisShown(bool shown) noexcept;
    bool isAnalysisShown() const noexcept { return m_bAnalysisShown; }

    int getFrameCount() const;
    int getBinCount() const { return m_nBins; }
    float** getAveragedSpectra();

    int channelCount() const { return CAlgoBasis::m_nInputs; }
    const TarvioMono& notch(int channel, int band) const { return *m_pppNotches[channel][band]; }
    bool isBandOn(int band) const { return m_pnBandOn[band] != 0; }
    const TarvioMonoMotion& motion(int band) const { return m_motions[band]; }
    TarvioMonoLanes& lanes() { return m_lanes; }

protected:
    void processAudio(float** inputs, float** outputs, int frames) override;
    void processChunk(float** inputs, float** outputs, int frames) override;

private:
    void filterChunk(float** inputs, float** outputs, int frames);
    void analyseChunk(float** outputs, int frames);
    void skipAnalysers(int count) noexcept;
    void feedAnalysers(float** blocks, int count);
    void stepAnalysers(int fed);
    void publishAnalysis();
    float* nextHistoryRow() noexcept;

    int m_nBins = 0;
    std::vector<std::array<std::unique_ptr<TarvioMono>, kNumBands>> m_pppNotches;
    std::array<int, kNumBands> m_pnBandOn{};
    std::array<std::vector<TarvioMono*>, kNumBands> m_ppBandNotches;  // per band, every channel's
    std::vector<TarvioMonoMotion> m_motions;                          // per band
    TarvioMonoLanes m_lanes;                                          // the steady bands in one pass
    bool m_bAudioStarted = false;            // until the first chunk, band settings are taken at once
    std::vector<TarvioMono*> m_steadyBands;  // its band table, per chunk
    std::vector<std::unique_ptr<Analyse>> m_ppAnalysers;
    std::vector<SpectrumHistory> m_vRows;  // the analysers' rows while they are averaged
    ChannelArrays m_ppHistory;             // the channels' averaged rows, kSpectrumHistorySize of them
    int m_nFrames = 0;
    bool m_bAnalysisShown = true;
    bool m_bFirstRowsDue = false;  // shown again: the first block's transforms are not spread
    std::vector<std::vector<float>> m_ppAnalysisBuffers;
    std::vector<float*> m_analysisPointers;  // converter input: the chunk's unconverted rest
    std::vector<float*> m_analysisOutputs;   // converter output: the analysis buffers
    std::unique_ptr<mirrow::CResampler> m_pResampler;
    std::unique_ptr<Interpolate> m_pStretcher;
};
