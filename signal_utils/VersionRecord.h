#pragma once

#include <compare>
#include <cstdint>

namespace mirrow
{
// A library version: compared field by field in declaration order, the first differing field
// deciding. Plain value type, usable from any thread.
struct VersionRecord
{
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t build;

    friend constexpr auto operator<=>(const VersionRecord&, const VersionRecord&) = default;
};

// The version a client compiles into itself and hands to isVersionInRange.
inline constexpr VersionRecord kMirrowVersion{2007, 10, 15, 0};

// The client versions this build of the library accepts.
inline constexpr VersionRecord kMirrowVersionMin{2007, 10, 15, 0};
inline constexpr VersionRecord kMirrowVersionMax{2007, 10, 15, 0};

// True when kMirrowVersionMin <= version <= kMirrowVersionMax.
bool isVersionInRange(const VersionRecord& version) noexcept;
}  // namespace mirrow
