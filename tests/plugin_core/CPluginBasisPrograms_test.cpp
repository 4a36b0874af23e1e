/*
 * Checks how an effect saves and loads its programs: as a preset chunk for the current program, as
 * a bank chunk for the whole set, and as a hexadecimal factory text. Expected bytes come from a
 * record assembled by hand instead of by the effect, so the same mistake in saving and loading
 * cannot cancel itself out. The fixture gives each of its tests a freshly initialised effect;
 * chunks pass through it, and the results are read back from the opcode table, the parameters and
 * the calls its editor recorded. The byte swapping helpers are tested without an effect.
 */
#include "tests/plugin_core/test_effect/CHostRecorder.h"
#include "tests/plugin_core/test_effect/CTestEffect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace test_effect;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Shifting the value makes the result independent of the host's own byte order: 0x3F000000 is
// appended as 3F 00 00 00.
void appendBigEndian(Bytes& out, std::uint32_t word)
{
    // The counter has to be signed, because the loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(word >> shift));
}

// One program record of the test effect, written out by hand.
struct Record
{
    // These defaults must equal the effect's own, since the test of a new bank compares untouched
    // records with it.
    float gain = 0.5f, mix = 0.5f, toggle = 0.0f, mode = 2.0f;  // normalised, natural for mode
    std::uint32_t words[2] = {0, 0};
    std::uint8_t bytes[6] = {};
    std::string name = "Init 1";

    // The order of the appends is the chunk layout: floats in bytes 0 to 15, words in 16 to 23,
    // raw bytes in 24 to 29, then the name. Tests below index chunks by these offsets.
    Bytes build() const
    {
        Bytes out;
        for (float value : {gain, mix, toggle, mode})
            appendBigEndian(out, std::bit_cast<std::uint32_t>(value));
        for (std::uint32_t word : words)
            appendBigEndian(out, word);
        out.insert(out.end(), bytes, bytes + 6);
        Bytes field(CPluginBasis::kProgramNameSize, 0);
        // A longer name is cut to the field, and one that fills it exactly leaves no terminating
        // zero, which the name test relies on.
        std::memcpy(field.data(), name.data(), std::min(name.size(), field.size()));
        out.insert(out.end(), field.begin(), field.end());
        return out;
    }
};

// Offset of the name within a record: 4 * 4 + 2 * 4 + 6 = 30 bytes of values come before it.
constexpr std::size_t kValueBytes = kProgramSize - CPluginBasis::kProgramNameSize;

class ProgramsTest : public ::testing::Test
{
protected:
    ProgramsTest() { m_effect.initialize(); }

    // Returns a copy of the block the effect hands out, so a result can be kept and compared after
    // further calls on the effect. A size of zero or less gives an empty vector.
    Bytes chunk(bool preset)
    {
        void* data = nullptr;
        const VstInt32 size = m_effect.getChunk(&data, preset);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return size > 0 ? Bytes(bytes, bytes + size) : Bytes();
    }
    CRecordingEditor& editor() { return *m_effect.recordingEditor(); }
    COpcodesBasis& table() { return *m_effect.getOpcodes(); }

    // Values byte for byte, names as texts (bytes after the zero carry no meaning).
    static void expectRecord(const std::uint8_t* actual, const Record& expected)
    {
        const Bytes built = expected.build();
        EXPECT_EQ(Bytes(actual, actual + kValueBytes), Bytes(built.begin(), built.begin() + kValueBytes));
        // The text is read up to its first zero, so the saved name field has to contain one.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(actual + kValueBytes)), expected.name);
    }

    // Must stay declared before the effect: members are constructed in order and destroyed in
    // reverse, so the recorder exists for the effect's whole life.
    CHostRecorder m_host;
    CTestEffect m_effect{&CHostRecorder::callback, true};
};
}  // namespace

TEST_F(ProgramsTest, BankAfterSetUpHoldsTheDefaultsInBigEndianOrder)
{
    ASSERT_EQ(m_effect.getProgramSize(), kProgramSize);
    const Bytes bank = chunk(false);
    ASSERT_EQ(bank.size(), std::size_t(kProgramSize * kNumPrograms));
    for (int p = 0; p < kNumPrograms; ++p)
    {
        SCOPED_TRACE(p);
        Record expected;
        // Program names count from 1 while slots count from 0, so slot 0 holds "Init 1".
        expected.name = "Init " + std::to_string(p + 1);
        expectRecord(bank.data() + p * kProgramSize, expected);
    }
    // Literal bytes also guard the hand-written builder: 0.5f is 0x3F000000 and 2.0f is
    // 0x40000000, so the high byte has to come first.
    EXPECT_EQ(bank[0], 0x3F);   // normalised 0.5
    EXPECT_EQ(bank[12], 0x40);  // natural 2
    EXPECT_EQ(m_effect.getProgram(), 0);
}

TEST_F(ProgramsTest, PresetChunkHoldsTheCurrentSettings)
{
    m_effect.setParameter(kGain, 0.25f);
    m_effect.setParameter(kMode, 1.0f);
    const std::uint32_t words[2] = {0x01020304u, 0x0A0B0C0Du};
    table().setData(kWords, words, 0, 0);
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    table().setData(kBytes, bytes, 0, 0);
    char name[] = "Bright";
    m_effect.setProgramName(name);

    const Bytes preset = chunk(true);
    ASSERT_EQ(preset.size(), std::size_t(kProgramSize));
    Record expected;
    expected.gain = 0.25f;
    expected.mode = 1.0f;
    expected.words[0] = 0x01020304u;  // each word big-endian
    expected.words[1] = 0x0A0B0C0Du;
    std::memcpy(expected.bytes, bytes, 6);  // not a whole number of words: as held
    expected.name = "Bright";
    expectRecord(preset.data(), expected);
    // Offset 16 is the high byte of the first word, and offset 24 is the first raw byte, which is
    // saved unswapped.
    EXPECT_EQ(preset[16], 0x01);
    EXPECT_EQ(preset[24], 0x01);
}

TEST_F(ProgramsTest, SetChunkLoadsValuesWhileTheProgramIsBusy)
{
    Record record;
    record.gain = 0.75f;
    record.toggle = 1.0f;
    record.mode = 3.0f;
    record.words[0] = 0xDEADBEEFu;
    record.bytes[5] = 9;
    record.name = "Loaded";
    Bytes preset = record.build();
    // Forget the calls recorded so far, so that the counts below cover the load alone.
    editor().m_parameters.clear();
    editor().m_messageIds.clear();
    editor().m_messages.clear();

    EXPECT_EQ(m_effect.setChunk(preset.data(), VstInt32(preset.size()), true), 0);

    // The record holds gain normalised and the table holds it natural: 0.75 over a range of 0 to 2
    // is 1.5. Mode is stored natural and arrives as it is.
    EXPECT_FLOAT_EQ(table().getValue(kGain), 1.5f);
    EXPECT_FLOAT_EQ(table().getValue(kSwitch), 1.0f);
    EXPECT_FLOAT_EQ(table().getValue(kMode), 3.0f);
    std::uint32_t words[2] = {};
    table().getData(kWords, words, 0, 0);
    EXPECT_EQ(words[0], 0xDEADBEEFu);
    char name[kVstMaxProgNameLen];
    m_effect.getProgramName(name);
    EXPECT_STREQ(name, "Loaded");

    // The two data entries reach the editor as messages instead, in the order of their slots.
    ASSERT_EQ(editor().m_parameters.size(), 4u);  // the plain stored entries
    for (const EditorCall& call : editor().m_parameters)
        EXPECT_EQ(call.programBusy, 1) << call.index;
    // The busy count has to be back at zero once the load returns, although it was 1 during the
    // calls.
    EXPECT_EQ(table().m_nProgramBusy.load(), 0);
    ASSERT_EQ(editor().m_messageIds, (std::vector<int>{kWords, kBytes}));
    std::uint32_t message[2];
    std::memcpy(message, editor().m_messages[0].data(), 8);
    EXPECT_EQ(message[0], 0xDEADBEEFu);  // native order
    EXPECT_EQ(editor().m_messages[1].size(), 6u);
    EXPECT_EQ(editor().m_messages[1][5], 9);

    // Saved again in big-endian order.
    const Bytes again = chunk(true);
    // Only the values are compared byte for byte, because bytes behind the name's zero may differ.
    EXPECT_EQ(Bytes(again.begin(), again.begin() + kValueBytes), Bytes(preset.begin(), preset.begin() + kValueBytes));
}

TEST_F(ProgramsTest, BankChunkReplacesEveryProgram)
{
    Bytes bank;
    for (int p = 0; p < kNumPrograms; ++p)
    {
        Record record;
        // Each program gets its own gain, 0.1, 0.2, 0.3 and so on, so a value read back tells
        // which slot it came from.
        record.gain = 0.1f * float(p + 1);
        record.name = "Bank " + std::to_string(p);
        const Bytes built = record.build();
        bank.insert(bank.end(), built.begin(), built.end());
    }
    // Selecting slot 2 before the load makes the expected gain 0.1 * 3 = 0.3, which a load that
    // used slot 0 would miss.
    m_effect.setProgram(2);
    EXPECT_EQ(m_effect.setChunk(bank.data(), VstInt32(bank.size()), false), 0);
    EXPECT_NEAR(m_effect.getParameter(kGain), 0.3f, 1e-6f);  // the current program is loaded
    m_effect.setProgram(0);
    EXPECT_NEAR(m_effect.getParameter(kGain), 0.1f, 1e-6f);
    char name[kVstMaxProgNameLen];
    m_effect.getProgramNameAt(name, 1);
    EXPECT_STREQ(name, "Bank 1");
}

TEST_F(ProgramsTest, TheBlockFromGetChunkCanBeHandedBack)
{
    m_effect.setParameter(kGain, 0.75f);
    for (bool preset : {true, false})
    {
        void* data = nullptr;
        const VstInt32 size = m_effect.getChunk(&data, preset);
        // Copied before the load, because the effect's own block is both the source and something
        // the calls below may rewrite.
        const Bytes before(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
        EXPECT_EQ(m_effect.setChunk(data, size, preset), 0);
        EXPECT_NEAR(m_effect.getParameter(kGain), 0.75f, 1e-6f) << preset;
        EXPECT_EQ(chunk(preset), before) << preset;
    }
}

TEST_F(ProgramsTest, ChunksOfAnyOtherSizeAreIgnored)
{
    const Bytes before = chunk(false);
    m_effect.setParameter(kGain, 0.9f);
    editor().m_parameters.clear();
    // One byte longer than a bank, so the largest size tried below still lies inside the buffer.
    // Four 0x41 bytes make a finite float of about 12, so a load by mistake would move the gain
    // away from 0.9.
    Bytes junk(kProgramSize * kNumPrograms + 1, 0x41);
    struct Case
    {
        int size;
        bool preset;
    } const cases[] = {
        {kProgramSize - 1, true},
        {kProgramSize + 1, true},
        {0, true},
        {-1, true},
        {kProgramSize * kNumPrograms, true},
        {kProgramSize, false},
        {kProgramSize * kNumPrograms - 1, false},
        {kProgramSize * kNumPrograms + 1, false},
    };
    // The preset flag decides which size is right, so a bank's size is refused for a preset and
    // the reverse. Accepted chunks return 0 as well, so the refusal shows only in the editor's
    // calls and the gain checked below.
    for (const auto& c : cases)
        EXPECT_EQ(m_effect.setChunk(junk.data(), c.size, c.preset), 0) << c.size << " " << c.preset;
    EXPECT_EQ(m_effect.setChunk(nullptr, kProgramSize, true), 0);
    // Through the dispatcher, the index 1 selects a preset and the value carries the size.
    EXPECT_EQ(m_effect.dispatcher(effSetChunk, 1, kProgramSize, nullptr, 0.0f), 0);
    EXPECT_TRUE(editor().m_parameters.empty());
    EXPECT_NEAR(m_effect.getParameter(kGain), 0.9f, 1e-6f);
    EXPECT_EQ(m_effect.getChunk(nullptr, true), 0);
}

TEST_F(ProgramsTest, ChunkValuesLoadInTheirRangeAndNonFiniteOnesLeaveTheirEntries)
{
    m_effect.setParameter(kGain, 0.25f);
    m_effect.setParameter(kMix, 0.25f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
    {
        Record record;
        record.gain = bad;
        record.mix = 0.75f;
        Bytes preset = record.build();
        m_effect.setChunk(preset.data(), VstInt32(preset.size()), true);
        // The bad gain keeps its earlier 0.25 while the mix beside it loads, so the refusal is per
        // entry and not per record.
        EXPECT_NEAR(m_effect.getParameter(kGain), 0.25f, 1e-6f) << bad;
        EXPECT_NEAR(m_effect.getParameter(kMix), 0.75f, 1e-6f);
        // Put back so that the next pass has to load 0.75 again to succeed.
        m_effect.setParameter(kMix, 0.25f);
    }

    // Finite values outside their entry's range load as the nearest end of it.
    struct Outside
    {
        // Gain is clamped in normalised form before scaling, so 1.5 becomes 1 and is stored as 2;
        // mode is clamped in its natural range, so 7 becomes 3. The last row lies in range and
        // must pass unchanged, with 0.25 stored as 0.5.
        float gain, mode, storedGain, storedMode;
    } const outside[] = {{1.5f, 7.0f, 2.0f, 3.0f}, {-0.5f, -1.0f, 0.0f, 0.0f}, {0.25f, 1.0f, 0.5f, 1.0f}};
    for (const Outside& c : outside)
    {
        Record record;
        record.gain = c.gain;
        record.mode = c.mode;
        Bytes preset = record.build();
        m_effect.setChunk(preset.data(), VstInt32(preset.size()), true);
        EXPECT_FLOAT_EQ(table().getValue(kGain), c.storedGain) << c.gain;
        EXPECT_FLOAT_EQ(table().getValue(kMode), c.storedMode) << c.mode;
    }
}

TEST_F(ProgramsTest, NamesEndWithinTheirFieldAndTheHostsBuffer)
{
    Record record;
    record.name = std::string(CPluginBasis::kProgramNameSize, 'A');  // no zero at all
    Bytes preset = record.build();
    m_effect.setChunk(preset.data(), VstInt32(preset.size()), true);

    // The host's buffer of 24 bytes, guarded on both sides.
    char guarded[kVstMaxProgNameLen + 16];
    std::memset(guarded, '#', sizeof guarded);
    m_effect.dispatcher(effGetProgramName, 0, 0, guarded + 8, 0.0f);
    EXPECT_EQ(std::string(guarded + 8), std::string(kVstMaxProgNameLen - 1, 'A'));
    EXPECT_EQ(guarded[7], '#');
    EXPECT_EQ(guarded[8 + kVstMaxProgNameLen], '#');

    const Bytes saved = chunk(true);
    EXPECT_EQ(saved[kProgramSize - 1], 0);  // the stored field now ends in a zero
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data() + kValueBytes)), std::string(63, 'A'));

    // Renaming obeys the same limit as loading: 100 characters are cut to 63 and a zero.
    std::string longName(100, 'b');
    m_effect.setProgramName(longName.data());
    const Bytes renamed = chunk(true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(renamed.data() + kValueBytes)), std::string(63, 'b'));
    // Null pointers have to be tolerated by the methods and by the dispatcher; returning at all is
    // the test here.
    m_effect.setProgramName(nullptr);
    m_effect.getProgramName(nullptr);
    m_effect.dispatcher(effGetProgramName, 0, 0, nullptr, 0.0f);
    m_effect.dispatcher(effSetProgramName, 0, 0, nullptr, 0.0f);
}

TEST_F(ProgramsTest, SwitchingProgramsKeepsEachProgramsSettings)
{
    m_effect.setProgram(1);
    m_effect.setParameter(kGain, 0.8f);
    m_effect.setParameter(kMode, 0.0f);
    m_effect.setProgram(0);
    EXPECT_NEAR(m_effect.getParameter(kGain), 0.5f, 1e-6f);
    m_effect.setProgram(1);
    EXPECT_NEAR(m_effect.getParameter(kGain), 0.8f, 1e-6f);
    EXPECT_EQ(m_effect.getParameter(kMode), 0.0f);

    // An index below zero or from kNumPrograms upwards leaves program 1 selected; it is not
    // clamped to the nearest program.
    for (int program : {-1, kNumPrograms, 100})
    {
        m_effect.setProgram(program);
        EXPECT_EQ(m_effect.getProgram(), 1) << program;
    }
    // The new program number travels in the value argument, and the current one comes back as the
    // dispatcher's result.
    m_effect.dispatcher(effSetProgram, 0, 2, nullptr, 0.0f);
    EXPECT_EQ(m_effect.dispatcher(effGetProgram, 0, 0, nullptr, 0.0f), 2);
}

TEST_F(ProgramsTest, FactoryTextAppliesOnlyAWholeValidBank)
{
    Bytes bank;
    for (int p = 0; p < kNumPrograms; ++p)
    {
        Record record;
        record.gain = 0.125f;
        record.name = "Factory";
        const Bytes built = record.build();
        bank.insert(bank.end(), built.begin(), built.end());
    }
    std::string text;
    // Two digits and the terminating zero that snprintf writes.
    char pair[3];
    for (std::uint8_t byte : bank)
    {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    std::string badDigit = text;
    // Position 5 is the low digit of the third byte, so a single bad digit far from the end has to
    // refuse the whole bank.
    badDigit[5] = 'G';
    // The first two texts are one byte short and one byte long. The gain must remain at its
    // default of 0.5, so nothing may be applied before the text has been checked completely.
    for (const std::string& refused : {text.substr(2), text + "00", badDigit, std::string()})
    {
        m_effect.applyFactory(refused.c_str());
        EXPECT_NEAR(m_effect.getParameter(kGain), 0.5f, 1e-6f);
    }
    m_effect.applyFactory(text.c_str());
    EXPECT_NEAR(m_effect.getParameter(kGain), 0.125f, 1e-6f);
    char name[kVstMaxProgNameLen];
    m_effect.getProgramNameAt(name, 2);
    EXPECT_STREQ(name, "Factory");
}

TEST(ProgramBytes, SwapsWholeWordsOnly)
{
    struct Case
    {
        int size;
        bool swapped;
    } const cases[] = {{8, true}, {4, true}, {6, false}, {0, false}, {-4, false}};
    for (const auto& c : cases)
    {
        std::uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        CPluginBasis::swapBytes32Array(data, c.size);
        const std::uint8_t swapped[8] = {4, 3, 2, 1, 8, 7, 6, 5};
        const std::uint8_t original[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const std::uint8_t* expected = c.swapped ? swapped : original;
        // A negative size would turn into a huge std::size_t, so the compared length is held at
        // zero or above.
        EXPECT_EQ(std::memcmp(data, expected, std::size_t(std::max(c.size, 0))), 0) << c.size;
        if (c.size == 4)
        {
            // Swapping one word must leave the next one alone.
            EXPECT_EQ(data[4], 5);
        }
    }
    // The bit pattern of 0.5f; reversing its four bytes moves 3F from the highest to the lowest
    // place.
    std::uint32_t word = 0x3F000000u;
    CPluginBasis::swapBytes32(&word);
    EXPECT_EQ(word, 0x0000003Fu);
}

TEST_F(ProgramsTest, EntriesRedeclaredAfterTheBankWasBuiltKeepTheirSlots)
{
    // The fixture has already built the bank, so slot sizes are settled when this changed copy of
    // the entry is added again.
    OpcodeDesc wide = table().m_pOpcodes[kBytes];
    wide.size = 64;  // larger than its 6-byte slot, and the last slot before the name
    table().addOpcode(wide);
    std::uint8_t fill[64];
    std::memset(fill, 0x77, sizeof fill);
    table().setData(kBytes, fill, 0, 0);
    OpcodeDesc plain = table().m_pOpcodes[kWords];
    plain.size = 4;  // now a plain value in an 8-byte slot
    plain.value = 0.25f;
    table().addOpcode(plain);

    const Bytes preset = chunk(true);
    ASSERT_EQ(preset.size(), std::size_t(kProgramSize));
    // Byte 29 is the last of the 6-byte slot. It is filled while the name right behind it stays
    // intact, so the 64 bytes were cut to the slot.
    EXPECT_EQ(preset[kValueBytes - 1], 0x77);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(preset.data() + kValueBytes)), "Init 1");
    // The value starts at the slot's old offset of 16, as 0.25f is 0x3E800000.
    EXPECT_EQ(preset[16], 0x3E);  // 0.25 as a big-endian float
    Bytes copy = preset;
    EXPECT_EQ(m_effect.setChunk(copy.data(), VstInt32(copy.size()), true), 0);
    EXPECT_FLOAT_EQ(table().getValue(kWords), 0.25f);
}
