#pragma once

#include "signal_utils/VersionRecord.h"

using mirrow::VersionRecord;

// The effect framework's version; a derived effect tests its compiled-in copy against it.
inline constexpr VersionRecord kHalvexVersion{2003, 4, 30, 0};

// True when every field of version equals kHalvexVersion's.
bool isHalvexVersion(const VersionRecord& version) noexcept;
