#pragma once
// Reading attribute values of the editor description, independent of the process locale.

#include <cstddef>
#include <cstdint>

// A decimal number ("." as the decimal point) after optional white space and sign, read in
// double precision; 0 when the text holds none or the number is not finite.
double readDouble(const char* text) noexcept;

// readDouble stored as a float; 0 for a number beyond the float range.
float readDecimal(const char* text) noexcept;

// readDouble with its fraction cut off (toward zero), clamped to 32 bits.
int32_t readTruncated(const char* text) noexcept;

// A signed decimal integer after optional white space, clamped to 32 bits; 0 when none.
int32_t readInteger(const char* text) noexcept;

// Up to count integers separated by single commas, each after optional white space ("%d,%d"...).
// Stores them from the first and answers how many were read; stops at the first mismatch.
int scanIntegers(const char* text, int32_t* values, int count) noexcept;

// Copies text into a field of size bytes, cut to size - 1 characters and NUL-terminated.
void copyText(char* field, std::size_t size, const char* text) noexcept;

template <std::size_t N>
void copyText(char (&field)[N], const char* text) noexcept
{
    copyText(field, N, text);
}
