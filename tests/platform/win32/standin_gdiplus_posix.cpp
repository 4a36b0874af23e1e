// The Linux stand-in's GDI+ drawing against real pixels: shapes and clipping
// pixel-exact when aliased, bitmaps with straight and premultiplied alpha, and
// text through fontconfig.
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32/gdiplus_api.h"
#include "platform/win32/gdiplus_session.h"
#include "platform/win32/standin_test_posix.h"
#include "tests/platform/win32/CaseName.h"
#include "tests/platform/win32/StandInPixels.h"

namespace
{

using standin_test::CMemorySurface;
using standin_test::rows;

// Opaque red with its alpha byte, as GDI+ takes colours.
constexpr ARGB kRed = 0xFFFF0000u;
// The same red without alpha, as CMemorySurface::at() returns it for comparison.
constexpr std::uint32_t kRedRgb = 0xFF0000u;

// Holds one GDI+ user for the length of a test, so the flat calls work in its body; tests delete
// their objects before TearDown() gives the session up.
class CGdiplusTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(platform::acquireGdiplus()); }
    void TearDown() override { platform::releaseGdiplus(); }
};

struct ShapeCase
{
    const char* what;
    // Gets both tools, so one test body serves fills and outlines; a case leaves the one it
    // doesn't need unnamed.
    std::function<void(GpGraphics*, GpBrush*, GpPen*)> draw;
    std::string picture;  // 8 x 6 pixels, '#' red
};

class GdiplusShapes : public CGdiplusTest, public testing::WithParamInterface<ShapeCase>
{
};

// No smoothing mode is set: a new graphics draws aliased, so a pixel is either full red or
// untouched and the picture can be compared exactly.
TEST_P(GdiplusShapes, AliasedDrawingCoversExactlyItsPixels)
{
    CMemorySurface surface(8, 6);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(surface.dc(), &graphics), Ok);
    GpSolidFill* brush = nullptr;
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kRed, &brush), Ok);
    ASSERT_EQ(GdipCreatePen1(kRed, 1.0f, UnitPixel, &pen), Ok);
    GetParam().draw(graphics, brush, pen);
    EXPECT_EQ(surface.picture(kRedRgb), GetParam().picture);
    // The GDI+ objects go before the surface, whose destructor deletes the context that the
    // graphics draws on.
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GdiplusShapes, testing::Values(
    ShapeCase{"FillCoversWidthByHeight",
        [](GpGraphics* g, GpBrush* b, GpPen*) { GdipFillRectangleI(g, b, 1, 1, 3, 2); },
        rows({"........", ".###....", ".###....", "........", "........", "........"})},
    ShapeCase{"OutlineRunsThroughBothEdges",
        [](GpGraphics* g, GpBrush*, GpPen* p) { GdipDrawRectangleI(g, p, 1, 1, 4, 3); },
        rows({"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"})},
    ShapeCase{"LineHoldsBothEnds",
        [](GpGraphics* g, GpBrush*, GpPen* p) { GdipDrawLineI(g, p, 2, 3, 6, 3); },
        rows({"........", "........", "........", "..#####.", "........", "........"})},
    // A one-pixel line has no joins: each segment with its caps, as GdipDrawLineI draws it.
    ShapeCase{"PolylineOfOnePixelDrawsItsSegments",
        [](GpGraphics* g, GpBrush*, GpPen* p) {
            // Each segment runs five across and one down, so it changes row halfway: (1, 1) to (6,
            // 2) covers x 1 to 3 in row 1 and x 4 to 6 in row 2. The next segment comes back over
            // the same pixels of row 2.
            const GpPoint zigzag[] = {{1, 1}, {6, 2}, {1, 3}, {6, 4}};
            GdipDrawLinesI(g, p, zigzag, 4);
        },
        rows({"........", ".###....", "....###.", ".###....", "....###.", "........"})},
    ShapeCase{"ClipReplaceLimitsTheFill",
        [](GpGraphics* g, GpBrush* b, GpPen*) {
            // Leaves x 2 to 4 and y 1 to 2 open; the fill covers the whole surface, so the picture
            // shows the clip itself.
            GdipSetClipRectI(g, 2, 1, 3, 2, CombineModeReplace);
            GdipFillRectangleI(g, b, 0, 0, 8, 6);
        },
        rows({"........", "..###...", "..###...", "........", "........", "........"})},
    ShapeCase{"ClipIntersectKeepsTheOverlap",
        [](GpGraphics* g, GpBrush* b, GpPen*) {
            // The first clip spans 0 to 3 both ways and the second starts at 2, which leaves a 2 x
            // 2 overlap at (2, 2).
            GdipSetClipRectI(g, 0, 0, 4, 4, CombineModeReplace);
            GdipSetClipRectI(g, 2, 2, 6, 4, CombineModeIntersect);
            GdipFillRectangleI(g, b, 0, 0, 8, 6);
        },
        rows({"........", "........", "..##....", "..##....", "........", "........"})},
    ShapeCase{"ResetClipDrawsEverywhereAgain",
        [](GpGraphics* g, GpBrush* b, GpPen*) {
            // The fill below lies wholly outside this one-pixel clip, so nothing would appear if
            // the reset had no effect.
            GdipSetClipRectI(g, 0, 0, 1, 1, CombineModeReplace);
            GdipResetClip(g);
            GdipFillRectangleI(g, b, 6, 4, 2, 2);
        },
        rows({"........", "........", "........", "........", "......##", "......##"})},
    ShapeCase{"PolygonFillsItsInside",
        [](GpGraphics* g, GpBrush* b, GpPen*) {
            // The right and bottom edges are not filled: corners 1 to 5 across and 1 to 4 down
            // give 4 x 3 pixels.
            const GpPoint square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
            GdipFillPolygonI(g, b, square, 4, FillModeAlternate);
        },
        rows({"........", ".####...", ".####...", ".####...", "........", "........"})}),
    CaseName());
// clang-format on

// Antialiasing follows the smoothing mode: a diagonal is two-coloured only when
// aliased.
TEST_F(CGdiplusTest, SmoothingModeDecidesAntialiasing)
{
    for (const SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias})
    {
        CMemorySurface surface(10, 10);
        GpGraphics* graphics = nullptr;
        GpPen* pen = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(surface.dc(), &graphics), Ok);
        ASSERT_EQ(GdipCreatePen1(0xFF000000u, 1.0f, UnitPixel, &pen), Ok);
        GdipSetSmoothingMode(graphics, mode);
        // Neither level, upright nor at 45 degrees, so a smoothed line must cover some pixels
        // partly.
        GdipDrawLineI(graphics, pen, 0, 0, 9, 4);
        int between = 0;
        // Counts pixels that are neither black nor white. at() drops the alpha byte, so black
        // compares as 0.
        for (int y = 0; y < 10; ++y)
        {
            for (int x = 0; x < 10; ++x)
                between += surface.at(x, y) != 0 && surface.at(x, y) != standin_test::kWhite;
        }
        // Works both ways: smoothing must produce at least one mixed pixel, and no smoothing must
        // produce none.
        EXPECT_EQ(between > 0, mode == SmoothingModeAntiAlias) << mode;
        GdipDeletePen(pen);
        GdipDeleteGraphics(graphics);
    }
}

struct BitmapCase
{
    const char* what;
    PixelFormat format;
    std::uint32_t source;  // the one pixel as given in the format
    // Half red, alpha 0x80, keeps 255 - 128 = 127 of white's green and blue, so 0xFF7F7F.
    // Premultiplied red is already 0x80 and adds to 127 for 0xFF; scaling it by alpha again would
    // give about 0xBF.
    std::uint32_t over;    // what it gives drawn over white, 0xRRGGBB
};

class GdiplusBitmaps : public CGdiplusTest, public testing::WithParamInterface<BitmapCase>
{
};

// Straight alpha is blended as straight, premultiplied as premultiplied, RGB as
// opaque.
TEST_P(GdiplusBitmaps, BlendOverWhiteByTheirFormat)
{
    const BitmapCase& c = GetParam();
    // Two rows of two pixels, hence the stride of 8 bytes. The bitmap uses this array in place, so
    // the array has to outlive it.
    std::uint32_t pixels[4] = {c.source, c.source, c.source, c.source};
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 8, c.format, reinterpret_cast<BYTE*>(pixels), &bitmap), Ok);
    CMemorySurface surface(4, 4);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(surface.dc(), &graphics), Ok);
    ASSERT_EQ(GdipDrawImageI(graphics, bitmap, 1, 1), Ok);
    // The first and last pixel of the 2 x 2 image drawn at (1, 1); the corners checked afterwards
    // lie just outside it.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 2}})
    {
        const std::uint32_t got = surface.at(x, y);
        // Compares blue, green and red separately, so that a rounding difference of one in a
        // channel passes.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.over >> shift) & 0xFF), 1) << c.what;
    }
    EXPECT_EQ(surface.at(0, 0), standin_test::kWhite);
    EXPECT_EQ(surface.at(3, 3), standin_test::kWhite);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GdiplusBitmaps, testing::Values(
    BitmapCase{"OpaqueArgb", PixelFormat32bppARGB, 0xFF102030u, 0x102030u},
    BitmapCase{"HalfRedStraight", PixelFormat32bppARGB, 0x80FF0000u, 0xFF7F7Fu},
    BitmapCase{"TransparentStraightLeavesTheBackground", PixelFormat32bppARGB, 0x00FF0000u, 0xFFFFFFu},
    BitmapCase{"HalfRedPremultiplied", PixelFormat32bppPARGB, 0x80800000u, 0xFF7F7Fu},
    BitmapCase{"RgbIgnoresAlpha", PixelFormat32bppRGB, 0x00204060u, 0x204060u}),
    CaseName());
// clang-format on

TEST_F(CGdiplusTest, LockedBitsRoundTripStraightAlphaAndSourceRectangles)
{
    GpBitmap* bitmap = nullptr;
    // With no pixel memory given, GDI+ allocates its own and the stride of 0 is not used.
    ASSERT_EQ(GdipCreateBitmapFromScan0(3, 2, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    BitmapData data{};
    GpRect all(0, 0, 3, 2);
    ASSERT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
    // A second lock is refused while the first is held. It is handed the same data, which the
    // writes below still go through, so the refusal must leave the first lock's values in place.
    EXPECT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
    auto* row = static_cast<std::uint32_t*>(data.Scan0);
    // One colour per column: opaque blue, half-transparent red and fully transparent.
    const std::uint32_t written[] = {0xFF0000FFu, 0x80FF0000u, 0x00000000u};
    // Stride counts bytes, so it is divided by the 4 bytes of a pixel to step through 32-bit
    // values.
    for (int y = 0; y < 2; ++y)
        std::copy(written, written + 3, row + y * data.Stride / 4);
    // Ends the write lock; the written pixels belong to the bitmap from here on, so reading and
    // drawing come after it.
    ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
    ARGB read = 0;
    ASSERT_EQ(GdipBitmapGetPixel(bitmap, 1, 1, &read), Ok);
    // Pixel (1, 1) is the half-transparent red of the second row. Its red must come back near
    // 0xFF, not near the 0x80 of a premultiplied value; the margins allow for rounding.
    EXPECT_NEAR(int(read >> 24), 0x80, 1);
    EXPECT_NEAR(int((read >> 16) & 0xFF), 0xFF, 2);

    // The source rectangle (2, 0)-(3, 1) is the transparent column: nothing
    // changes.
    CMemorySurface surface(3, 2);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(surface.dc(), &graphics), Ok);
    GdipDrawImageRectRectI(graphics, bitmap, 0, 0, 1, 2, 2, 0, 1, 2, UnitPixel, nullptr, nullptr, nullptr);
    EXPECT_EQ(surface.at(0, 0), standin_test::kWhite);
    // Same target, now from column 0. Finding blue at (0, 1) shows that the second row was copied
    // as well.
    GdipDrawImageRectRectI(graphics, bitmap, 0, 0, 1, 2, 0, 0, 1, 2, UnitPixel, nullptr, nullptr, nullptr);
    EXPECT_EQ(surface.at(0, 1), 0x0000FFu);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
}

// Drawings on the same pixels share only the pixels: one graphics' clip leaves the next
// unclipped, and what is written into a bitmap between two drawings of it is what the second
// draws.
TEST_F(CGdiplusTest, DrawingsOnTheSamePixelsShareOnlyThePixels)
{
    CMemorySurface surface(4, 4);
    GpSolidFill* red = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kRed, &red), Ok);
    // The clipped round has to come first: it leaves (3, 3) white, while an unclipped fill before
    // it would already have turned that pixel red.
    for (const bool clipped : {true, false})
    {
        GpGraphics* graphics = nullptr;
        ASSERT_EQ(GdipCreateFromHDC(surface.dc(), &graphics), Ok);
        if (clipped)
            GdipSetClipRectI(graphics, 0, 0, 1, 1, CombineModeReplace);
        GdipFillRectangleI(graphics, red, 0, 0, 4, 4);
        EXPECT_EQ(surface.at(3, 3) == kRedRgb, !clipped);
        GdipDeleteGraphics(graphics);
    }
    GdipDeleteBrush(red);

    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(surface.dc(), &graphics), Ok);
    // Bitmap and graphics stay the same while the pixel changes from green to blue; a drawing that
    // reused pixels kept from the first round would show green again.
    for (const std::uint32_t colour : {0xFF00FF00u, 0xFF0000FFu})
    {
        BitmapData data{};
        GpRect all(0, 0, 1, 1);
        ASSERT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeWrite, PixelFormat32bppARGB, &data), Ok);
        *static_cast<std::uint32_t*>(data.Scan0) = colour;
        ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
        ASSERT_EQ(GdipDrawImageI(graphics, bitmap, 2, 2), Ok);
        EXPECT_EQ(surface.at(2, 2), colour & 0xFFFFFFu);
    }
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(bitmap);
}

struct TextCase
{
    const char* what;
    StringAlignment align;
    // The layout spans x 10 to 110. With 2 px of margin and half of a 24 px word, near gives 10 +
    // 2 + 12 = 24, far 110 - 2 - 12 = 96, and the centre is 60.
    int inkCentreX;  // the expected centre of the ink, within 3 pixels
};

class GdiplusText : public CGdiplusTest, public testing::WithParamInterface<TextCase>
{
};

// Glyph shapes depend on the installed font, so the test measures the box around the ink instead
// of comparing a picture.
TEST_P(GdiplusText, DrawsInkInsideTheLayoutWhereTheFormatPlacesIt)
{
    CMemorySurface surface(120, 30);
    GpGraphics* graphics = nullptr;
    GpFontFamily* family = nullptr;
    GpFont* font = nullptr;
    GpStringFormat* format = nullptr;
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(surface.dc(), &graphics), Ok);
    ASSERT_EQ(GdipCreateFontFamilyFromName(WIDE_TEXT("Arial"), nullptr, &family), Ok);
    ASSERT_EQ(GdipCreateFont(family, 12.0f, FontStyleRegular, UnitPixel, &font), Ok);
    ASSERT_EQ(GdipCreateStringFormat(0, LANG_NEUTRAL, &format), Ok);
    GdipSetStringFormatAlign(format, GetParam().align);
    // Centres the line vertically: the layout runs from y 5 to 25, so the ink should lie around
    // 15.
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000u, &brush), Ok);
    const RectF layout(10, 5, 100, 20);
    // A length of -1 means that the text ends at its terminating zero.
    ASSERT_EQ(GdipDrawString(graphics, WIDE_TEXT("Gain"), -1, font, &layout, format, brush), Ok);
    // Starts beyond the surface on each side, so the first ink pixel sets all four bounds; with no
    // ink right stays -1, which the assertion after the scan catches.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 120; ++x)
        {
            // Counts partly covered edge pixels as ink too, since any colour but white will do.
            if (surface.at(x, y) != standin_test::kWhite)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "no ink";
    EXPECT_GE(left, 10);
    EXPECT_LT(right, 110);
    EXPECT_GE(top, 5);
    EXPECT_LT(bottom, 25);
    EXPECT_NEAR((left + right) / 2, GetParam().inkCentreX, 3);
    EXPECT_NEAR((top + bottom) / 2, 15, 3);
    GdipDeleteBrush(brush);
    GdipDeleteStringFormat(format);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
    GdipDeleteGraphics(graphics);
}

// "Gain" at 12 px is about 24 px wide; near and far keep a sixth of the em from
// the edges.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GdiplusText, testing::Values(
    TextCase{"Near", StringAlignmentNear, 24},
    TextCase{"Center", StringAlignmentCenter, 60},
    TextCase{"Far", StringAlignmentFar, 96}),
    CaseName());
// clang-format on

TEST_F(CGdiplusTest, FamiliesComeFromFontconfig)
{
    for (const WCHAR* name : {WIDE_TEXT("Arial"), WIDE_TEXT("Tahoma")})
    {
        GpFontFamily* family = nullptr;
        EXPECT_EQ(GdipCreateFontFamilyFromName(name, nullptr, &family), Ok);
        GdipDeleteFontFamily(family);
    }
    // A non-null marker that is never dereferenced; it shows that the failed lookup sets the
    // result to null.
    GpFontFamily* missing = reinterpret_cast<GpFontFamily*>(1);
    EXPECT_EQ(GdipCreateFontFamilyFromName(WIDE_TEXT("No Such Family Here"), nullptr, &missing), FontFamilyNotFound);
    EXPECT_EQ(missing, nullptr);
}

// Uses no fixture, because the first check needs GDI+ not to be running yet.
TEST(GdiplusSession, CallsFailUntilStartedAndObjectsAreCounted)
{
    GpSolidFill* brush = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(kRed, &brush), GdiplusNotInitialized);
    ASSERT_TRUE(platform::acquireGdiplus());
    ASSERT_TRUE(platform::acquireGdiplus());
    platform::releaseGdiplus();  // one user left: still running
    // Compared as a difference, so objects already alive elsewhere don't matter.
    const int before = platform::standin::liveCounts().nGdiplusObjects;
    ASSERT_EQ(GdipCreateSolidFill(kRed, &brush), Ok);
    EXPECT_EQ(platform::standin::liveCounts().nGdiplusObjects, before + 1);
    EXPECT_EQ(GdipDeleteBrush(brush), Ok);
    // A second delete must be answered with a status and must not lower the count again.
    EXPECT_EQ(GdipDeleteBrush(brush), InvalidParameter);
    EXPECT_EQ(platform::standin::liveCounts().nGdiplusObjects, before);
    platform::releaseGdiplus();
    // The last user has gone, so calls fail as they did before the start.
    EXPECT_EQ(GdipCreateSolidFill(kRed, &brush), GdiplusNotInitialized);
}

}  // namespace
