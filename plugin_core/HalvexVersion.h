#pragma once

#include "signal_utils/VersionRecord.h"

using mirrow::VersionRecord;

// The effect framework's version; a derived effect tests its compiled-in copy against it.
inline constexpr VersionRecord kHalvexVersion{2003, 4, 30, 0};

// True when every field of version equals kHalvexVersion's.
bool isHalvexVersion(const VersionRecord& version) noexcept;

// The framework's test of the sample-processing library it was built with: unless the library
// accepts version, an error box titled "Mirrow" asks to check it. Set-up thread; returns once the
// box is closed.
void checkMirrowVersion(const VersionRecord& version);
