#include "TestPlugIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace
{
using test_effect::TestPlugIn;

// Writes straight to the table, so values outside the range can be shown too. The value is in
// table units: a fraction of 20000 Hz for frequencies, dB for reductions.
std::string display(TestPlugIn& plugin, int index, float natural)
{
    plugin.table().setValue(index, natural);
    char text[1024];
    // Filled with a visible letter so that a missing terminator would show up as extra characters.
    // The buffer is far larger than the host's 8 bytes, so a text that is too long fails the
    // length check instead of damaging the stack.
    std::memset(text, 'x', sizeof text);
    plugin.getParameterDisplay(index, text);
    return text;
}

float typed(TestPlugIn& plugin, int index, const char* text)
{
    // The call takes a writable string, so the literal is copied first.
    std::string copy = text;
    EXPECT_TRUE(plugin.string2parameter(index, copy.data()));
    // The call answers true even for text it refuses, so only the table value tells whether the
    // text was taken.
    return plugin.table().getValue(index);
}
}  // namespace

TEST(QDKorrinPlugIn, ReportsItsIdentity)
{
    TestPlugIn plugin;
    char text[128] = {};
    EXPECT_TRUE(plugin.getEffectName(text));
    EXPECT_STREQ(text, "Sorvane");
    EXPECT_TRUE(plugin.getVendorString(text));
    EXPECT_STREQ(text, "Veldmark International");
    // Asking with no buffer must be answered too, without writing anything.
    EXPECT_TRUE(plugin.getVendorString(nullptr));
    const AEffect* record = plugin.getAeffect();
    EXPECT_EQ(record->uniqueID, 0x514D5A36);
    EXPECT_EQ(record->numInputs, 6);
    EXPECT_EQ(record->numOutputs, 6);
    EXPECT_EQ(record->numParams, kNumControlsVST);
    EXPECT_EQ(record->numPrograms, kNumPrograms);
    EXPECT_EQ(plugin.getPlugCategory(), kPlugCategEffect);
}

TEST(QDKorrinPlugIn, DisplaysParametersInTheirUnits)
{
    TestPlugIn plugin;
    struct Case
    {
        int index;
        float natural;
        const char* text;
    };
    const Case cases[] = {
        {kFreq2, 0.05f, "1000"},
        {kFreq2, 0.12345f, "2469"},
        {kFreq1, 1.0f, "20000"},
        {kBandOn1, 0.5f, "On"},
        {kBandOn1, 0.49f, "Off"},
        {kClickMode, 1.0f, "On"},
        {kRed1, -12.5f, "-12.50"},
        {kColorTop, 3.0f, "3.00"},
        // Values from a chunk are not checked: the text still fits the host's 8 bytes.
        {kRed2, -1.0e30f, "-100000"},
        {kFreq3, 3.0e38f, "1000000"},
    };
    for (const Case& test : cases)
    {
        const std::string text = display(plugin, test.index, test.natural);
        // The limit of 8 includes the terminator, so at most 7 characters may appear.
        EXPECT_LT(text.size(), size_t(kVstMaxParamStrLen)) << test.index;
        // Only the beginning is compared; anything after the expected text is limited just by the
        // length check above.
        EXPECT_EQ(text.substr(0, std::strlen(test.text)), test.text) << test.index << " " << test.natural;
    }
}

TEST(QDKorrinPlugIn, TakesTypedValues)
{
    TestPlugIn plugin;
    // A comma works as the decimal sign: 1000.5 / 20000 is 0.050025.
    EXPECT_NEAR(typed(plugin, kFreq1, "1000,5"), 0.050025f, 1e-7f);
    EXPECT_FLOAT_EQ(typed(plugin, kFreq1, "30000"), 1.0f);
    // Refused words keep the value before them, here the 1.0 that the clamped 30000 left. These
    // lines therefore depend on their order.
    EXPECT_FLOAT_EQ(typed(plugin, kFreq1, "abc"), 1.0f);
    EXPECT_FLOAT_EQ(typed(plugin, kFreq1, "nan"), 1.0f);
    EXPECT_FLOAT_EQ(typed(plugin, kRed1, "-6,5"), -6.5f);
    EXPECT_FLOAT_EQ(typed(plugin, kRed1, "-100"), -60.0f);
    // Infinity is refused, not clamped: clamping would give the upper end, 0 dB, while -60 is what
    // the line before left.
    EXPECT_FLOAT_EQ(typed(plugin, kRed1, "inf"), -60.0f);

    // Each row starts from its own value: words that are not a switch word keep it.
    struct Case
    {
        const char* text;
        float before, expected;
    };
    // Matching is exact, including case and spaces. ON, OFF and 1.0 start from the value they must
    // not change, and some are tried from both sides, so a word wrongly read as on or off would
    // show.
    const Case switches[] = {{"on", 0.0f, 1.0f},  {"On", 0.0f, 1.0f},  {"1", 0.0f, 1.0f},   {"off", 1.0f, 0.0f},
                             {"Off", 1.0f, 0.0f}, {"0", 1.0f, 0.0f},   {"ON", 0.0f, 0.0f},  {"ON", 1.0f, 1.0f},
                             {"1.0", 0.0f, 0.0f}, {"1.0", 1.0f, 1.0f}, {" On", 0.0f, 0.0f}, {"On ", 0.0f, 0.0f},
                             {"yes", 0.0f, 0.0f}, {"OFF", 1.0f, 1.0f}};
    for (const Case& test : switches)
    {
        plugin.table().setValue(kClickMode, test.before);
        EXPECT_FLOAT_EQ(typed(plugin, kClickMode, test.text), test.expected) << test.text << " from " << test.before;
    }
    EXPECT_TRUE(plugin.string2parameter(kFreq1, nullptr));
}

TEST(QDKorrinPlugIn, AppliesChangedBandEntriesBeforeTheBlock)
{
    TestPlugIn plugin;
    plugin.setSampleRate(48000.0f);
    plugin.resume();
    std::vector<float> silence(64, 0.0f);
    // The six channels share one buffer that serves as both input and output, which is enough when
    // only the parameters matter.
    std::vector<float*> channels(6, silence.data());
    plugin.processReplacing(channels.data(), channels.data(), 64);

    plugin.setParameter(kFreq2, 0.25f);
    plugin.setParameter(kColorTop, 0.75f);
    // Setting a parameter only stores it and marks it; the notch follows at the next block.
    EXPECT_TRUE(plugin.table().isChanged(kFreq2));
    plugin.processReplacing(channels.data(), channels.data(), 64);
    for (int c = 0; c < 6; ++c)
    {
        // 0.25 of 20000 Hz is 5000 Hz, and the bandwidth here is a twentieth of that.
        EXPECT_FLOAT_EQ(plugin.algo()->notch(c, 1).frequency(), 5000.0f);
        EXPECT_FLOAT_EQ(plugin.algo()->notch(c, 1).bandwidth(), 250.0f);
    }
    EXPECT_FALSE(plugin.table().isChanged(kFreq2));
    // The block clears the flags of the band entries it used and leaves this one set.
    EXPECT_TRUE(plugin.table().isChanged(kColorTop));

    // While a program loads, nothing is applied and the flags stay for the next block.
    plugin.table().m_nProgramBusy.store(1);
    plugin.setParameter(kFreq2, 0.5f);
    plugin.processReplacing(channels.data(), channels.data(), 64);
    EXPECT_FLOAT_EQ(plugin.algo()->notch(0, 1).frequency(), 5000.0f);
    EXPECT_TRUE(plugin.table().isChanged(kFreq2));
    plugin.table().m_nProgramBusy.store(0);
    // The parameter is not set again: the flag kept during the load is enough for this block to
    // apply 0.5, which is 10000 Hz.
    plugin.processReplacing(channels.data(), channels.data(), 64);
    EXPECT_FLOAT_EQ(plugin.algo()->notch(0, 1).frequency(), 10000.0f);
}

TEST(QDKorrinPlugIn, RebuildsItsAlgorithmWhenTheConfigurationChanges)
{
    TestPlugIn plugin;
    std::vector<float> buffer(4096, 0.0f);
    std::vector<float*> channels(6, buffer.data());

    plugin.processReplacing(channels.data(), channels.data(), 64);
    EXPECT_EQ(plugin.m_nAlgosBuilt, 0) << "nothing runs before the first resume";
    plugin.resume();
    EXPECT_EQ(plugin.m_nAlgosBuilt, 1);
    plugin.resume();
    EXPECT_EQ(plugin.m_nAlgosBuilt, 1) << "a second resume with nothing changed";

    plugin.setSampleRate(96000.0f);
    EXPECT_EQ(plugin.m_nAlgosBuilt, 2) << "a new rate rebuilds at once";
    plugin.resume();
    EXPECT_EQ(plugin.m_nAlgosBuilt, 3) << "and once more at the next resume";
    plugin.setSampleRate(96000.0f);
    plugin.resume();
    EXPECT_EQ(plugin.m_nAlgosBuilt, 3) << "the same rate again";

    plugin.processReplacing(channels.data(), channels.data(), 4096);
    plugin.resume();
    EXPECT_EQ(plugin.m_nAlgosBuilt, 3) << "a block longer than the block size runs in pieces";

    plugin.setBlockSize(256);
    plugin.resume();
    EXPECT_EQ(plugin.m_nAlgosBuilt, 4);

    VstSpeakerArrangement stereo{};
    stereo.type = 1;
    stereo.numChannels = 2;
    EXPECT_TRUE(plugin.setSpeakerArrangement(&stereo, &stereo));
    plugin.resume();
    EXPECT_EQ(plugin.m_nAlgosBuilt, 5);
    EXPECT_EQ(plugin.algo()->channelCount(), 2);
    EXPECT_EQ(plugin.getAeffect()->initialDelay, 0);
}

// Six channels of a constant at 48 kHz in blocks of up to 4096 frames, with a recording editor.
struct SpectrumPlugIn : testing::Test
{
    void SetUp() override
    {
        plugin.setSampleRate(48000.0f);
        plugin.setBlockSize(4096);
        plugin.resume();
    }

    TestPlugIn plugin{true};
    std::vector<float> buffer = std::vector<float>(4096, 0.1f);
    std::vector<float*> channels = std::vector<float*>(6, buffer.data());
};

TEST_F(SpectrumPlugIn, AnalysesOnlyWhileAnEditorWindowIsOpen)
{
    COpcodesBasis& table = plugin.table();
    for (const bool open : {false, true})
    {
        table.m_bEditorOpen.store(open);
        table.m_bDataRequest.store(false);
        plugin.processReplacing(channels.data(), channels.data(), 4096);
        EXPECT_EQ(plugin.algo()->isAnalysisShown(), open);
        EXPECT_EQ(plugin.algo()->getFrameCount() > 0, open) << (open ? "open" : "closed");
    }
}

TEST_F(SpectrumPlugIn, HandsOverSpectraOnRequestWithTheirCount)
{
    COpcodesBasis& table = plugin.table();
    table.m_bEditorOpen.store(true);
    const auto& messages = plugin.recorder().m_messages;

    struct Case
    {
        const char* what;
        int frames;
        bool request;
        int editorBusy;
        bool handedOver;
    };
    const Case cases[] = {
        {"the initial request", 4096, true, 0, true},
        {"no request", 4096, false, 0, false},
        {"the editor's idle pass runs", 4096, true, 1, false},
        {"frames kept from the blocks before", 64, true, 0, true},
    };
    for (const Case& test : cases)
    {
        table.m_bDataRequest.store(test.request);
        table.m_nEditorBusy.store(test.editorBusy);
        const int waiting = plugin.algo()->getFrameCount();
        const size_t before = messages.size();
        plugin.processReplacing(channels.data(), channels.data(), test.frames);
        ASSERT_EQ(messages.size(), before + (test.handedOver ? 1 : 0)) << test.what;
        EXPECT_EQ(table.m_bDataRequest.load(), test.request && !test.handedOver) << test.what;
        if (!test.handedOver)
        {
            EXPECT_GE(plugin.algo()->getFrameCount(), waiting) << test.what << ": the frames stay";
            continue;
        }
        // The count is in the table before the editor reads it there.
        const auto& message = messages.back();
        EXPECT_EQ(message.message, kSpectrumData) << test.what;
        EXPECT_GE(message.countInTable, float(waiting)) << test.what;
        EXPECT_LE(message.countInTable, float(waiting + test.frames / 1024 + 1)) << test.what;
        EXPECT_EQ(message.size, int(message.countInTable) * kSpectrumBins * int(sizeof(float))) << test.what;
        EXPECT_EQ(table.getValue(kSpectrumCount), message.countInTable) << test.what;
        EXPECT_EQ(plugin.algo()->getFrameCount(), 0) << test.what;
    }
    table.m_nEditorBusy.store(0);

    // Blocks too short to finish a frame still answer a request: count 0, size 0.
    int empty = 0;
    for (int block = 0; block < 64; ++block)
    {
        table.m_bDataRequest.store(true);
        plugin.processReplacing(channels.data(), channels.data(), 16);
        const auto& message = messages.back();
        EXPECT_EQ(message.size, int(message.countInTable) * kSpectrumBins * int(sizeof(float)));
        empty += message.countInTable == 0.0f ? 1 : 0;
    }
    EXPECT_GE(empty, 60);
    EXPECT_EQ(table.getValue(kSpectrumCount), messages.back().countInTable);
}

TEST(QDKorrinPlugIn, SilenceAfterSoundLeavesNoSubnormalsAndTheFloatModeAsItWas)
{
    // After a tone the band's envelope decays into subnormal numbers and, without flushing,
    // stays there for good, which is slow on x86.
    TestPlugIn plugin;
    plugin.setSampleRate(44100.0f);
    plugin.setBlockSize(512);
    plugin.resume();
    // Relies on the switches of the bands having consecutive indices.
    for (int band = 0; band < kNumBands; ++band)
        plugin.setParameter(kBandOn1 + band, 1.0f);
    std::vector<float> tone(512);
    for (int i = 0; i < 512; ++i)
        tone[i] = float(0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0));
    std::vector<float> silence(512, 0.0f), out(512);
    std::vector<float*> toneChannels(6, tone.data()), silentChannels(6, silence.data()), outputs(6, out.data());

#if defined(__SSE__) || defined(_M_X64)
    // The register belongs to the calling thread. A block may turn on flushing for itself, but
    // must put back the host's setting, and the comparison covers the whole register.
    const unsigned floatMode = _mm_getcsr();
#endif
    for (int block = 0; block < 4; ++block)
        plugin.processReplacing(toneChannels.data(), outputs.data(), 512);
    // Makes sure the envelope has risen, since the zeros checked at the end would otherwise prove
    // nothing.
    ASSERT_GT(plugin.algo()->notch(0, 0).envelope(), 1e-3f);
    // 100 blocks of 512 samples are about 1.2 s at 44100 Hz, time for the envelope to decay.
    for (int block = 0; block < 100; ++block)
    {
        plugin.processReplacing(silentChannels.data(), outputs.data(), 512);
#if defined(__SSE__) || defined(_M_X64)
        ASSERT_EQ(_mm_getcsr(), floatMode) << "block " << block;
#endif
    }
    // Exactly zero is required: a subnormal remainder would be too small for a tolerance to
    // notice.
    for (int c = 0; c < 6; ++c)
        for (int band = 0; band < kNumBands; ++band)
            EXPECT_EQ(plugin.algo()->notch(c, band).envelope(), 0.0f) << c << " " << band;
}

namespace
{
// The ways a host can hand over a parameter value. A preset chunk holds one program and a bank
// chunk holds them all, so the value sits at a different offset in each.
enum class Route
{
    kSetParameter,
    kPresetChunk,
    kBankChunk,
};

// Hands `value` to the first band's reduction through the route, as a host would.
void setReduction(TestPlugIn& plugin, Route route, float value)
{
    if (route == Route::kSetParameter)
    {
        plugin.setParameter(kRed1, value);
        return;
    }
    void* data = nullptr;
    const int size = plugin.getChunk(&data, route == Route::kPresetChunk);
    // The chunk's memory belongs to the plug-in, so the bytes are changed in a copy.
    std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    // In a bank the current program's record is the one to change, because that is the one
    // getParameter reads afterwards.
    const int record = route == Route::kPresetChunk ? 0 : plugin.getProgram() * plugin.getProgramSize();
    // Floats are stored with the highest byte first, whatever the machine's order: 0.5 is
    // 0x3F000000 and becomes 3F 00 00 00.
    std::uint32_t word = std::bit_cast<std::uint32_t>(value);
    for (int b = 0; b < 4; ++b)
        chunk[std::size_t(record + 4 * kRed1 + b)] = static_cast<unsigned char>(word >> (24 - 8 * b));
    plugin.setChunk(chunk.data(), int(chunk.size()), route == Route::kPresetChunk);
}
}  // namespace

TEST(QDKorrinPlugIn, HostValuesOutsideTheRangeNeverTurnTheNotchIntoABoost)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kBefore = 0.5f;  // -30 dB
    struct Case
    {
        float value;
        float stored;  // normalised, as getParameter answers
    } const cases[] = {
        {-0.5f, 0.0f}, {1.05f, 1.0f}, {1.5f, 1.0f}, {5.0f, 1.0f}, {std::nanf(""), kBefore}, {kInf, kBefore},
    };
    constexpr int kFrames = 4096;
    std::vector<float> tone(kFrames);
    for (int i = 0; i < kFrames; ++i)
        tone[i] = float(0.1 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 48000.0));
    for (const Route route : {Route::kSetParameter, Route::kPresetChunk, Route::kBankChunk})
        for (const Case& test : cases)
        {
            SCOPED_TRACE(testing::Message() << "route " << int(route) << ", value " << test.value);
            // A fresh plug-in for each case, so that a refused value falls back to kBefore and not
            // to the result of the case before.
            TestPlugIn plugin;
            plugin.setSampleRate(48000.0f);
            plugin.setBlockSize(kFrames);
            plugin.resume();
            // Puts the notch on the test tone; anywhere else the reduction would hardly change the
            // level.
            plugin.setParameter(kFreq1, 0.05f);  // 1 kHz
            plugin.setParameter(kBandOn1, 1.0f);
            plugin.setParameter(kRed1, kBefore);
            setReduction(plugin, route, test.value);
            EXPECT_FLOAT_EQ(plugin.getParameter(kRed1), test.stored);
            EXPECT_GE(plugin.table().getValue(kRed1), -60.0f);
            EXPECT_LE(plugin.table().getValue(kRed1), 0.0f);

            std::vector<float> out(kFrames);
            std::vector<float*> inputs(6, tone.data()), outputs(6, out.data());
            // The level once the band's onset has passed: never above the input's.
            double energy = 0.0;
            for (int block = 0; block < 4; ++block)
            {
                // Restarted for each block, so only the fourth one is judged and the first three
                // give the band time to settle.
                energy = 0.0;
                plugin.processReplacing(inputs.data(), outputs.data(), kFrames);
                for (float sample : out)
                    energy += double(sample) * sample;
            }
            // A sine of amplitude 0.1 has a mean square of 0.005, which over 4096 samples gives
            // 20.48. The tone does not fill the block with whole periods, so 1 percent is allowed
            // on top.
            const double inputEnergy = 0.01 * kFrames / 2.0;
            EXPECT_LE(energy, inputEnergy * 1.01);
        }
}

TEST(QDKorrinPlugIn, ChunkValuesOfTableOnlyEntriesAreKeptInTheirRange)
{
    struct Case
    {
        float value, stored;
    } const cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {5.0f, 1.0f}, {std::nanf(""), 0.5f}};
    // The changed entry is one the notches do not use, so it is read back from the table, where
    // the chunk loader has to limit it by itself.
    for (const Case& test : cases)
    {
        TestPlugIn plugin;
        // The value that NaN must leave in place. It differs from both ends of the range, so a
        // clamp would be noticed.
        plugin.setParameter(kClickBand, 0.5f);
        void* data = nullptr;
        const int size = plugin.getChunk(&data, true);
        std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        const std::uint32_t word = std::bit_cast<std::uint32_t>(test.value);
        // The same byte order as in setReduction. A preset chunk holds a single record, so the
        // offset is just four bytes per index.
        for (int b = 0; b < 4; ++b)
            chunk[std::size_t(4 * kClickBand + b)] = static_cast<unsigned char>(word >> (24 - 8 * b));
        plugin.setChunk(chunk.data(), size, true);
        EXPECT_FLOAT_EQ(plugin.table().getValue(kClickBand), test.stored) << test.value;
    }
}
