#include "plugin_core/HalvexVersion.h"

bool isHalvexVersion(const VersionRecord& version) noexcept
{
    return version == kHalvexVersion;
}
