#pragma once
// The number field's arithmetic, apart from its control: natural values on [min, max], their
// normalised form, and numbers read from typed text with a decimal point or comma.
// Plain functions; any thread.

#include <cstddef>

// Above max gives max, else below min gives min.
float clampToRange(float value, float min, float max) noexcept;
// (value - min) / (max - min); 0 for an empty range (max == min) or a result that is not finite.
float naturalToNormalised(float value, float min, float max) noexcept;
float normalisedToNatural(float normalised, float min, float max) noexcept;
// Turns every ',' of text into '.' (in place) and reads the number at its start; 0 when none.
float readTypedNumber(char* text) noexcept;
// The field's edit conversion: input becomes "%.1f" of its number; output, of size bytes, a copy.
void convertTypedNumber(char* input, std::size_t inputSize, char* output, std::size_t outputSize) noexcept;
