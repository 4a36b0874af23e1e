#pragma once
// Texts the editor hands to controls and to Windows: numbers written independently of the
// process locale into bounded buffers, and description texts made valid UTF-8 (and UTF-16).
// Plain functions; any thread, no allocation.

#include <cstddef>

// Text buffers of value displays, number fields and edit conversions.
inline constexpr std::size_t kValueTextSize = 256;
// A tooltip or title of the description (up to 254 code-page characters) as UTF-8, at most
// 3 bytes per character, with its terminating zero.
inline constexpr std::size_t kUtf8TextSize = 1024;
// The same text in UTF-16 units with the terminator.
inline constexpr std::size_t kWideTextSize = 512;

// value with the given number of decimals ("%.*f" in the "C" locale) into size bytes; a text
// that does not fit, or a value that is not finite, leaves the buffer empty. Answers the length.
std::size_t formatFixed(float value, int decimals, char* text, std::size_t size) noexcept;

// A description text as UTF-8 into size bytes. A UTF-8 description keeps its valid sequences;
// any other byte (the accented letters that text escapes resolve to) is read as Windows-1252.
// A description in the system code page is converted from it. Answers false, leaving the
// buffer empty, when the text does not fit or cannot be converted.
bool descriptionTextToUtf8(const char* text, bool descriptionIsUtf8, char* utf8, std::size_t size) noexcept;

// UTF-8 into UTF-16 units of the platform's wide-character calls, sized in units. Answers false,
// leaving the buffer empty, when the conversion fails.
bool utf8ToWide(const char* utf8, void* wide, std::size_t units) noexcept;
