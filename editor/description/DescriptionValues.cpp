#include "editor/description/DescriptionValues.h"

#include <charconv>
#include <cmath>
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
}  // namespace

double readDouble(const char* text) noexcept
{
    if (text == nullptr)
        return 0.0;
    while (isSpace(*text))
        ++text;
    if (*text == '+' && text[1] != '-')
        ++text;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    if (error != std::errc() || end == text || !std::isfinite(value))
        return 0.0;
    return value;
}

float readDecimal(const char* text) noexcept
{
    const double value = readDouble(text);
    return std::fabs(value) <= double(std::numeric_limits<float>::max()) ? static_cast<float>(value) : 0.0f;
}

int32_t readTruncated(const char* text) noexcept
{
    const double value = std::trunc(readDouble(text));
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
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
    if (n > size - 1)
        n = size - 1;
    if (n > 0)
        std::memcpy(field, text, n);
    field[n] = '\0';
}
