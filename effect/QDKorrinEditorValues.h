#pragma once
// The product editor's value rules, free of any view: spectra to dB, the spectrogram's frame rate,
// the band edits' texts and the band that band picking tunes.
// Any thread; nothing allocates.

#include "resources/ProductConstants.h"

#include <cstdint>

inline constexpr float kDisplayFloorDb = -140.0f;
inline constexpr float kPickHighestHz = kFrequencyScale;  // picking stops below this frequency

// Power to dB: 10 log10(power) in double precision, kDisplayFloorDb at or below 1e-14.
float powerToDb(float power) noexcept;
void convertRowsToDb(float* const* rows, int32_t count, int32_t bins) noexcept;

inline constexpr float kSpectrogramSeconds = 3.0f;

// The rate of the signal the analysis takes its frames from: the host's, or lowRate when the
// host runs slower (the analysis then converts its signal up to lowRate).
float analysedSignalRate(float hostRate, float lowRate) noexcept;

// "%d Hz" of the value rounded half up; "%.2f dB". text holds at least 32 bytes.
void formatFrequencyText(float hz, char* text) noexcept;
void formatDepthText(float dB, char* text) noexcept;

// The frequency entry that band picking sets for the chosen band (its natural value: below 1
// band 1, below 2 band 2, else band 3), or -1: no band (below 0 or not a number), pick mode off
// (normalised 0), or a frequency below 0, at or above kPickHighestHz or not a number.
int32_t pickTarget(float band, float clickModeNormalized, float hz) noexcept;
