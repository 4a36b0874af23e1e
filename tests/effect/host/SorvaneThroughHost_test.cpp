// The plug-in module run through the command-line host on demo signals and on files.
#include "tests/tools/TestFiles.h"
#include "tools/vsthost/CAudioFile.h"
#include "tools/vsthost/CDemoSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// The level measurement uses the second half, which is one second. A tone of a whole number of
// hertz then fits in whole cycles, so neighbouring harmonics add next to nothing to each other's
// level, and the first second gives the filters time to settle.
constexpr double kSeconds = 2.0;

struct Band
{
    double hz;
    double depthDb;
};

std::string frequencyParam(int band, double hz)
{
    // The parameter is the frequency as a share of 20000 Hz: 50 Hz becomes 0.002500. The text has
    // six decimals, so the finest step is 0.02 Hz.
    return " --param " + std::to_string(band) + "=" + std::to_string(hz / 20000.0);
}

// Depth entries span -60..0 dB; switches 0..1.
std::string bandParams(int band, const Band& settings)
{
    // Parameters lie in groups of three: band 1 has its frequency at 1, its depth at 4 and its
    // switch at 7. A depth of -30 dB becomes (-30 + 60) / 60 = 0.5.
    return frequencyParam(band, settings.hz) + " --param " + std::to_string(3 + band) + "=" +
           std::to_string((settings.depthDb + 60.0) / 60.0) + " --param " + std::to_string(6 + band) + "=1";
}

std::string outputPath(const std::string& name)
{
    return testDirectory().file(name + ".wav");
}

// A file brings its own rate and length; a demo signal is made at the rate for kSeconds.
AudioData runHost(const std::string& source, int rate, const std::string& params, const std::string& name,
                  double seconds = kSeconds)
{
    const std::string out = outputPath(name);
    const std::string demoTiming =
        source.starts_with("--demo") ? " --rate " + std::to_string(rate) + " --seconds " + std::to_string(seconds) : "";
    const std::string command = shellQuoted(VSTHOST_PATH) + " process " + shellQuoted(SORVANE_PLUGIN) + " " + source +
                                demoTiming + " --block 512 --channels 2" + params + " --out " + shellQuoted(out) +
                                " > /dev/null";
    // A failure is recorded but does not stop the test, since a function that returns a value
    // cannot use ASSERT. The caller may get empty audio back and has to check its shape before
    // indexing it.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    AudioData audio;
    std::string error;
    EXPECT_TRUE(CAudioFile::read(out, audio, error)) << error;
    return audio;
}

AudioData writeInput(const AudioData& audio, const std::string& name)
{
    std::string error;
    EXPECT_TRUE(CAudioFile::write(outputPath(name), audio, error)) << error;
    // Returns the samples from memory, not those read back, so comparisons assume that the file
    // carries them unchanged.
    return audio;
}

AudioData sine(int rate, double hz, double amplitude)
{
    AudioData audio;
    audio.nSampleRate = rate;
    audio.channels.assign(2, std::vector<float>(size_t(kSeconds * rate)));
    // Both channels hold the same tone, so a test may measure either one.
    for (size_t i = 0; i < audio.channels[0].size(); ++i)
        audio.channels[0][i] = audio.channels[1][i] =
            float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    return audio;
}

// Level of one frequency over the second half of a channel (Goertzel), in dB.
double toneLevelDb(const std::vector<float>& samples, int rate, double hz)
{
    const size_t begin = samples.size() / 2;
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = begin; i < samples.size(); ++i)
    {
        // Each step feeds a sample into a resonator tuned to hz; the last two states are enough to
        // work out the power at that frequency.
        const double s0 = samples[i] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    // The power is not divided by the number of samples, so only differences between signals of
    // equal length and rate mean anything. The small constant keeps the logarithm finite: silence
    // gives -300 dB.
    return 10.0 * std::log10(power + 1e-30);
}

// A failed run leaves no file or a short one: check the shape before any sample is read.
::testing::AssertionResult hasShapeOf(const AudioData& output, const AudioData& input)
{
    // The channel count comes first, because the loop below indexes the output by the input's
    // channels.
    if (output.channels.size() != input.channels.size())
        return ::testing::AssertionFailure() << output.channels.size() << " channels, not " << input.channels.size();
    for (size_t c = 0; c < input.channels.size(); ++c)
        if (output.channels[c].size() != input.channels[c].size())
            return ::testing::AssertionFailure() << "channel " << c << " holds " << output.channels[c].size()
                                                 << " frames, not " << input.channels[c].size();
    return ::testing::AssertionSuccess();
}

const int kRates[] = {44100, 48000, 96000};
}  // namespace

TEST(SorvaneThroughHost, PassesAudioBitForBitWithEveryBandOff)
{
    for (int rate : kRates)
    {
        CDemoSignal noise;
        std::string error;
        ASSERT_TRUE(CDemoSignal::parse("noise", noise, error));
        // The file has to be written before the host runs, since the command reads it by the same
        // name.
        const AudioData input = writeInput(noise.generate(rate, 2, long(kSeconds * rate)), "noise_in");
        const AudioData output = runHost("--in " + shellQuoted(outputPath("noise_in")), rate, "", "noise_out");
        // Compares the floats exactly, with no tolerance: with no parameters given, a switched-off
        // band must not even round a sample.
        EXPECT_EQ(output.channels, input.channels) << rate;
    }
}

TEST(SorvaneThroughHost, HumHarmonicsAreCutAtTheirBandsToTheirDepth)
{
    // Single-precision coefficients place a narrow low band a fraction of a hertz off its
    // centre, which limits how deep it can cut there: the deeper bands sit higher.
    const Band bands[3] = {{50.0, -20.0}, {150.0, -24.0}, {250.0, -30.0}};
    for (int rate : kRates)
    {
        std::string params;
        for (int band = 0; band < 3; ++band)
            params += bandParams(band, bands[band]);
        CDemoSignal hum;
        std::string error;
        ASSERT_TRUE(CDemoSignal::parse("hum", hum, error));
        // The host makes its own hum from the same name, rate and length, so this copy stands for
        // its input only while the generator repeats itself exactly.
        const AudioData input = hum.generate(rate, 2, long(kSeconds * rate));
        const AudioData output = runHost("--demo hum", rate, params, "hum_out");
        ASSERT_TRUE(hasShapeOf(output, input)) << rate;
        for (const Band& band : bands)
        {
            const double cut =
                toneLevelDb(output.channels[0], rate, band.hz) - toneLevelDb(input.channels[0], rate, band.hz);
            // For the 50 Hz band this accepts a cut between -23 and -17 dB.
            EXPECT_NEAR(cut, band.depthDb, 3.0) << rate << " Hz, band at " << band.hz;
        }
        for (double untouched : {100.0, 200.0, 400.0})
            EXPECT_NEAR(toneLevelDb(output.channels[1], rate, untouched),
                        toneLevelDb(input.channels[0], rate, untouched), 0.5)
                << rate << " Hz, harmonic at " << untouched;
    }
}

TEST(SorvaneThroughHost, SweepDipsAtEachBand)
{
    const Band bands[3] = {{300.0, -40.0}, {2000.0, -40.0}, {8000.0, -40.0}};
    for (int rate : kRates)
    {
        std::string params;
        for (int band = 0; band < 3; ++band)
            params += bandParams(band, bands[band]);
        CDemoSignal sweep;
        std::string error;
        ASSERT_TRUE(CDemoSignal::parse("sweep", sweep, error));
        // Longer than the other signals, so that the sweep moves slowly enough past each band; the
        // same length must go to the generator and the host.
        constexpr double kSweepSeconds = 8.0;
        const AudioData input = sweep.generate(rate, 2, long(kSweepSeconds * rate));
        const AudioData output = runHost("--demo sweep", rate, params, "sweep_out", kSweepSeconds);
        ASSERT_TRUE(hasShapeOf(output, input)) << rate;

        // The sweep's frequency at time t is f0 (f1/f0)^(t/T): the level ratio in 8 ms windows
        // while it passes each band, and away from the bands.
        const double f0 = CDemoSignal::kSweepStartHz;
        // The upper end stays below half the sample rate: at 44100 the limit is 19845 Hz. It has
        // to match the generator's own end, or the times below would point at other frequencies.
        const double f1 = std::min(CDemoSignal::kSweepEndHz, 0.45 * rate);
        auto ratioDbAt = [&](double hz) {
            // Solves the sweep formula for t: a frequency at the geometric mean of f0 and f1 is
            // passed at 4 of the 8 seconds.
            const double t = kSweepSeconds * std::log(hz / f0) / std::log(f1 / f0);
            // At 44100, half is 176 samples and the window 352. The frequency must lie at least 4
            // ms inside the sweep, since centre - half is unsigned and the loop reads up to centre
            // + half.
            const size_t centre = size_t(t * rate), half = size_t(0.004 * rate);
            double in = 0.0, out = 0.0;
            for (size_t i = centre - half; i < centre + half; ++i)
            {
                in += double(input.channels[0][i]) * input.channels[0][i];
                out += double(output.channels[0][i]) * output.channels[0][i];
            }
            return 10.0 * std::log10(out / in);
        };
        for (const Band& band : bands)
        {
            double deepest = 0.0;
            // Looks 5 percent to either side in steps of 0.2 percent, about fifty windows, so the
            // dip may lie slightly off its nominal time. A window spans a stretch of the sweep, so
            // the limit is -15 dB and not the full 40.
            for (double hz = 0.95 * band.hz; hz < 1.05 * band.hz; hz *= 1.002)
                deepest = std::min(deepest, ratioDbAt(hz));
            EXPECT_LT(deepest, -15.0) << rate << " Hz, band at " << band.hz;
            // The factor gives 480, 3200 and 12800 Hz, clear of all three bands and below the
            // lowest upper end.
            EXPECT_GT(ratioDbAt(band.hz * 1.6), -1.0) << rate << " Hz, between bands above " << band.hz;
        }
    }
}

TEST(SorvaneThroughHost, BandBacksOffWhileTheInBandSignalIsLoud)
{
    const Band band{1000.0, -30.0};
    for (int rate : kRates)
    {
        struct Case
        {
            double amplitude;
            double expectedCutDb;
            double tolerance;
        };
        // Quiet: the full depth. Loud (envelope above the upper threshold): no cut at all.
        const Case cases[] = {{0.05, band.depthDb, 2.0}, {0.5, band.depthDb, 2.0}, {8.0, 0.0, 1.0}};
        for (const Case& test : cases)
        {
            const AudioData input = writeInput(sine(rate, band.hz, test.amplitude), "tone_in");
            const AudioData output =
                runHost("--in " + shellQuoted(outputPath("tone_in")), rate, bandParams(0, band), "tone_out");
            ASSERT_TRUE(hasShapeOf(output, input)) << rate << " Hz, amplitude " << test.amplitude;
            const double cut =
                toneLevelDb(output.channels[0], rate, band.hz) - toneLevelDb(input.channels[0], rate, band.hz);
            EXPECT_NEAR(cut, test.expectedCutDb, test.tolerance) << rate << " Hz, amplitude " << test.amplitude;
        }

        // In between the cut backs off partly.
        const AudioData input = writeInput(sine(rate, band.hz, 1.5), "tone_in");
        const AudioData output =
            runHost("--in " + shellQuoted(outputPath("tone_in")), rate, bandParams(0, band), "tone_out");
        ASSERT_TRUE(hasShapeOf(output, input)) << rate;
        const double cut =
            toneLevelDb(output.channels[0], rate, band.hz) - toneLevelDb(input.channels[0], rate, band.hz);
        // At amplitude 1.5 the cut has to lie between -27 and -1 dB, away from both the full depth
        // and no cut.
        EXPECT_GT(cut, band.depthDb + 3.0) << rate;
        EXPECT_LT(cut, -1.0) << rate;
    }
}

TEST(SorvaneThroughHost, ChunksRoundTripByteForByte)
{
    const std::string bank = outputPath("bank_a"), preset = outputPath("preset_a");
    // Sets values to be carried over: 2500 Hz is stored as 0.125 and -12.5 dB as 0.791667, and
    // parameter 9 lies outside the band groups.
    runHost("--demo sine:440", 48000,
            bandParams(1, {2500.0, -12.5}) + " --param 9=0.25 --save-bank " + bank + ".bin --save-preset " + preset +
                ".bin",
            "chunk_out");
    // Gets no --param, so the settings it saves can come only from the loaded bank.
    runHost("--demo sine:440", 48000,
            " --load-bank " + bank + ".bin --save-bank " + outputPath("bank_b") + ".bin --save-preset " +
                outputPath("preset_b") + ".bin",
            "chunk_out");
    auto bytes = [](const std::string& path) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<unsigned char> data;
        // The result is an int so that EOF stays distinct from the byte 255. A file that did not
        // open ends the loop at once and gives an empty vector.
        for (int c; file && (c = std::fgetc(file)) != EOF;)
            data.push_back((unsigned char)c);
        if (file)
            std::fclose(file);
        return data;
    };
    const auto bankA = bytes(bank + ".bin");
    // Ten programs of 112 bytes. The sizes are checked as well, because two missing files would
    // compare equal as empty vectors.
    EXPECT_EQ(bankA.size(), 10u * 112u);
    EXPECT_EQ(bytes(outputPath("bank_b") + ".bin"), bankA);
    EXPECT_EQ(bytes(preset + ".bin").size(), 112u);
    EXPECT_EQ(bytes(outputPath("preset_b") + ".bin"), bytes(preset + ".bin"));
}
