/*
 * Loads tables of PNG resources embedded in the test program and checks which ids get a bitmap,
 * which bitmap becomes the background and who owns the bitmaps afterwards. Each test fills a table
 * through load, which takes the ids, their number, a background id and an alpha switch, then looks
 * bitmaps up by id. A background id of -1 leaves the choice to the table, which takes the lowest
 * usable id.
 */
#include "editor/CBitmapTable.h"

#include <gtest/gtest.h>

#include <vector>

// The test program embeds PNG 1001 (45 x 51), 1003 (3 x 2) and 1004 (not a PNG).

TEST(CBitmapTable, DenseTableWithHolesInAnyOrder)
{
    const std::vector<std::vector<uint32_t>> orders = {{1003, 1001, 1004}, {1001, 1003, 1004}, {1004, 1003, 1001}};
    for (const std::vector<uint32_t>& ids : orders)
    {
        CBitmapTable table;
        EXPECT_EQ(0, table.load(ids.data(), int(ids.size()), -1, true));
        EXPECT_EQ(1001, table.getLowestId());
        // The count is the span of ids, not the number loaded: 1004 - 1001 + 1 = 4, with 1002 as a
        // hole.
        EXPECT_EQ(4, table.getCount());
        ASSERT_NE(nullptr, table.getBackground());
        EXPECT_EQ(table.getBitmap(1001), table.getBackground());
        EXPECT_EQ(45, table.getBackground()->getWidth());
        EXPECT_EQ(51, table.getBackground()->getHeight());
        // 1000 and 1005 lie just outside the span and 1002 is the hole within it; each lookup has
        // to give null.
        for (int32_t absent : {1000, 1002, 1005, -1})
            EXPECT_EQ(nullptr, table.getBitmap(absent)) << absent;
        ASSERT_NE(nullptr, table.getBitmap(1003));
        EXPECT_EQ(1003, table.getBitmap(1003)->getResourceId());
        EXPECT_EQ(3, table.getBitmap(1003)->getWidth());
    }
}

TEST(CBitmapTable, UnreadableOrMissingPngStillGetsAnEmptyBitmap)
{
    const uint32_t ids[] = {1004, 1500};
    CBitmapTable table;
    table.load(ids, 2, 1500, true);
    for (int32_t id : {1004, 1500})
    {
        const CBitmap* bitmap = table.getBitmap(id);
        ASSERT_NE(nullptr, bitmap) << id;
        EXPECT_FALSE(bitmap->isLoaded());
        EXPECT_EQ(0, bitmap->getWidth());
    }
    EXPECT_EQ(table.getBitmap(1500), table.getBackground());
}

TEST(CBitmapTable, ReleaseEmptiesAndKeepsBitmapsOthersHold)
{
    const uint32_t ids[] = {1001, 1003};
    CBitmapTable table;
    table.load(ids, 2, 1003, true);
    CBitmap* held = table.getBitmap(1001);
    // Adds the test's own reference, so the bitmap outlives the table. The count of 1 below proves
    // that two releases gave back the table's single reference once.
    held->remember();
    table.release();
    EXPECT_EQ(nullptr, table.getBitmap(1001));
    EXPECT_EQ(nullptr, table.getBackground());
    EXPECT_EQ(0, table.getCount());
    table.release();
    EXPECT_EQ(1, held->getNbReference());
    EXPECT_EQ(45, held->getWidth());
    held->forget();
}

TEST(CBitmapTable, LoadOptions)
{
    CBitmapTable table;
    EXPECT_EQ(0, table.load(nullptr, 0, -1, true));
    EXPECT_EQ(nullptr, table.getBackground());

    const uint32_t ids[] = {1003, 1001, 1003};
    table.load(ids, 3, 1001, false);
    EXPECT_EQ(3, table.getCount());  // the repeated id adds nothing
    // The switch is inverted on its way: false for alpha in load reads back as true from
    // getNoAlpha.
    EXPECT_TRUE(table.getBitmap(1001)->getNoAlpha());
    EXPECT_TRUE(table.getBitmap(1003)->getNoAlpha());
    EXPECT_EQ(1003, table.getBitmap(1003)->getResourceId());

    table.load(ids, 2, -1, true);  // loading again replaces the table
    EXPECT_FALSE(table.getBitmap(1001)->getNoAlpha());
    EXPECT_EQ(table.getBitmap(1001), table.getBackground());
}

TEST(CBitmapTable, IdsBeyondResourceNamesAreLeftOut)
{
    // Integer resource names end at 65535, so 65536 is the first id to drop out. Were the large
    // ids kept, a table spanning from 1001 would need billions of slots.
    const uint32_t ids[] = {2000000000u, 1001, 65536, 0xFFFFFFFFu};
    CBitmapTable table;
    table.load(ids, 4, -1, true);
    EXPECT_EQ(1, table.getCount());
    EXPECT_EQ(table.getBitmap(1001), table.getBackground());
    EXPECT_EQ(nullptr, table.getBitmap(65536));

    // If every id drops out, the table ends up as empty as after a load of no ids.
    const uint32_t none[] = {70000};
    table.load(none, 1, -1, true);
    EXPECT_EQ(0, table.getCount());
    EXPECT_EQ(nullptr, table.getBackground());
}

TEST(CBitmapTable, CompareIdsOrdersAscending)
{
    EXPECT_EQ(-1, CBitmapTable::compareIds(1001, 1002));
    EXPECT_EQ(1, CBitmapTable::compareIds(1002, 1001));
    EXPECT_EQ(0, CBitmapTable::compareIds(7, 7));
    EXPECT_EQ(-1, CBitmapTable::compareIds(INT32_MIN, 1));  // no wrap-around of the difference
}
