#pragma once
// The level of single frequencies in processed audio.

#include <vector>

// Level in dBFS of a sine at hz in the samples: the Hann-windowed transform at that frequency,
// scaled so that a full-scale sine reads 0 dBFS; averaged in power over the channels. A frequency
// at or above half the rate, or no samples, reads -inf. Pure; any thread.
double toneLevelDb(const std::vector<std::vector<float>>& channels, int sampleRate, double hz);
