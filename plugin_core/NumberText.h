#pragma once

// Reading numbers typed by the user or sent by the host, independent of the process locale.

// Reads a decimal number from the start of text (leading white space and a sign allowed, the
// rest after the number ignored), as "%f" would in the "C" locale. Answers false, leaving
// value unchanged, when text is null, holds no number, or the number is not finite.
bool scanNumber(const char* text, float& value) noexcept;

// Replaces every ',' in text by '.', so that a decimal comma reads as a decimal point.
void decimalCommaToPoint(char* text) noexcept;
