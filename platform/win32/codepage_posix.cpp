// Stand-in of the Win32 text conversions: UTF-8 and Windows-1252 (the ANSI code page) to and
// from UTF-16, with Win32's argument checks, counts and replacement rules.
#include <cstring>

#include "platform/win32/win32_api.h"

namespace
{

// Converts text in either direction by pushing one result unit at a time into a CUnitSink, which
// both counts and stores. The two public functions reject bad arguments first, then settle the
// input length, then loop over the input. Towards UTF-16, UTF-8 bytes go through decodeUtf8 and
// putUtf16, while ANSI bytes are looked up in k1252High. Towards bytes, surrogate pairs are joined
// before putUtf8, while ANSI output asks ansiByte for each unit. Zero is the failure answer
// throughout, and no state outlives a call.
constexpr char32_t kReplacement = 0xFFFD;
constexpr UINT kWindows1252 = 1252;

// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same value.
constexpr char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isAnsi(UINT codePage) noexcept
{
    return codePage == CP_ACP || codePage == kWindows1252;
}

// Counts units always; stores them while they fit. A full count with no room is a failure.
template <typename Unit>
class CUnitSink
{
public:
    CUnitSink(Unit* target, int capacity) noexcept : m_pTarget(target), m_nCapacity(capacity) {}

    void put(Unit unit) noexcept
    {
        // Capacity 0 is the measuring mode: the target is not touched, so it may be null, and the
        // count becomes the size the caller needs.
        if (m_nCapacity != 0)
        {
            if (m_nCount < m_nCapacity)
            {
                m_pTarget[m_nCount] = unit;
            }
            else
            {
                // Sticky: with room for two units and three put, the first two stay in the target
                // but result() answers 0.
                m_bOverflow = true;
            }
        }
        ++m_nCount;
    }

    int result() const noexcept { return m_bOverflow ? 0 : m_nCount; }

private:
    Unit* m_pTarget;
    int m_nCapacity;
    int m_nCount = 0;
    bool m_bOverflow = false;
};

// One code point from UTF-8 at text[0..length); *used is the bytes consumed (the maximal
// subpart of an ill-formed sequence). Answers kReplacement with *valid false when ill-formed.
char32_t decodeUtf8(const unsigned char* text, int length, int* used, bool* valid) noexcept
{
    // Reads the first byte unconditionally, so length must be at least 1; the caller's loop
    // condition ensures that.
    const unsigned char lead = text[0];
    *used = 1;
    *valid = true;
    if (lead < 0x80)
        return lead;
    int trail = 0;
    // Bounds for the next trail byte. Some leads narrow them for the first trail byte alone; the
    // loop then restores the full 0x80..0xBF.
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    // 0xC0 and 0xC1 are left out because they could only spell values below 0x80, which must take
    // one byte.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        trail = 1;
        value = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        trail = 2;
        value = lead & 0x0F;
        // A second byte below 0xA0 would spell a value under 0x800, which has a shorter form.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        trail = 3;
        value = lead & 0x07;
        // A second byte below 0x90 would spell a value under 0x10000, which has a shorter form.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    }
    else
    {
        *valid = false;
        return kReplacement;
    }
    for (int k = 1; k <= trail; ++k)
    {
        // The length test comes first so that a truncated sequence is not read past its end. k
        // equals the bytes accepted so far: E2 82 41 consumes two, and 41 is then decoded on its
        // own.
        if (k >= length || text[k] < low || text[k] > high)
        {
            *used = k;
            *valid = false;
            return kReplacement;
        }
        // Each trail byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (text[k] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    *used = trail + 1;
    return value;
}

void putUtf16(CUnitSink<WCHAR>& sink, char32_t value) noexcept
{
    if (value < 0x10000)
    {
        sink.put(static_cast<WCHAR>(value));
    }
    else
    {
        // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give
        // DE00.
        value -= 0x10000;
        sink.put(static_cast<WCHAR>(0xD800 + (value >> 10)));
        sink.put(static_cast<WCHAR>(0xDC00 + (value & 0x3FF)));
    }
}

// Expects no surrogate values; WideCharToMultiByte joins or replaces them beforehand.
void putUtf8(CUnitSink<char>& sink, char32_t value) noexcept
{
    if (value < 0x80)
    {
        sink.put(static_cast<char>(value));
    }
    else if (value < 0x800)
    {
        // U+00E9 becomes C3 A9.
        sink.put(static_cast<char>(0xC0 | (value >> 6)));
        sink.put(static_cast<char>(0x80 | (value & 0x3F)));
    }
    else if (value < 0x10000)
    {
        sink.put(static_cast<char>(0xE0 | (value >> 12)));
        sink.put(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        sink.put(static_cast<char>(0x80 | (value & 0x3F)));
    }
    else
    {
        sink.put(static_cast<char>(0xF0 | (value >> 18)));
        sink.put(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        sink.put(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        sink.put(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

// The Windows-1252 byte of a UTF-16 unit, or -1 when it has none.
int ansiByte(char16_t unit) noexcept
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    // The table is searched backwards from unit to byte: U+20AC sits at index 0 and gives 0x80.
    // Surrogates are not in it, so a pair yields -1 twice and two default characters.
    for (int i = 0; i < 32; ++i)
    {
        if (k1252High[i] == unit)
            return 0x80 + i;
    }
    return -1;
}

bool isHighSurrogate(char16_t unit) noexcept
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) noexcept
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int wideLength(LPCWCH text) noexcept
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH source, int sourceBytes, LPWSTR target, int targetChars)
{
    // Converting in place is refused, since writing the output would overwrite input not yet read.
    if (source == nullptr || sourceBytes == 0 || targetChars < 0 || (target == nullptr && targetChars != 0) ||
        static_cast<const void*>(source) == static_cast<const void*>(target))
    {
        return 0;
    }
    if ((codePage != CP_UTF8 && !isAnsi(codePage)) || (flags & ~MB_ERR_INVALID_CHARS) != 0)
    {
        return 0;
    }
    // A negative count means a terminated string, and the terminator is converted and counted too:
    // "ab" with -1 answers 3. With an explicit count nothing is appended.
    const int length = sourceBytes < 0 ? static_cast<int>(std::strlen(source)) + 1 : sourceBytes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    CUnitSink<WCHAR> sink(target, targetChars);
    for (int i = 0; i < length;)
    {
        if (isAnsi(codePage))
        {
            const unsigned char byte = bytes[i++];
            sink.put(byte >= 0x80 && byte <= 0x9F ? k1252High[byte - 0x80] : byte);
            continue;
        }
        int used = 0;
        bool valid = true;
        const char32_t value = decodeUtf8(bytes + i, length - i, &used, &valid);
        // Strict mode gives up at the first bad sequence; units already stored stay in the target.
        if (!valid && (flags & MB_ERR_INVALID_CHARS) != 0)
            return 0;
        putUtf16(sink, value);
        // used is at least 1 even for ill-formed input, so the loop always advances.
        i += used;
    }
    return sink.result();
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH source, int sourceChars, LPSTR target, int targetBytes,
                        LPCCH defaultChar, LPBOOL usedDefaultChar)
{
    if (source == nullptr || sourceChars == 0 || targetBytes < 0 || (target == nullptr && targetBytes != 0) ||
        static_cast<const void*>(source) == static_cast<const void*>(target))
    {
        return 0;
    }
    if (codePage == CP_UTF8)
    {
        // UTF-8 has no default character.
        if (defaultChar != nullptr || usedDefaultChar != nullptr)
            return 0;
        if ((flags & ~WC_ERR_INVALID_CHARS) != 0)
            return 0;
    }
    else if (!isAnsi(codePage) || flags != 0)
    {
        return 0;
    }
    const int length = sourceChars < 0 ? wideLength(source) + 1 : sourceChars;
    CUnitSink<char> sink(target, targetBytes);
    bool usedDefault = false;
    for (int i = 0; i < length; ++i)
    {
        const char16_t unit = source[i];
        if (codePage != CP_UTF8)
        {
            const int byte = ansiByte(unit);
            if (byte < 0)
                usedDefault = true;
            sink.put(byte >= 0 ? static_cast<char>(byte) : (defaultChar != nullptr ? *defaultChar : '?'));
            continue;
        }
        char32_t value = unit;
        // A high surrogate in the last position has no partner to read and counts as unpaired.
        if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(source[i + 1]))
        {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            value = 0x10000 + ((unit - 0xD800) << 10) + (source[i + 1] - 0xDC00);
            ++i;
        }
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
        {
            if ((flags & WC_ERR_INVALID_CHARS) != 0)
                return 0;
            // An unpaired surrogate comes out as the three bytes EF BF BD.
            value = kReplacement;
        }
        putUtf8(sink, value);
    }
    // Written even when the target overflowed and the answer is 0.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    return sink.result();
}
