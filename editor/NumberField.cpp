#include "editor/NumberField.h"

#include "editor/EditorText.h"
#include "editor/description/DescriptionValues.h"
#include "plugin_core/NumberText.h"

#include <cmath>

// NaN fails both comparisons and is returned unchanged.
float clampToRange(float value, float min, float max) noexcept
{
    if (value > max)
        return max;
    if (value < min)
        return min;
    return value;
}

float naturalToNormalised(float value, float min, float max) noexcept
{
    const float range = max - min;
    if (range == 0.0f)
        return 0.0f;
    const float normalised = (value - min) / range;
    return std::isfinite(normalised) ? normalised : 0.0f;
}

float normalisedToNatural(float normalised, float min, float max) noexcept
{
    return min + normalised * (max - min);
}

float readTypedNumber(char* text) noexcept
{
    decimalCommaToPoint(text);
    float value = 0.0f;
    scanNumber(text, value);
    return value;
}

void convertTypedNumber(char* input, std::size_t inputSize, char* output, std::size_t outputSize) noexcept
{
    if (input == nullptr)
        return;
    // The number is read before formatFixed overwrites the buffer, so input can be both source and
    // target: "3,14" becomes "3.1".
    formatFixed(readTypedNumber(input), 1, input, inputSize);
    if (output != nullptr)
        copyText(output, outputSize, input);
}
