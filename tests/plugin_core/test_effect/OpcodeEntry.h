#pragma once
// Table entries declared by the tests, the way the description declares them.

#include "plugin_core/OpcodeDesc.h"

#include <cstdio>

namespace test_effect
{
struct EntryFields
{
    float value = 0.0f;     // current and default value, natural units
    const char* name = "";  // name and friendly name
    int size = 4;           // 4: a plain float; otherwise a data entry of that many bytes
    int tracked = 1;
};

// An entry with its range and step (0: continuous); the other fields as a default record.
inline OpcodeDesc makeEntry(int index, float min, float max, float step, EntryFields fields = {})
{
    OpcodeDesc record;
    record.index = index;
    record.value = fields.value;
    record.defaultValue = fields.value;
    record.min = min;
    record.max = max;
    record.step = step;
    record.size = fields.size;
    record.tracked = fields.tracked;
    std::snprintf(record.name, sizeof record.name, "%s", fields.name);
    std::snprintf(record.friendlyName, sizeof record.friendlyName, "%s", fields.name);
    return record;
}
}  // namespace test_effect
