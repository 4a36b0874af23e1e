#pragma once
// The numbers that the product and the editor background painted at build time
// (tools/build) must agree on. Plain constants; any thread.

inline constexpr int kNumBands = 3;                 // notch bands per channel
inline constexpr float kFrequencyScale = 20000.0f;  // Hz of a frequency entry's 1: the displays' top
inline constexpr float kLegendBottomDb = -140.0f;   // the colour legend's lowest level
// The legend's 140 dB against the spectrogram's 100: the legend scale's top is the display's
// top level times this, so the legend's bottom edge shows kLegendBottomDb / kLegendTopShare.
inline constexpr float kLegendTopShare = 1.39f;
