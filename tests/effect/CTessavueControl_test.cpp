/*
 * Drives a spectrogram control as an editor would, with spectra, mouse moves and frequency ranges,
 * and reads back its readout, level image and surface. The fixture sets the geometry first and
 * then both ends of the colour scale. Mouse positions are in the coordinates of the parent, offset
 * by (10, 20), while the picture and surface count from 0. The last test builds the control again
 * and again, failing a later allocation each time, and counts live blocks to find leaks.
 */
#include "tests/signal_utils/AllocationProbe.h"

#include "effect/CDIBView.h"
#include "effect/CTessavueControl.h"
#include "platform/vstgui/CControlListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace
{
struct CountingListener : CControlListener
{
    void valueChanged(CControl* control) override
    {
        ++calls;
        last = control;
    }
    int calls = 0;
    CControl* last = nullptr;
};

// The palette outlives every spectrogram that reads it, as the legend's does in the editor.
const std::vector<CColor>& rainbow()
{
    // Built on the first call and kept until the program ends, so the pointers handed to the views
    // stay valid.
    static const std::vector<CColor> palette = [] {
        std::vector<CColor> entries(200);
        buildRainbowPalette(entries.data(), int32_t(entries.size()));
        return entries;
    }();
    return palette;
}

// A spectrogram of 300 x 200 at (10, 20), 3 s at 44.1 kHz over 1025 bins, on a rainbow.
struct Spectrogram
{
    Spectrogram() : view(CRect(10, 20, 310, 220), &listener, 7, nullptr, 40, 44100.0f)
    {
        view.setDisplayGeometry(3.0f, 44100.0f, 1025, 1020);
        view.setScaleTop(0.0f, rainbow().data(), int32_t(rainbow().size()));
        view.setScaleBottom(-100.0f, rainbow().data(), int32_t(rainbow().size()));
    }
    // Declared before the view, which is given its address: members are built in this order and
    // destroyed in reverse, so the listener is there for the view's whole life.
    CountingListener listener;
    CTessavueControl view;
};
}  // namespace

TEST(CTessavueControl, TypeTests)
{
    Spectrogram s;
    struct Case
    {
        const char* name;
        bool is;
    };
    // Names of base classes match too, but only whole and in the exact case.
    for (const Case& c : {Case{"CTessavueControl", true}, Case{"CControl", true}, Case{"CView", true},
                          Case{"CSpectrumView", false}, Case{"ctessavuecontrol", false}, Case{"", false}})
        EXPECT_EQ(s.view.isTypeOf(c.name), c.is) << c.name;
}

TEST(CTessavueControl, MouseMovesGiveTheFrequencyAndTellTheListener)
{
    Spectrogram s;
    float hz = -1.0f;
    // Before the first mouse move there is no frequency, and the output keeps its value.
    EXPECT_FALSE(s.view.getMouseFrequency(&hz));
    EXPECT_EQ(hz, -1.0f);
    struct Case
    {
        int32_t y;
        float hz;
    };
    // Row y gives the centre of the bins it draws (20000 / 1024 Hz apart; 199 rows over 1024
    // bins above the bottom row, which draws bin 0 alone); below the view a frequency below 0.
    constexpr float kBinHz = 20000.0f / 1024.0f;
    // y 219 is the bottom row, 199, with bin 0 alone. y 218 is the row above it and draws bins 1
    // to 6, whose centre is 3.5.
    for (const Case& c : {Case{219, 0.0f}, Case{120, 508.0f * kBinHz}, Case{20, 1022.0f * kBinHz},
                          Case{210, 45.0f * kBinHz}, Case{218, 3.5f * kBinHz}})
    {
        CPoint where(100, c.y);
        EXPECT_EQ(s.view.onMouseMoved(where, 0), kMouseEventHandled);
        ASSERT_TRUE(s.view.getMouseFrequency(&hz));
        EXPECT_NEAR(hz, c.hz, 0.01f) << c.y;
    }
    CPoint below(100, 220);
    s.view.onMouseMoved(below, 0);
    ASSERT_TRUE(s.view.getMouseFrequency(&hz));
    EXPECT_LT(hz, 0.0f);
    // Five moves inside the view and the one below it: the listener hears of both kinds.
    EXPECT_EQ(s.listener.calls, 6);
    EXPECT_EQ(s.listener.last, &s.view);
}

TEST(CTessavueControl, ReadoutAndLevelsOnlyInsideTheView)
{
    Spectrogram s;
    std::vector<float> loud(1025, -10.0f);
    const float* rows[] = {loud.data()};
    s.view.addSpectra(rows, 1);
    // x 309 is the last column, 299. With 3 s over 300 columns, each is about 0.01 s wide, and the
    // newest reads as one column old.
    CPoint inside(309, 120);
    s.view.onMouseMoved(inside, 0);
    float seconds = -1.0f, hz = 0.0f, dB = 0.0f;
    ASSERT_TRUE(s.view.getReadout(&seconds, &hz, &dB));
    EXPECT_NEAR(seconds, 0.01f, 0.001f);
    EXPECT_NEAR(hz, 508.0f * 20000.0f / 1024.0f, 0.01f);  // bins 506 to 510 draw row 120
    EXPECT_EQ(dB, -10.0f);
    // The right edge of the rectangle is already outside, so 310 is the first x without a readout.
    CPoint outside(310, 120);
    s.view.onMouseMoved(outside, 0);
    EXPECT_FALSE(s.view.getReadout(&seconds, &hz, &dB));
    // No level in this picture is 1, so an unchanged value shows that nothing was written.
    float level = 1.0f;
    s.view.getLevelAt(400, 120, &level);
    EXPECT_EQ(level, 1.0f);
    float* column = nullptr;
    int32_t count = 0;
    s.view.getColumnAtMouse(&column, &count);  // outside: the newest column
    // One level for each row of the view. Index 100 is the row at y 120.
    ASSERT_EQ(count, 200);
    EXPECT_EQ(column[100], -10.0f);
}

TEST(CTessavueControl, ACopyOwnsItsBuffers)
{
    auto original = std::make_unique<Spectrogram>();
    std::vector<float> loud(1025, -10.0f);
    const float* rows[] = {loud.data()};
    original->view.addSpectra(rows, 1);
    std::unique_ptr<CView> copy(original->view.newCopy());
    auto* spectrogram = static_cast<CTessavueControl*>(copy.get());
    ASSERT_NE(spectrogram->getSurface(), original->view.getSurface());
    EXPECT_EQ(spectrogram->getSurface()->pixelAt(299, 100), original->view.getSurface()->pixelAt(299, 100));
    original.reset();
    spectrogram->addSpectra(rows, 1);  // still its own picture after the original went
    // A frame is 300 / 129 = 2.33 pixels wide, so the new one draws columns 298 and 299 and moves
    // the older one left by 2. The level at 297 therefore comes from the frame taken over with the
    // copy.
    EXPECT_EQ(spectrogram->getPicture().levelAt(297, 10), -10.0f);
}

TEST(CTessavueControl, FrequencyRangesThatAreEmptyReversedOrShiftedAreIgnored)
{
    Spectrogram s;
    std::vector<float> rising(1025);
    // Levels rise with the bin, from -100 dB at bin 0 to -48.8 dB at bin 1024, so the level of the
    // top row tells which bins it draws. It falls when the range ends at a lower frequency.
    for (std::size_t k = 0; k < rising.size(); ++k)
        rising[k] = -100.0f + 0.05f * float(k);
    const float* rows[] = {rising.data()};
    s.view.addSpectra(rows, 1);
    const float top = s.view.getPicture().levelAt(299, 0);
    for (const auto& range :
         {std::pair{100.0f, 100.0f}, std::pair{-1.0f, 100.0f}, std::pair{500.0f, 100.0f}, std::pair{0.0f, 30000.0f}})
    {
        s.view.setFrequencyRange(range.first, range.second);
        EXPECT_EQ(s.view.getPicture().levelAt(299, 0), top) << range.first << ".." << range.second;
    }
    s.view.setFrequencyRange(0.0f, 11025.0f);  // the lower half over the whole height
    EXPECT_LT(s.view.getPicture().levelAt(299, 0), top);
}

// Any one allocation failing while a spectrogram is built leaves a spectrogram that works with
// what it has: nothing thrown, nothing touched that is missing, nothing leaked.
TEST(CTessavueControl, AFailedAllocationWhileBuildingLeavesAWorkingSpectrogram)
{
    std::vector<float> loud(1025, -10.0f);
    const float* rows[] = {loud.data()};
    // This also builds the static palette, whose block stays alive. Built inside the loop, it
    // would be counted as a leak.
    std::optional<Spectrogram>{}.emplace();  // what the window system keeps from its first use
    bool everyAllocationTried = false;
    for (long failing = 0; !everyAllocationTried; ++failing)
    {
        SCOPED_TRACE(::testing::Message() << "allocation " << failing << " fails");
        // Counted after the trace message is made, since that lives until the end of the pass and
        // may hold memory of its own. The inner block destroys the spectrogram before the second
        // count.
        const long before = probe::liveBlocks();
        {
            std::optional<Spectrogram> s;
            {
                probe::ScopedAllocationFailure failure(failing);
                EXPECT_NO_THROW(s.emplace());
                // Read while the failure is still armed. A count above 0 means the build was done
                // before the failure was due, so a higher number would fail nothing either and
                // this pass is the last.
                everyAllocationTried = probe::g_allocationsUntilFailure.load() > 0;
            }
            // Empty only if the build threw, which the expectation above has already reported.
            if (!s)
                continue;
            s->view.addSpectra(rows, 1);
            CPoint inside(200, 120);
            s->view.onMouseMoved(inside, 0);
            float seconds = 0.0f, hz = 0.0f, dB = 1.0f;
            EXPECT_TRUE(s->view.getReadout(&seconds, &hz, &dB));
            s->view.setFrequencyRange(0.0f, 10000.0f);
            s->view.clear();
            float* column = nullptr;
            int32_t count = 0;
            s->view.getColumnAtMouse(&column, &count);
            // Depending on which allocation failed, the surface, the level image or the column may
            // be missing. The cleared level can be checked only where all of them exist.
            if (s->view.getSurface() != nullptr && s->view.getPicture().hasBuffers() && count > 0)
            {
                EXPECT_EQ(column[100], -100.0f) << "cleared to the scale bottom";
            }
        }
        EXPECT_EQ(probe::liveBlocks(), before);
    }
}
