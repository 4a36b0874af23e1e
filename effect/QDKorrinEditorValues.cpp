/*
 * Turns power values into dB, edit values into text and a spectrogram click into a parameter
 * index, with no state beyond one constant.
 */
#include "effect/QDKorrinEditorValues.h"

#include "effect/QDKorrinParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// 10 to the power -14, whose level is -140 dB, so the curve meets kDisplayFloorDb without a step.
const float kPowerFloor = std::exp(-14.0f * std::log(10.0f));
}  // namespace

float powerToDb(float power) noexcept
{
    if (power <= kPowerFloor)
        return kDisplayFloorDb;
    return float(10.0 * std::log10(double(power)));
}

// Null rows are skipped. Converting a row twice would treat its dB values as powers.
void convertRowsToDb(float* const* rows, int32_t count, int32_t bins) noexcept
{
    for (int32_t j = 0; j < count; ++j)
        if (float* row = rows[j])
            for (int32_t k = 0; k < bins; ++k)
                row[k] = powerToDb(row[k]);
}

float analysedSignalRate(float hostRate, float lowRate) noexcept
{
    return hostRate > lowRate ? hostRate : lowRate;
}

void formatFrequencyText(float hz, char* text) noexcept
{
    const float rounded = std::trunc(hz + 0.5f);
    // Casting a value outside int's range is undefined, so such values print as 0.
    const int value = std::isfinite(rounded) && std::fabs(rounded) < 2.0e9f ? int(rounded) : 0;
    std::snprintf(text, 32, "%d Hz", value);
}

void formatDepthText(float dB, char* text) noexcept
{
    std::snprintf(text, 32, "%.2f dB", double(dB));
}

int32_t pickTarget(float band, float clickModeNormalized, float hz) noexcept
{
    // The negated comparison also rejects NaN.
    if (!(band >= 0.0f) || clickModeNormalized == 0.0f || std::isnan(clickModeNormalized))
        return -1;
    if (!(hz >= 0.0f) || hz >= kPickHighestHz)
        return -1;
    // Below 1 band 1, below 2 band 2, ..., the last band from there on.
    return kFreq1 + int(std::min(band, float(kNumBands - 1)));
}
