/*
 * Parses and prepares number text; scanNumber accepts only a decimal point, so "0,5" reads as 0
 * unless decimalCommaToPoint runs first.
 */
#include "plugin_core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

bool scanNumber(const char* text, float& value) noexcept
{
    if (!text)
        return false;
    const char* first = text;
    while (*first == ' ' || (*first >= '\t' && *first <= '\r'))
        ++first;
    // std::from_chars takes no leading plus, so it is skipped; "+-5" keeps it and fails.
    if (*first == '+' && first[1] != '-')
        ++first;
    float number = 0.0f;
    const auto [end, error] = std::from_chars(first, first + std::strlen(first), number);
    if (error != std::errc() || end == first || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

void decimalCommaToPoint(char* text) noexcept
{
    if (!text)
        return;
    for (; *text; ++text)
        if (*text == ',')
            *text = '.';
}
