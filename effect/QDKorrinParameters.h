#pragma once

// Table entries of the effect, shared by the plug-in, its algorithm driver and its editor.
enum QDKorrinParameter : int
{
    kFreq1 = 0,  // band centre frequencies as a fraction of kFrequencyScale
    kFreq2,
    kFreq3,
    kRed1,  // band reductions in dB
    kRed2,
    kRed3,
    kBandOn1,  // band switches, 0 or 1
    kBandOn2,
    kBandOn3,
    kColorTop,       // dB level at the top of the displays' colour scale
    kClickMode,      // band-pick mode switch
    kClickBand,      // band chosen for band picking (internal, stored)
    kSpectrumData,   // message number of the spectrum hand-over: data is a float*[n] table of
                     // rows of kSpectrumBins power values, oldest first, n the kSpectrumCount
                     // entry's value (0 to kSpectrumHistorySize); size = n x kSpectrumBins x 4
    kSpectrumCount,  // spectrum frames in the current hand-over

    kNumControlsVST = kColorTop + 2,
    kNumStoredOpcodes = kClickBand + 1,
    kNumOpcodes = kSpectrumCount + 1,
};

constexpr int kNumPrograms = 10;
constexpr int kNumBands = 3;
constexpr int kMaxChannels = 6;
constexpr float kFrequencyScale = 20000.0f;  // Hz per unit of a frequency entry
