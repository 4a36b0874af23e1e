/*
 * Accepts a client version that lies within the inclusive library bounds.
 */
#include "signal_utils/VersionRecord.h"

namespace mirrow
{
bool isVersionInRange(const VersionRecord& version) noexcept
{
    return kMirrowVersionMin <= version && version <= kMirrowVersionMax;
}
}  // namespace mirrow
