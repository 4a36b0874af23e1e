/*
 * Turns numbers and description texts into bounded, zero-terminated buffers. descriptionTextToUtf8
 * picks one of two paths: repairUtf8 walks a UTF-8 description sequence by sequence, and
 * codePageToUtf8 takes a code-page description through UTF-16. utf8ToWide carries UTF-8 on to
 * UTF-16 units. A description text that does not fit is given up as a whole, not cut, and its
 * buffer is emptied.
 */
#include "editor/EditorText.h"

#include "platform/win32/win32_api.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace
{
// Windows-1252 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of the valid UTF-8 sequence at text, 0 when none starts there.
std::size_t utf8SequenceLength(const unsigned char* text) noexcept
{
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 are left out: they could only begin two-byte forms of codes below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    }
    else
    {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        // The terminating zero fails this test as well, so a sequence cut off by the end of the
        // text is never read past it.
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (text[i] & 0x3F);
    }
    // Refuses codes written longer than needed, surrogates and codes past the Unicode range. E0 80
    // 80, for example, decodes to 0, below the minimum of 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Appends the UTF-8 form of code; false when it does not fit with a terminator.
bool appendUtf8(char32_t code, char* out, std::size_t size, std::size_t& used) noexcept
{
    // Three bytes are enough: the codes passed in are single bytes, entries of kCp1252High or
    // 0xFFFD, all below 0x10000.
    unsigned char bytes[3];
    std::size_t n = 0;
    if (code < 0x80)
    {
        bytes[n++] = static_cast<unsigned char>(code);
    }
    else if (code < 0x800)
    {
        bytes[n++] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[n++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    else
    {
        bytes[n++] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[n++] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    if (used + n >= size)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        out[used++] = static_cast<char>(bytes[i]);
    return true;
}

// Each byte that starts no valid sequence is re-encoded alone, and the scan resumes at the very
// next byte. On false the output is left unterminated; the caller empties it.
bool repairUtf8(const char* text, char* utf8, std::size_t size) noexcept
{
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    std::size_t used = 0;
    while (*in != 0)
    {
        const std::size_t length = utf8SequenceLength(in);
        if (length > 0)
        {
            // Tested for the whole sequence before any byte is copied, so no character is split;
            // equality fails because the terminator needs a byte.
            if (used + length >= size)
                return false;
            for (std::size_t i = 0; i < length; ++i)
                utf8[used++] = static_cast<char>(in[i]);
            in += length;
            continue;
        }
        char32_t code = *in;
        // From 0xA0 up, Windows-1252 equals the Unicode code: 0xE9 becomes C3 A9. Below that the
        // table decides: 0x80 becomes 0x20AC, and the unassigned 0x81 becomes 0xFFFD.
        if (code >= 0x80 && code < 0xA0)
            code = kCp1252High[code - 0x80] != 0 ? kCp1252High[code - 0x80] : char32_t(0xFFFD);
        if (!appendUtf8(code, utf8, size, used))
            return false;
        ++in;
    }
    utf8[used] = '\0';
    return true;
}

bool codePageToUtf8(const char* text, char* utf8, std::size_t size) noexcept
{
    WCHAR wide[kWideTextSize];
    // Length -1 converts the terminator too, so both results end in zero, and a text of more than
    // kWideTextSize units including it fails.
    if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, int(kWideTextSize)) <= 0)
        return false;
    return WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, int(size), nullptr, nullptr) > 0;
}
}  // namespace

std::size_t formatFixed(float value, int decimals, char* text, std::size_t size) noexcept
{
    if (text == nullptr || size == 0)
        return 0;
    text[0] = '\0';
    if (!std::isfinite(value))
        return 0;
    // to_chars writes no terminator, so the last byte is held back for it.
    const auto [end, error] = std::to_chars(text, text + size - 1, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return 0;
    *end = '\0';
    return std::size_t(end - text);
}

bool descriptionTextToUtf8(const char* text, bool descriptionIsUtf8, char* utf8, std::size_t size) noexcept
{
    if (utf8 == nullptr || size == 0)
        return false;
    utf8[0] = '\0';
    if (text == nullptr)
        return false;
    const bool done = descriptionIsUtf8 ? repairUtf8(text, utf8, size) : codePageToUtf8(text, utf8, size);
    // A failed conversion may already have written part of the text.
    if (!done)
        utf8[0] = '\0';
    return done;
}

bool utf8ToWide(const char* utf8, void* wide, std::size_t units) noexcept
{
    auto* out = static_cast<WCHAR*>(wide);
    if (out == nullptr || units == 0)
        return false;
    out[0] = 0;
    if (utf8 == nullptr || MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out, int(units)) <= 0)
    {
        out[0] = 0;
        return false;
    }
    return true;
}
