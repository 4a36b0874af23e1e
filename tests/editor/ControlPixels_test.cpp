// What the framework's drawn controls put on screen: the peak meter's lit, dark and peak rows
// over time (with an injected clock) and the log knob's strip image, read back from an
// offscreen picture.

#include "editor/CLogKnob.h"
#include "editor/CVuMeterPH.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/COffscreenContext.h"
#include "platform/vstgui/COwned.h"
#include "platform/win32/gdiplus_api.h"
#include "platform/win32/gdiplus_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr uint32_t kLit = 0xFF00FF00u;   // meter_on.png
constexpr uint32_t kDark = 0xFF282828u;  // meter_off.png
constexpr uint32_t kRed = 0xFFFF0000u;   // strip.png, images top to bottom
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

uint32_t g_nClock = 0;
uint32_t fakeClock()
{
    return g_nClock;
}

// ARGB pixels of the picture, rows top-down.
std::vector<uint32_t> pixelsOf(COffscreenContext& context)
{
    std::vector<uint32_t> pixels(std::size_t(context.getWidth() * context.getHeight()));
    BitmapData data{};
    const GpRect all(0, 0, context.getWidth(), context.getHeight());
    if (GdipBitmapLockBits(context.getImage(), &all, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        return {};
    for (CCoord y = 0; y < context.getHeight(); ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (CCoord x = 0; x < context.getWidth(); ++x)
            pixels[std::size_t(y * context.getWidth() + x)] = row[x];
    }
    GdipBitmapUnlockBits(context.getImage(), &data);
    return pixels;
}

struct PixelFixture : testing::Test
{
    void SetUp() override { ASSERT_TRUE(platform::acquireGdiplus()); }
    void TearDown() override { platform::releaseGdiplus(); }
};
}  // namespace

TEST_F(PixelFixture, PeakMeterFallsByHalfPerSecondAndHoldsItsPeak)
{
    CBitmap lit{CResourceDescription(1005)};
    CBitmap dark{CResourceDescription(1006)};
    ASSERT_EQ(100, lit.getHeight());
    auto meter = makeOwned<CVuMeterPH>(CRect(0, 0, 60, 100), &lit, &dark, 100, 2);  // vertical, 100 LEDs
    meter->setClock(fakeClock);
    struct Step
    {
        uint32_t clock;  // ms
        float level;
        int litFrom;  // first lit row of the bar
        int peakRow;  // top row of the peak marker
    };
    // 1.0 at once; falling input: 0.5 after a second, 0.25 after two; the peak of 1.0 is held
    // for the hold second, then falls to 0.707 of itself per second.
    const Step steps[] = {
        {0, 1.0f, 0, 0}, {1000, 0.0f, 50, 0}, {2000, 0.0f, 75, 0}, {3000, 0.0f, 88, 29},  // 0.125 shown; the peak 0.707
    };
    g_nClock = 0;
    meter->elapsedSeconds();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.clock);
        g_nClock = step.clock;
        meter->setValue(step.level);
        COffscreenContext context(nullptr, 60, 100);
        meter->draw(&context);
        const std::vector<uint32_t> pixels = pixelsOf(context);
        ASSERT_EQ(6000u, pixels.size());
        // Column 30, every row: the bar from litFrom down, the 2-row peak marker, dark between.
        for (int row = 0; row < 100; ++row)
        {
            const bool inBar = row >= step.litFrom;
            const bool inPeak = row >= step.peakRow && row < step.peakRow + 2;
            EXPECT_EQ(inBar || inPeak ? kLit : kDark, pixels[std::size_t(row * 60 + 30)]) << "row " << row;
        }
    }
    meter->setPeakHold(false);  // no marker any more
    EXPECT_EQ(0.0f, meter->getPeak());
    COffscreenContext context(nullptr, 60, 100);
    meter->draw(&context);
    EXPECT_EQ(kDark, pixelsOf(context)[30]);

    // Without LEDs nothing is drawn: the picture keeps its background.
    auto empty = makeOwned<CVuMeterPH>(CRect(0, 0, 60, 100), &lit, &dark, 0, 2);
    empty->setValue(1.0f);
    COffscreenContext untouched(nullptr, 60, 100, CColor{1, 2, 3, 255});
    empty->draw(&untouched);
    EXPECT_EQ(0xFF010203u, pixelsOf(untouched)[50 * 60 + 30]);
}

TEST_F(PixelFixture, AnimLogKnobShowsTheStripImageOfItsPosition)
{
    CBitmap strip{CResourceDescription(1007)};  // three 10 x 10 images
    auto knob = makeOwned<CAnimLogKnob>(CRect(0, 0, 10, 10), nullptr, 0, 3, 10, &strip, CPoint(0, 0), 2.0f);
    struct Case
    {
        float value;
        uint32_t colour;
    };
    // Base 2 on 0..1: position log2(1 + v); 0.5 lies at 0.585, in the second image.
    for (const Case c : {Case{0.0f, kRed}, Case{0.3f, kRed}, Case{0.5f, kGreen}, Case{1.0f, kBlue}})
    {
        knob->setValue(c.value);
        COffscreenContext context(nullptr, 10, 10);
        knob->draw(&context);
        const std::vector<uint32_t> pixels = pixelsOf(context);
        ASSERT_EQ(100u, pixels.size());
        EXPECT_EQ(c.colour, pixels[55]) << c.value;
    }
}
