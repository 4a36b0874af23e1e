/*
 * Tests one version record for equality with the framework's constant and another against the
 * library's accepted range, where a failure is shown in an error box.
 */
#include "plugin_core/HalvexVersion.h"

#include "plugin_core/AssertBox.h"

#include <cstdio>

bool isHalvexVersion(const VersionRecord& version) noexcept
{
    return version == kHalvexVersion;
}

void checkMirrowVersion(const VersionRecord& version)
{
    if (mirrow::isVersionInRange(version))
        return;
    char number[64];
    std::snprintf(number, sizeof number, "%d. %d. %d. %d", version.year, version.month, version.day, version.build);
    char text[96];
    std::snprintf(text, sizeof text, "Please check version: %s", number);
    assertBox(false, text, "Mirrow");
}
