/*
 * Checks the parameter table on one thread: tests declare entries, write and read them in natural,
 * normalised or raw byte form, and compare the stored records and counters with worked-out
 * numbers. Most tests use a fixture whose six-entry table is built afresh for each test, so a test
 * first declares the entries it needs. A write flags a tracked entry and raises the shared
 * m_nChanged count once, and the clearing calls undo both. Several tests therefore clear the flags
 * before they measure. Where no getter shows a state, the tests read the table's members directly.
 */
#include "plugin_core/COpcodesBasis.h"
#include "tests/plugin_core/test_effect/OpcodeEntry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using test_effect::makeEntry;

namespace
{
// The first four values are inputs and natural is the expected result. The expected normalised
// read-back is derived from natural by dividing by max - min, so a row with equal limits does not
// fit here.
struct DenormalizeCase
{
    float min, max, step, normalized, natural;
};

class COpcodesBasisTest : public ::testing::Test
{
protected:
    static constexpr int kCount = 6;
    COpcodesBasis m_table{kCount};
};
}  // namespace

TEST(COpcodesBasisDenormalize, QuantisesToStepsWithoutClamping)
{
    // The step number is steps x normalized + 0.5, rounded down. For 0.6 in 4 steps that is 2.9,
    // so 2 steps or 0.5. Rounding must go down below zero too: -0.5 gives -1.5, which becomes -2
    // steps or -0.5, where cutting towards zero would give -0.25. A step of 0 skips all this: -20
    // + 0.25 x 40 = -10.
    const DenormalizeCase cases[] = {
        {0.0f, 1.0f, 0.25f, 0.6f, 0.5f},     {0.0f, 1.0f, 0.25f, 0.1f, 0.0f},
        {0.0f, 1.0f, 0.25f, 0.125f, 0.25f},                                         // 4 x 0.125 + 0.5 is exactly 1
        {0.0f, 1.0f, 0.25f, 1.5f, 1.5f},                                            // no clamping
        {0.0f, 1.0f, 0.25f, -0.5f, -0.5f},   {-20.0f, 20.0f, 0.0f, 0.25f, -10.0f},  // continuous
        {-20.0f, 20.0f, 0.0f, 1.25f, 30.0f}, {2.0f, 4.0f, 0.5f, 0.1f, 2.0f},        // no zero snap away from 0
        {0.0f, 10.0f, 1.0f, 0.55f, 6.0f},
    };
    for (const auto& c : cases)
    {
        COpcodesBasis table(1);
        table.addOpcode(makeEntry(0, c.min, c.max, c.step));
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " step " << c.step << " at " << c.normalized);
        EXPECT_FLOAT_EQ(table.denormalize(0, c.normalized), c.natural);
        // Writing quantises in the same way, so the read-back is the position of the stored value
        // and not the number written: 0.55 in 0..10 with step 1 stores 6 and reads back as 0.6.
        table.setNormalized(0, c.normalized);
        EXPECT_FLOAT_EQ(table.getValue(0), c.natural);
        EXPECT_FLOAT_EQ(table.getNormalized(0), (c.natural - c.min) / (c.max - c.min));
    }
}

TEST_F(COpcodesBasisTest, TemplateHoldsForUndeclaredEntries)
{
    // Entry 3 is never declared. Its record starts flagged as changed while m_nChanged is 0, so
    // the flags and the count agree only for entries that have been declared or cleared.
    const OpcodeDesc& record = m_table.m_pOpcodes[3];
    EXPECT_EQ(record.index, -1);
    EXPECT_EQ(record.style, -1);
    EXPECT_EQ(record.size, 4);
    EXPECT_EQ(record.changed, 1);
    EXPECT_FLOAT_EQ(record.numSteps, 100.0f);
    EXPECT_STREQ(record.locale, "Ansi");
    EXPECT_EQ(m_table.m_nChanged.load(), 0);
    EXPECT_TRUE(m_table.m_bDataRequest.load());
    EXPECT_EQ(m_table.m_nEditorBusy.load(), 0);
    EXPECT_EQ(m_table.m_nProgramBusy.load(), 0);
}

TEST_F(COpcodesBasisTest, AddOpcodeDerivesRangeAndSteps)
{
    // The step count is range / step, here 40 / 0.5 = 80, and invRange is 1 / 40. A step of 0
    // gives 0 steps, which marks a continuous entry. Equal limits are accepted as well and leave
    // an infinite invRange.
    m_table.addOpcode(makeEntry(0, -20.0f, 20.0f, 0.5f));
    m_table.addOpcode(makeEntry(1, 0.0f, 1.0f, 0.0f));
    m_table.addOpcode(makeEntry(2, 5.0f, 5.0f, 0.1f));
    EXPECT_FLOAT_EQ(m_table.m_pOpcodes[0].invRange, 1.0f / 40.0f);
    EXPECT_FLOAT_EQ(m_table.getNumSteps(0), 80.0f);
    EXPECT_EQ(m_table.m_pOpcodes[1].invRange, 1.0f);
    EXPECT_EQ(m_table.getNumSteps(1), 0.0f);
    EXPECT_TRUE(std::isinf(m_table.m_pOpcodes[2].invRange));
    EXPECT_EQ(m_table.m_pOpcodes[2].index, 2);
}

TEST_F(COpcodesBasisTest, AddOpcodeCutsTextsAndIgnoresBadIndexes)
{
    OpcodeDesc record = makeEntry(1, 0.0f, 1.0f, 0.1f);
    // The fill covers each array to its last byte and leaves no terminator, so the table has to
    // cut the text and end it itself. 63 characters remain.
    std::memset(record.name, 'n', sizeof record.name);
    std::memset(record.friendlyName, 'f', sizeof record.friendlyName);
    std::memset(record.label, 'l', sizeof record.label);
    m_table.addOpcode(record);
    EXPECT_EQ(std::string(m_table.m_pOpcodes[1].name), std::string(63, 'n'));
    EXPECT_EQ(std::string(m_table.m_pOpcodes[1].friendlyName), std::string(63, 'f'));
    EXPECT_EQ(std::string(m_table.m_pOpcodes[1].label), std::string(63, 'l'));
    EXPECT_EQ(m_table.m_nChanged.load(), 1);

    // kCount is the first index past the end. A size of 64 asks for a data buffer, so a bad index
    // has to be turned away before storage is set up for it, and the count stays at the 1 from the
    // valid entry.
    for (int index : {-1, kCount, 1000})
    {
        m_table.addOpcode(makeEntry(index, 0.0f, 1.0f, 0.1f, {.size = 64}));
        EXPECT_EQ(m_table.m_nChanged.load(), 1) << index;
    }
}

TEST_F(COpcodesBasisTest, AddOpcodeFieldsFillsDefaultsAndFallsBackToName)
{
    const std::string longLabel(80, 'x');
    // The one value argument fills both value and defaultValue. An empty friendly name is replaced
    // by the name, and a null label becomes an empty text. The 80-character label is cut to 62
    // here, one less than the 63 that addOpcode keeps.
    m_table.addOpcodeFields(2, 0.75f, 0.0f, 1.0f, 0.25f, longLabel.c_str(), "gain", "", 1, 1, 4);
    m_table.addOpcodeFields(3, 0.0f, 0.0f, 1.0f, 0.0f, nullptr, "mix", "Wet Mix", 0, 0, 4);
    const OpcodeDesc& gain = m_table.m_pOpcodes[2];
    EXPECT_FLOAT_EQ(gain.value, 0.75f);
    EXPECT_FLOAT_EQ(gain.defaultValue, 0.75f);
    EXPECT_STREQ(gain.friendlyName, "gain");
    EXPECT_EQ(std::string(gain.label), std::string(62, 'x'));
    EXPECT_EQ(gain.style, 1);
    EXPECT_FLOAT_EQ(m_table.getDefaultNormalized(2), 0.75f);
    EXPECT_STREQ(m_table.m_pOpcodes[3].friendlyName, "Wet Mix");
    EXPECT_STREQ(m_table.m_pOpcodes[3].label, "");
    EXPECT_EQ(m_table.m_nChanged.load(), 1);  // only the tracked one counts
}

TEST_F(COpcodesBasisTest, ChangeFlagsCountEachEntryOnce)
{
    m_table.addOpcode(makeEntry(0, 0.0f, 1.0f, 0.1f));
    m_table.addOpcode(makeEntry(1, 0.0f, 1.0f, 0.1f, {.tracked = 0}));
    // Undeclared entries start flagged and declaring entry 0 has already raised the count, so
    // every flag is cleared to give the steps below a start at zero.
    for (int i = 0; i < kCount; ++i)
        m_table.clearChanged(i);
    ASSERT_EQ(m_table.m_nChanged.load(), 0);

    m_table.setValue(0, 0.3f);
    // The flag is already up from the write of 0.3, so this write replaces the value but leaves
    // the count at 1. Counting it again would leave 1 behind after the single clear below.
    m_table.setValue(0, 0.4f);
    EXPECT_EQ(m_table.m_nChanged.load(), 1);
    EXPECT_TRUE(m_table.isChanged(0));
    EXPECT_FLOAT_EQ(m_table.getValueAndClear(0), 0.4f);
    EXPECT_FALSE(m_table.isChanged(0));
    EXPECT_EQ(m_table.m_nChanged.load(), 0);

    m_table.setValue(1, 0.9f);  // untracked: stored, not flagged
    EXPECT_FLOAT_EQ(m_table.getValue(1), 0.9f);
    EXPECT_FALSE(m_table.isChanged(1));
    EXPECT_EQ(m_table.m_nChanged.load(), 0);

    // 0.5 lies on one of the 10 steps, so it reads back unchanged.
    m_table.setNormalized(0, 0.5f);
    EXPECT_FLOAT_EQ(m_table.getNormalizedAndClear(0), 0.5f);
    EXPECT_EQ(m_table.m_nChanged.load(), 0);
}

TEST_F(COpcodesBasisTest, ClearingNeverTakesTheCountBelowZero)
{
    // Undeclared entries start flagged but uncounted.
    ASSERT_TRUE(m_table.isChanged(4));
    // The first clear drops a flag that was never counted and the second finds no flag at all.
    // Neither may subtract from a count of 0.
    m_table.clearChanged(4);
    m_table.clearChanged(4);
    EXPECT_FALSE(m_table.isChanged(4));
    EXPECT_EQ(m_table.m_nChanged.load(), 0);
}

TEST_F(COpcodesBasisTest, MarkAllChangedCountsTrackedEntries)
{
    // Entries 0 to 4 are tracked and entry 5 is not. The tracked ones are already flagged and
    // counted when they are declared, so marking them all again has to end at 5 and not at 10.
    for (int i = 0; i < kCount; ++i)
        m_table.addOpcode(makeEntry(i, 0.0f, 1.0f, 0.1f, {.tracked = i < 5 ? 1 : 0}));
    m_table.setValue(0, 0.5f);
    m_table.markAllChanged();
    EXPECT_EQ(m_table.m_nChanged.load(), 5);
    EXPECT_TRUE(m_table.isChanged(4));
    EXPECT_FALSE(m_table.isChanged(5));
}

TEST_F(COpcodesBasisTest, OutOfRangeIndexesAreIgnored)
{
    // The size of 8 gives entry 0 a real data buffer, so the table is not empty while the calls
    // below aim just before and just past it.
    m_table.addOpcode(makeEntry(0, 0.0f, 1.0f, 0.1f, {.size = 8}));
    const int before = m_table.m_nChanged.load();
    for (int index : {-1, kCount})
    {
        SCOPED_TRACE(index);
        // The bytes are non-zero so that a read which wrongly wrote zeros would show up in
        // bytes[0].
        std::array<unsigned char, 8> bytes{1, 2, 3, 4, 5, 6, 7, 8};
        m_table.setValue(index, 1.0f);
        m_table.setNormalized(index, 1.0f);
        m_table.setData(index, bytes.data(), 8, 0);
        m_table.getData(index, bytes.data(), 8, 0);
        m_table.getDataAndClear(index, bytes.data(), 8, 0);
        m_table.markChanged(index);
        m_table.clearChanged(index);
        m_table.setControlIndex(index, 3);
        EXPECT_EQ(bytes[0], 1);
        EXPECT_EQ(m_table.getValue(index), 0.0f);
        EXPECT_EQ(m_table.getValueAndClear(index), 0.0f);
        EXPECT_EQ(m_table.getNormalized(index), 0.0f);
        EXPECT_EQ(m_table.getNormalizedAndClear(index), 0.0f);
        EXPECT_EQ(m_table.getDefaultNormalized(index), 0.0f);
        EXPECT_EQ(m_table.normalize(index, 0.5f), 0.0f);
        EXPECT_EQ(m_table.denormalize(index, 0.5f), 0.0f);
        EXPECT_FALSE(m_table.isData(index));
        EXPECT_FALSE(m_table.isChanged(index));
        EXPECT_EQ(m_table.getDataSize(index), 0);
        // Track count and style answer -1 for a bad index, where the other getters answer 0 or
        // false. An undeclared entry has the style -1 too.
        EXPECT_EQ(m_table.getNumTracks(index), -1);
        EXPECT_EQ(m_table.getStyle(index), -1);
    }
    EXPECT_EQ(m_table.m_nChanged.load(), before);
}

TEST_F(COpcodesBasisTest, DataEntriesCopyWithinTheirBuffer)
{
    m_table.addOpcode(makeEntry(2, 0.0f, 1.0f, 0.0f, {.size = 8}));
    m_table.clearChanged(2);
    const unsigned char source[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    m_table.setData(2, source, 0, 0);  // 0: the entry's size
    EXPECT_TRUE(m_table.isChanged(2));
    // The array is longer than the entry's 8 bytes, so out[8] staying 0 shows that the copy ends
    // at the entry's size.
    unsigned char out[12] = {};
    m_table.getDataAndClear(2, out, 0, 0);
    EXPECT_EQ(std::memcmp(out, source, 8), 0);
    EXPECT_EQ(out[8], 0);
    EXPECT_FALSE(m_table.isChanged(2));

    m_table.setData(2, source + 8, 4, 6);  // runs past the end: clamped to 2 bytes
    // Offset 6 + 4 bytes would end at 10 in a buffer of 8, so only 9 and 10 are stored at
    // positions 6 and 7. The read is cut in the same way and leaves the rest of tail at 0xEE.
    unsigned char tail[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    m_table.getData(2, tail, 4, 6);
    EXPECT_EQ(tail[0], 9);
    EXPECT_EQ(tail[1], 10);
    EXPECT_EQ(tail[2], 0xEE);

    struct
    {
        // An offset of 8 leaves no byte to copy, so it is refused like a negative offset or size.
        // A refused write must not raise the changed flag. A size of 0 is different: it stands for
        // the entry's size.
        int size, offset;
    } const refused[] = {{4, 8}, {4, 100}, {4, -1}, {-2, 0}};
    for (const auto& r : refused)
    {
        unsigned char probe = 0xEE;
        m_table.clearChanged(2);
        m_table.setData(2, source, r.size, r.offset);
        m_table.getData(2, &probe, r.size, r.offset);
        EXPECT_EQ(probe, 0xEE) << r.size << " at " << r.offset;
        EXPECT_FALSE(m_table.isChanged(2));
    }
    m_table.setData(2, nullptr, 4, 0);
    m_table.getData(2, nullptr, 4, 0);
}

TEST_F(COpcodesBasisTest, ShortAndNegativeDataEntriesHaveNoBuffer)
{
    // Every size other than 4 makes a data entry, but those below 4 get no buffer. Such an entry
    // still answers true to isData, reports a negative size as 0, and ignores writes without being
    // flagged.
    for (int size : {1, 3, 0, -4})
    {
        SCOPED_TRACE(size);
        m_table.addOpcode(makeEntry(1, 0.0f, 1.0f, 0.0f, {.size = size}));
        m_table.clearChanged(1);
        const unsigned char source[4] = {9, 9, 9, 9};
        unsigned char out[4] = {};
        m_table.setData(1, source, 0, 0);
        m_table.setData(1, source, 4, 0);
        m_table.getData(1, out, 4, 0);
        EXPECT_EQ(out[0], 0);
        EXPECT_TRUE(m_table.isData(1));
        EXPECT_EQ(m_table.getDataSize(1), size < 0 ? 0 : size);
        EXPECT_FALSE(m_table.isChanged(1));
    }
}

TEST_F(COpcodesBasisTest, RedeclaringAnEntryReplacesItsBuffer)
{
    const unsigned char source[16] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    m_table.addOpcode(makeEntry(0, 0.0f, 1.0f, 0.0f, {.size = 8}));
    m_table.setData(0, source, 0, 0);
    m_table.addOpcode(makeEntry(0, 0.0f, 1.0f, 0.0f, {.size = 16}));
    // The leading 1 makes a read that copies nothing fail the check. The old 7s must be gone too,
    // because a redeclared entry starts with a zeroed buffer.
    unsigned char out[16] = {1};
    m_table.getData(0, out, 0, 0);
    for (unsigned char byte : out)
        EXPECT_EQ(byte, 0);
    // A size of 4 turns the entry back into a plain value, and its buffer is released.
    m_table.addOpcode(makeEntry(0, 0.0f, 1.0f, 0.0f, {.size = 4}));
    EXPECT_FALSE(m_table.isData(0));
    EXPECT_TRUE(m_table.m_ppData[0].empty());
}

TEST_F(COpcodesBasisTest, LoadOpcodesStopsAtTheTableSize)
{
    // Nine records are offered to a table of six. The last three must be skipped, which leaves a
    // count of 6. The last entry kept has (2 - 0) / 0.5 = 4 steps.
    OpcodeDesc records[kCount + 3];
    for (int i = 0; i < kCount + 3; ++i)
        records[i] = makeEntry(i, 0.0f, 2.0f, 0.5f);
    m_table.loadOpcodes(records, kCount + 3, false);
    EXPECT_EQ(m_table.m_nChanged.load(), kCount);
    EXPECT_FLOAT_EQ(m_table.getNumSteps(kCount - 1), 4.0f);
    m_table.loadOpcodes(nullptr, 3, false);
}

TEST_F(COpcodesBasisTest, LoadOpcodesKeepingValuesKeepsPlainRecordsAndDataContents)
{
    m_table.addOpcode(makeEntry(0, 0.0f, 1.0f, 0.1f));
    m_table.addOpcode(makeEntry(1, 0.0f, 1.0f, 0.0f, {.size = 8}));
    m_table.setValue(0, 0.7f);
    const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    m_table.setData(1, bytes, 0, 0);

    // With the keep argument true, a plain entry ignores the new record altogether, range
    // included. A data entry takes the new record but keeps its bytes. The load also drops the
    // flag that setValue raised on entry 0.
    OpcodeDesc records[2] = {makeEntry(0, -5.0f, 5.0f, 1.0f), makeEntry(1, 0.0f, 3.0f, 0.0f, {.size = 8})};
    m_table.loadOpcodes(records, 2, true);

    EXPECT_FLOAT_EQ(m_table.getValue(0), 0.7f);
    EXPECT_FLOAT_EQ(m_table.m_pOpcodes[0].min, 0.0f);  // the plain record stays
    EXPECT_FALSE(m_table.isChanged(0));
    unsigned char out[8] = {};
    m_table.getData(1, out, 0, 0);
    EXPECT_EQ(std::memcmp(out, bytes, 8), 0);
    EXPECT_FLOAT_EQ(m_table.m_pOpcodes[1].max, 3.0f);  // the data record is replaced
}

TEST_F(COpcodesBasisTest, BusyCountsStopAtZero)
{
    m_table.raiseEditorBusy();
    m_table.raiseProgramBusy();
    m_table.raiseProgramBusy();
    m_table.lowerEditorBusy();
    // This second lowering has no matching raise and must leave 0 instead of -1. The two counts
    // are separate, so the program count still goes from 2 to 1.
    m_table.lowerEditorBusy();
    m_table.lowerProgramBusy();
    EXPECT_EQ(m_table.m_nEditorBusy.load(), 0);
    EXPECT_EQ(m_table.m_nProgramBusy.load(), 1);
}
