/*
 * Checks that the accepted version range holds a single record, 2007-10-15 build 0, and that
 * records are ordered field by field from year down to build. A table drives the range check from
 * both sides, one deciding field at a time. The version constant that clients use must pass the
 * same check.
 */
#include "signal_utils/VersionRecord.h"

#include <gtest/gtest.h>

namespace
{
struct VersionCase
{
    mirrow::VersionRecord version;
    bool accepted;
};

class VersionRangeTest : public testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionRangeTest, AcceptsOnlyTheLibraryVersion)
{
    // The failure message prints all four fields, because the record alone would not show which
    // case failed.
    const auto& [version, accepted] = GetParam();
    EXPECT_EQ(mirrow::isVersionInRange(version), accepted)
        << version.year << '-' << version.month << '-' << version.day << '.' << version.build;
}

INSTANTIATE_TEST_SUITE_P(Records, VersionRangeTest,
                         testing::Values(VersionCase{{2007, 10, 15, 0}, true},
                                         // above the maximum, each field deciding in turn
                                         VersionCase{{2007, 10, 15, 1}, false}, VersionCase{{2007, 10, 16, 0}, false},
                                         VersionCase{{2007, 11, 1, 0}, false}, VersionCase{{2008, 1, 1, 0}, false},
                                         // below the minimum; a later field cannot outweigh an earlier one
                                         VersionCase{{2007, 10, 14, 99}, false}, VersionCase{{2007, 9, 30, 5}, false},
                                         VersionCase{{2006, 12, 31, 0}, false},
                                         // fields are signed
                                         VersionCase{{2007, 10, 15, -1}, false},
                                         VersionCase{{-2007, 10, 15, 0}, false}));

TEST(VersionRecordTest, ClientCopyMatchesTheLibrary)
{
    EXPECT_TRUE(mirrow::isVersionInRange(mirrow::kMirrowVersion));
    // Evaluated at compile time, so the comparison has to stay usable in constant expressions. The
    // earlier field decides: day 16 outranks day 15 although its build is -5.
    static_assert(mirrow::VersionRecord{2007, 10, 15, 0} < mirrow::VersionRecord{2007, 10, 16, -5});
    static_assert(mirrow::VersionRecord{2008, 1, 1, 0} > mirrow::VersionRecord{2007, 12, 31, 99});
}
}  // namespace
