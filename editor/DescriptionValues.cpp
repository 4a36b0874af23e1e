#include "editor/DescriptionValues.h"

#include "plugin_core/NumberText.h"

#include <cstring>
#include <limits>

namespace
{
bool isSpace(char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Reads one integer at *cursor; moves the cursor past it. False when no digit follows.
bool readIntegerAt(const char*& cursor, int32_t& value) noexcept
{
    const char* p = cursor;
    while (isSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!isDigit(*p))
        return false;
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    for (; isDigit(*p); ++p)
        if (magnitude < kLimit)
            magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > kLimit)
        magnitude = kLimit;
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max())
        signedValue = std::numeric_limits<int32_t>::max();
    value = static_cast<int32_t>(signedValue);
    cursor = p;
    return true;
}
} // namespace

float readDecimal(const char* text) noexcept
{
    float value = 0.0f;
    scanNumber(text, value);
    return value;
}

int32_t readInteger(const char* text) noexcept
{
    int32_t value = 0;
    if (text != nullptr)
        readIntegerAt(text, value);
    return value;
}

int scanIntegers(const char* text, int32_t* values, int count) noexcept
{
    if (text == nullptr)
        return 0;
    int read = 0;
    // "10,20,x" with room for four gives 2 and leaves values[2] as it was. A space before a comma
    // ends the scan.
    while (read < count && readIntegerAt(text, values[read]))
    {
        ++read;
        if (read < count)
        {
            if (*text != ',')
                break;
            ++text;
        }
    }
    return read;
}

void copyText(char* field, std::size_t size, const char* text) noexcept
{
    if (size == 0)
        return;
    std::size_t n = text != nullptr ? std::strlen(text) : 0;
    // Longer text is cut to leave room for the terminator; null text gives an empty field.
    if (n > size - 1)
        n = size - 1;
    if (n > 0)
        std::memcpy(field, text, n);
    field[n] = '\0';
}
