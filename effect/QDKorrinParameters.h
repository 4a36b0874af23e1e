#pragma once

#include "resources/ProductConstants.h"

// Table entries of the effect, shared by the plug-in, its algorithm driver and its editor. Each
// per-band kind has kNumBands entries in band order: band b's centre is kFreq1 + b.
enum QDKorrinParameter : int
{
    kFreq1 = 0,                        // band centre frequencies as a fraction of kFrequencyScale
    kRed1 = kFreq1 + kNumBands,        // band reductions in dB
    kBandOn1 = kRed1 + kNumBands,      // band switches, 0 or 1
    kColorTop = kBandOn1 + kNumBands,  // dB level at the top of the displays' colour scale
    kClickMode,                        // band-pick mode switch
    kClickBand,                        // band chosen for band picking (internal, stored)
    // Message number of the spectrum hand-over: data is a float*[n] table of rows of
    // kSpectrumBins power values, oldest first, n the kSpectrumCount entry's value (0 to
    // kSpectrumHistorySize); size = n x kSpectrumBins x 4.
    kSpectrumData,
    kSpectrumCount,  // spectrum frames in the current hand-over

    kNumControlsVST = kColorTop + 2,
    kNumStoredOpcodes = kClickBand + 1,
    kNumOpcodes = kSpectrumCount + 1,

    // The band entries as the description declares them, by name.
    kFreq2 = kFreq1 + 1,
    kFreq3,
    kRed2 = kRed1 + 1,
    kRed3,
    kBandOn2 = kBandOn1 + 1,
    kBandOn3,
};

// The description declares Freq1..3, Red1..3 and BandOn1..3 and places a panel per band, and a
// stored program holds 12 entries, as the chunks of every build so far do: another band count
// needs a new description and a new chunk format.
static_assert(kFreq3 + 1 == kRed1 && kRed3 + 1 == kBandOn1 && kBandOn3 + 1 == kColorTop,
              "the description names three entries of each per-band kind");
static_assert(kNumStoredOpcodes == 12, "stored programs and chunks hold 12 entries");

constexpr int kNumPrograms = 10;
constexpr int kMaxChannels = 6;
