#pragma once

#include "plugin_core/CSharedValue.h"

#include <cstdint>

// One entry of the parameter table. A default-constructed record is the table's template.
// Thread: filled on the GUI thread before use; afterwards only `value` and `changed` change,
// from either thread (they are shared values, see COpcodesBasis).
struct OpcodeDesc
{
    static constexpr int kTextSize = 64;
    static constexpr int kLocaleSize = 32;

    std::int32_t index = -1;
    CSharedValue<float> value = 0.0f;  // natural units
    float min = 0.0f;
    float max = 1.0f;
    float step = 0.1f;                  // 0: continuous
    char name[kTextSize] = {};          // referred to by controls
    char friendlyName[kTextSize] = {};  // reported to the host
    char label[kTextSize] = {};         // unit, UTF-8
    std::int32_t style = -1;            // 0 automatable, 1 controlable, 2 external, 3 other; -1 undeclared
    std::int32_t tracked = 1;
    std::int32_t size = 4;  // 4: plain float in `value`; otherwise a data entry
    std::int32_t nTracks = 0;
    float defaultValue = 0.0f;
    CSharedValue<std::int32_t> changed = 1;
    float invRange = 1.0f;
    float numSteps = 100.0f;
    std::int32_t controlIndex = -1;
    char locale[kLocaleSize] = "Ansi";
    std::uint8_t utf8 = 0;
};
