#include "effect/CSpectrogramPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool sameColour(CColor a, CColor b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A picture with its pixels, a two-colour palette (loud, quiet) over 0 .. -100 dB and
// frames of `bins` values, all at -200 dB unless set.
struct Picture
{
    // Geometry and both ends of the scale are set here, so that a test can add frames at once. The
    // two palette entries share 100 dB: levels above -50 are red, those from there to just above
    // -100 blue, and the default -200 is background. The initialiser of `surface` uses `pixels`,
    // which therefore has to be declared first.
    Picture(int32_t width, int32_t height, int32_t bins, float framesAcross, int32_t maxFrames = 40)
        : picture(width, height, maxFrames), pixels(std::size_t(width * height)),
          surface(pixels.data(), width, height, kDisplayBackColor)
    {
        picture.setGeometry(framesAcross, 1020.0f, bins, 1020);
        picture.setScaleTop(0.0f, {palette, 2});
        picture.setScaleBottom(-100.0f, {palette, 2});
        picture.clear(surface);
    }
    std::vector<float> frame(int32_t bins, int32_t loudBin = -1, float level = -10.0f) const
    {
        // Bins are silent at -200 dB unless loudBin names one; the default -1 leaves the whole
        // frame silent.
        std::vector<float> row(std::size_t(bins), -200.0f);
        if (loudBin >= 0)
            row[std::size_t(loudBin)] = level;
        return row;
    }
    void add(std::vector<std::vector<float>>& frames)
    {
        // The pointers refer to the caller's vectors, which must stay unchanged in size during the
        // call.
        std::vector<const float*> rows;
        for (auto& f : frames)
            rows.push_back(f.data());
        picture.addSpectra(rows.data(), int32_t(rows.size()), surface);
    }
    uint32_t at(int32_t x, int32_t y) const { return surface.pixelAt(x, y); }

    CColor palette[2] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    CSpectrogramPicture picture;
    std::vector<uint32_t> pixels;
    CPixelSurface surface;
};

const uint32_t kBack = CPixelSurface::pixelValue(kDisplayBackColor);
const uint32_t kLoud = CPixelSurface::pixelValue(CColor{255, 0, 0, 255});
}  // namespace

TEST(SpectrogramGeometry, FramesAcrossThreeSecondsAndDegenerateRates)
{
    struct Case
    {
        float seconds, rate;
        int32_t hop, frames;
    };
    // The result is seconds * rate / hop cut to a whole number, at least 1: 3 * 40000 / 1020 =
    // 117.6 gives 117. A zero rate, NaN, a zero hop or a negative time also gives 1 instead of a
    // division by zero or a negative count.
    const Case cases[] = {
        {3.0f, 40000.0f, 1020, 117}, {3.0f, 44100.0f, 1020, 129},  {3.0f, 48000.0f, 1020, 141},
        {3.0f, 96000.0f, 1020, 282}, {2.7f, 192000.0f, 1020, 508}, {3.0f, 8000.0f, 1020, 23},
        {3.0f, 0.0f, 1020, 1},       {3.0f, kNaN, 1020, 1},        {3.0f, 44100.0f, 0, 1},
        {-3.0f, 44100.0f, 1020, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framesAcross(c.seconds, c.rate, c.hop), c.frames) << c.seconds << " s at " << c.rate;
}

TEST(SpectrogramGeometry, RunWidthsScrollAndClipping)
{
    struct Case
    {
        int32_t width;
        float framesAcross;
        int32_t count;
        int32_t scroll;
        std::vector<int32_t> widths;
    };
    // The scroll is the total width rounded to whole pixels, and the run widths add up to it.
    // Three frames of 2.3256 make 6.98, hence 7, with the odd pixel going to the newest. Fifteen
    // frames of 2 pixels want 30 but only 20 fit, so the five oldest get no width.
    const Case cases[] = {
        {300, 129.0f, 1, 2, {2}},  // 2.3256 pixels per frame
        {300, 129.0f, 3, 7, {2, 2, 3}},
        {40, 100.0f, 1, 0, {0}},                                             // 0.4 pixels per frame: nothing yet
        {40, 100.0f, 2, 1, {0, 1}},                                          // the second frame gets the pixel
        {20, 10.0f, 15, 20, {0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},  // more than fit across
    };
    for (const Case& c : cases)
    {
        CSpectrogramPicture picture(c.width, 10, 40);
        picture.setGeometry(c.framesAcross, 1020.0f, 1025, 1020);
        std::vector<int32_t> starts(std::size_t(c.count)), widths(std::size_t(c.count));
        EXPECT_EQ(picture.layoutRuns(c.count, starts.data(), widths.data()), c.scroll) << c.width << "/" << c.count;
        EXPECT_EQ(widths, c.widths) << c.width << "/" << c.count;
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.scroll);
        // Runs of width 0 must also start inside the picture, since the starts serve as column
        // numbers.
        for (std::size_t i = 0; i < starts.size(); ++i)
        {
            EXPECT_GE(starts[i], 0);
            EXPECT_LE(starts[i] + widths[i], c.width);
        }
    }
}

// Calls of one or two frames, as a GUI idling every few milliseconds hands them over, scroll
// the picture by what the frames cover: the part of a pixel left over is carried, and after
// minutes a frame still lies where its age puts it.
TEST(SpectrogramGeometry, FewFramesPerCallScrollByTheirTrueWidthWithoutDrift)
{
    struct Case
    {
        int32_t width;
        float framesAcross;
        double framesPerSecond, idleSeconds, minutes;
    };
    const Case cases[] = {
        {256, 140.0f, 46.875, 0.016, 10.0},                                      // 48 kHz: 1.83 pixels per frame
        {256, 562.0f, 187.5, 0.010, 10.0},                                       // 192 kHz
        {256, 117.0f, 39.0625, 0.033, 10.0},                                     // 40 kHz and below
        {256, 117.0f, 39.0625, 0.100, 2.0},  {40, 100.0f, 39.0625, 0.010, 1.0},  // 0.4 pixels per frame
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.framesAcross << " frames across, idle " << c.idleSeconds);
        Picture p(c.width, 2, 2, c.framesAcross);
        std::vector<std::vector<float>> quiet{p.frame(2)}, loud{p.frame(2, 1)};
        // Every frame from markerAt on is loud: the picture turns loud where the first of them lies.
        const double markerAt = c.minutes * 60.0 - 2.0;
        long delivered = 0, loudFrames = 0;
        for (long call = 1; double(call) * c.idleSeconds <= c.minutes * 60.0; ++call)
        {
            const auto due = long(std::floor(double(call) * c.idleSeconds * c.framesPerSecond));
            std::vector<std::vector<float>> frames;
            for (; delivered < due; ++delivered)
            {
                const bool isLoud = double(delivered) / c.framesPerSecond >= markerAt;
                frames.push_back(isLoud ? loud[0] : quiet[0]);
                loudFrames += isLoud ? 1 : 0;
            }
            if (!frames.empty())
                p.add(frames);
        }
        ASSERT_GT(loudFrames, 0);
        int32_t markerStart = c.width;
        for (int32_t x = c.width - 1; x >= 0 && p.at(x, 0) == kLoud; --x)
            markerStart = x;
        const double expected = double(c.width) - double(loudFrames) * double(c.width) / double(c.framesAcross);
        EXPECT_NEAR(double(markerStart), expected, 1.0);
    }
}

TEST(SpectrogramColours, LevelsToPaletteEntries)
{
    // Red holds the entry number, so a returned colour tells which entry was chosen.
    std::vector<CColor> palette(200);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = CColor{uint8_t(i), 0, 0, 255};
    CSpectrogramPicture picture(4, 4, 1);
    picture.setScaleTop(0.0f, {palette.data(), 200});
    picture.setScaleBottom(-100.0f, {palette.data(), 200});
    struct Case
    {
        float dB;
        int entry;  // -1: background
    };
    // 200 entries over 100 dB are half a dB each: -50 dB gives entry 100, and -99.9 gives 199.8,
    // cut to 199. Levels above the top stay at entry 0. The bottom itself, anything below it and
    // NaN are background.
    const Case cases[] = {
        {0.0f, 0},
        {12.0f, 0},
        {-50.0f, 100},
        {-99.9f, 199},
        {-100.0f, -1},
        {-140.0f, -1},
        {kNaN, -1},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), -1},
    };
    for (const Case& c : cases)
    {
        const CColor expected = c.entry < 0 ? kDisplayBackColor : palette[std::size_t(c.entry)];
        EXPECT_TRUE(sameColour(picture.levelToColor(c.dB), expected)) << c.dB;
    }
    // A null buffer or a count of 0 yields the background, whatever the other value says. A single
    // entry serves the whole range.
    picture.setScaleTop(0.0f, {nullptr, 200});
    EXPECT_TRUE(sameColour(picture.levelToColor(-50.0f), kDisplayBackColor));
    picture.setScaleTop(0.0f, {palette.data(), 0});
    EXPECT_TRUE(sameColour(picture.levelToColor(-50.0f), kDisplayBackColor));
    picture.setScaleTop(0.0f, {palette.data(), 1});
    EXPECT_TRUE(sameColour(picture.levelToColor(-50.0f), palette[0]));
}

TEST(SpectrogramPicture, BinsToRowsTheLoudestBinOfEachRow)
{
    // 5 rows over 9 bins: bin 0 alone in the bottom row, then two bins per row.
    struct Case
    {
        int32_t bin;
        int32_t row;
    };
    const Case cases[] = {{0, 4}, {1, 3}, {2, 3}, {3, 2}, {4, 2}, {6, 1}, {7, 0}, {8, 0}};
    // The centre of what each row draws, which the readout and band picking use.
    Picture rows(8, 5, 9, 4.0f);
    const float centres[] = {7.5f, 5.5f, 3.5f, 1.5f, 0.0f};
    for (int32_t y = 0; y < 5; ++y)
        EXPECT_EQ(rows.picture.binOfRow(y), centres[y]) << "row " << y;
    EXPECT_LT(rows.picture.binOfRow(5), 0.0f);
    EXPECT_GT(rows.picture.binOfRow(-1), 8.0f);
    for (const Case& c : cases)
    {
        Picture p(8, 5, 9, 4.0f);
        std::vector<std::vector<float>> frames{p.frame(9, c.bin)};
        p.add(frames);
        for (int32_t y = 0; y < 5; ++y)
        {
            EXPECT_EQ(p.at(7, y), y == c.row ? kLoud : kBack) << "bin " << c.bin << " row " << y;
            EXPECT_EQ(p.picture.levelAt(7, y), y == c.row ? -10.0f : -200.0f) << "bin " << c.bin << " row " << y;
        }
        EXPECT_EQ(p.at(5, c.row), kBack);  // one frame is two columns wide
        EXPECT_EQ(p.at(6, c.row), kLoud);
    }
}

TEST(SpectrogramPicture, NewestOnTheRightOlderScrollLeft)
{
    Picture p(8, 5, 9, 4.0f);
    std::vector<std::vector<float>> first{p.frame(9, 0)};
    std::vector<std::vector<float>> second{p.frame(9, 8)};
    // The frame takes 8 / 4 = 2 columns, 6 and 7. The next one pushes it to 4 and 5, so its loud
    // bottom row is then found at x = 5, while x = 3 has not been reached by any frame.
    p.add(first);
    p.add(second);
    EXPECT_EQ(p.at(7, 0), kLoud);
    EXPECT_EQ(p.at(7, 4), kBack);
    EXPECT_EQ(p.at(5, 4), kLoud);
    EXPECT_EQ(p.at(5, 0), kBack);
    EXPECT_EQ(p.at(3, 4), kBack);
}

TEST(SpectrogramPicture, FramesOfNothingAndTooManyFramesStayInside)
{
    Picture p(8, 5, 9, 4.0f, 3);
    // NaN compares false with every number, so a search for the loudest bin could easily let it
    // through; the row must come out as background.
    std::vector<std::vector<float>> nan{std::vector<float>(9, kNaN)};
    p.add(nan);
    for (int32_t y = 0; y < 5; ++y)
        EXPECT_EQ(p.at(7, y), kBack);

    // Six frames for a picture of four across and three per call: the newest three are drawn,
    // over the whole width at most, the newest at the right edge.
    std::vector<std::vector<float>> many;
    for (int32_t i = 0; i < 6; ++i)
        many.push_back(p.frame(9, i < 5 ? -1 : 0));
    // The newest three frames cover columns 2 to 7. Just the last is loud, in columns 6 and 7, so
    // column 5 belongs to a silent frame.
    p.add(many);
    EXPECT_EQ(p.at(7, 4), kLoud);
    EXPECT_EQ(p.at(6, 4), kLoud);
    EXPECT_EQ(p.at(5, 4), kBack);

    // More frames in one call than fit across: every pixel is overwritten, none outside.
    CSpectrogramPicture narrow(8, 5, 40);
    // Two frames across 8 columns are 4 pixels each, so the 40 frames below ask for 160 columns.
    narrow.setGeometry(2.0f, 1020.0f, 9, 1020);
    const CColor red[] = {{255, 0, 0, 255}};
    narrow.setScaleTop(0.0f, {red, 1});
    narrow.setScaleBottom(-100.0f, {red, 1});
    std::vector<uint32_t> pixels(8 * 5 + 8, 0x12345678u);  // a guard row past the picture
    CPixelSurface surface(pixels.data(), 8, 5, kDisplayBackColor);
    std::vector<float> loud = p.frame(9, 4);
    // All 40 rows point to the same frame, loud in bin 4, which belongs to row 2. The result is
    // one unbroken red line.
    std::vector<const float*> rows(40, loud.data());
    narrow.addSpectra(rows.data(), 40, surface);
    for (int32_t x = 0; x < 8; ++x)
    {
        EXPECT_EQ(surface.pixelAt(x, 2), kLoud) << x;
        EXPECT_EQ(pixels[std::size_t(40 + x)], 0x12345678u) << x;
    }
}

TEST(SpectrogramPicture, NoGeometryNoPaletteOrNoPixelsDrawNothingOutside)
{
    CSpectrogramPicture picture(8, 5, 4);
    std::vector<uint32_t> pixels(40, 0u);
    CPixelSurface surface(pixels.data(), 8, 5, kDisplayBackColor);
    std::vector<float> row(9, 0.0f);
    const float* rows[] = {row.data()};
    picture.addSpectra(rows, 1, surface);  // pixels per frame still 0
    EXPECT_EQ(pixels, std::vector<uint32_t>(40, 0u));

    picture.setGeometry(4.0f, 1020.0f, 9, 1020);
    picture.addSpectra(rows, 1, surface);  // no palette yet: the background
    EXPECT_EQ(surface.pixelAt(7, 2), kBack);

    // A default surface has no pixels. The levels are stored all the same, and the bottom row
    // holds the 0 dB of bin 0.
    CPixelSurface none;
    picture.addSpectra(rows, 1, none);  // the level image is still kept
    EXPECT_EQ(picture.levelAt(7, 4), 0.0f);
}

TEST(SpectrogramPicture, RescaleRowsStretchesTheLevelImage)
{
    // One frame across 2 columns fills the whole width, and 5 bins on 5 rows give each row one
    // value, with bin 0 at the bottom.
    Picture p(2, 5, 5, 1.0f);
    std::vector<std::vector<float>> frames{{-10.0f, -20.0f, -30.0f, -40.0f, -50.0f}};
    p.add(frames);                      // rows top to bottom: -50 .. -10
    p.picture.rescaleRows(3, 4, 0, 4);  // the bottom two rows over the whole height
    // Source rows 3 and 4 hold -20 and -10 dB. Spread over rows 0 to 4, the values between are
    // interpolated in steps of 10 / 4 = 2.5 dB.
    const float expected[] = {-20.0f, -17.5f, -15.0f, -12.5f, -10.0f};
    for (int32_t y = 0; y < 5; ++y)
        EXPECT_FLOAT_EQ(p.picture.levelAt(1, y), expected[y]) << y;
    // Source row 9 does not exist, so the call is dropped as a whole and the stretched image
    // stays.
    p.picture.rescaleRows(0, 9, 0, 4);  // rows outside the picture: ignored
    EXPECT_FLOAT_EQ(p.picture.levelAt(1, 1), -17.5f);
}
