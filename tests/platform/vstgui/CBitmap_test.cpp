/*
 * Loads embedded PNG resources by id and checks size, pixel order and the empty result when
 * loading fails, then checks the reference counting that decides when toolkit objects are deleted.
 */
#include "platform/vstgui/CBitmap.h"

#include <gtest/gtest.h>

// The test program embeds PNG 1001 (45 x 51, its top-left pixel transparent) and 1004 (not a PNG).

TEST(CBitmap, LoadsThePngResourceOfItsId)
{
    auto* bitmap = new CBitmap(CResourceDescription(1001));
    ASSERT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(1001, bitmap->getResourceId());
    EXPECT_EQ(45, bitmap->getWidth());
    EXPECT_EQ(51, bitmap->getHeight());
    // Four bytes per pixel in the order red, green, blue, alpha, and 45 pixels per row. So p[7] is
    // the alpha of (1, 0), and 4 * 45 + 1 = 181 is the green of (0, 1).
    const uint8_t* p = bitmap->image().pixels();
    EXPECT_EQ(0, p[3]);  // (0, 0) transparent
    EXPECT_EQ(5, p[4]);  // (1, 0): red 5 x
    EXPECT_EQ(255, p[7]);
    EXPECT_EQ(5, p[4 * 45 + 1]);  // (0, 1): green 5 y
    EXPECT_FALSE(bitmap->getNoAlpha());
    bitmap->setNoAlpha(true);
    EXPECT_TRUE(bitmap->getNoAlpha());
    bitmap->forget();
}

TEST(CBitmap, MissingOrUnreadableResourceGivesAnEmptyBitmap)
{
    // 1004 exists but can't be decoded; the other two ids have no resource.
    for (int id : {1004, 1002, 0})
    {
        SCOPED_TRACE(id);
        auto* bitmap = new CBitmap(CResourceDescription(id));
        EXPECT_FALSE(bitmap->isLoaded());
        EXPECT_EQ(0, bitmap->getWidth());
        EXPECT_EQ(0, bitmap->getHeight());
        bitmap->forget();
    }
}

TEST(CReferenceCounter, DeletesWithTheLastForget)
{
    struct CCounted : CReferenceCounter
    {
        explicit CCounted(bool& deleted) : m_rDeleted(deleted) {}
        ~CCounted() override { m_rDeleted = true; }
        bool& m_rDeleted;
    };
    bool deleted = false;
    auto* counted = new CCounted(deleted);
    counted->remember();
    // A new object starts with one reference, held by its creator, so one remember makes two and
    // two forgets delete it.
    EXPECT_EQ(2, counted->getNbReference());
    counted->forget();
    EXPECT_FALSE(deleted);
    counted->forget();
    EXPECT_TRUE(deleted);
}
