/*
 * Sends requests through the dispatcher in the effect's AEffect record, as a host would, and
 * compares the returned answer and the lines the probe effect leaves in probeLog(). Calls the
 * other way end in CRecordingHost, which keeps each message and returns its answer field. The log
 * outlives a single test, so it has to be emptied before anything is compared with it. CBareEffect
 * shows the behaviour without overrides and without a host. The arrangement tests skip the
 * dispatcher and call the helpers directly on two pointers that the fixture frees.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/vst/CProbeEffect.h"

namespace
{
class AudioEffectXTest : public ::testing::Test
{
protected:
    void SetUp() override { probeLog().clear(); }

    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        // The dispatcher is a plain function pointer, so the record has to be passed to it again
        // as its first argument.
        AEffect* pRecord = m_effect.getAeffect();
        return pRecord->dispatcher(pRecord, opcode, index, value, ptr, opt);
    }

    // Declared before the effect, so it exists when the effect is constructed and is destroyed
    // after it.
    CRecordingHost m_host;
    CProbeEffect m_effect{&CRecordingHost::callback};
};

// An effect that overrides nothing answers every extended request with the defaults.
class CBareEffect : public AudioEffectX
{
public:
    // The null callback leaves the effect with no host to ask, which the AudioEffectXNoHost test
    // depends on.
    CBareEffect() : AudioEffectX(nullptr, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

TEST(AudioEffectXDefaults, ExtendedRequestsAnswerTheDefaults)
{
    CBareEffect effect;
    AEffect* pRecord = effect.getAeffect();
    // Every row gets this buffer as its pointer. It must still read "unchanged" after the loop,
    // which proves that requests answered with 0 wrote no text.
    char text[80] = "unchanged";
    const struct
    {
        VstInt32 opcode;
        VstIntPtr answer;
    } cases[] = {
        {effCanBeAutomated, 1},
        {effString2Parameter, 0},
        {effGetPlugCategory, kPlugCategUnknown},
        {effGetVendorVersion, 0},
        {effCanDo, 0},
        {effGetTailSize, 0},
        {effGetVstVersion, 2400},
        {effGetEffectName, 0},
        {effGetVendorString, 0},
        {effGetProductString, 0},
        {effGetProgramNameIndexed, 0},
        {effGetParameterProperties, 0},
        {effGetInputProperties, 0},
        {effGetOutputProperties, 0},
        {effVendorSpecific, 0},
        {effSetBypass, 0},
        {effStartProcess, 0},
        {effGetNumMidiOutputChannels, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pRecord->dispatcher(pRecord, c.opcode, 0, 0, text, 0.0f), c.answer) << c.opcode;
    EXPECT_STREQ(text, "unchanged");

    // Both pointers start at a real object, so finding null afterwards proves that the request
    // cleared them although it answered 0.
    VstSpeakerArrangement dummy{};
    VstSpeakerArrangement* pIn = &dummy;
    VstSpeakerArrangement* pOut = &dummy;
    EXPECT_EQ(pRecord->dispatcher(pRecord, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&pIn), &pOut, 0.0f),
              0);
    EXPECT_EQ(pIn, nullptr);
    EXPECT_EQ(pOut, nullptr);
}

TEST_F(AudioEffectXTest, ExtendedRequestsReachTheirOperations)
{
    // The same text goes to every row, which is why the "can do" row expects "canDo 1,5" in the
    // log.
    char text[] = "1,5";
    // Columns after the name are opcode, index, value, opt, expected answer and expected log. An
    // empty log is a check too: the probe must have recorded nothing. The last row carries two
    // settings in one request, 256 in value and 96000 in opt, and its log fixes the order: block
    // size first, then rate.
    const Routing cases[] = {
        {"text entry", effString2Parameter, 1, 0, 0.0f, 1, {"string2parameter 1 1,5"}},
        {"automatable", effCanBeAutomated, 1, 0, 0.0f, 1, {}},
        {"not automatable", effCanBeAutomated, 2, 0, 0.0f, 0, {}},
        {"category", effGetPlugCategory, 0, 0, 0.0f, kPlugCategEffect, {}},
        {"bypass", effSetBypass, 0, 1, 0.0f, 1, {"setBypass on"}},
        {"vendor specific", effVendorSpecific, 7, 9, 3.0f, 5, {"vendorSpecific 7 9 3"}},
        {"can do", effCanDo, 0, 0, 0.0f, 1, {"canDo 1,5"}},
        {"events", effProcessEvents, 0, 0, 0.0f, 1, {}},
        {"rate and block size",
         effSetBlockSizeAndSampleRate,
         0,
         256,
         96000.0f,
         0,
         {"setBlockSize 256", "setSampleRate 96000"}},
    };
    for (const Routing& c : cases)
    {
        probeLog().clear();
        EXPECT_EQ(call(c.opcode, c.index, c.value, text, c.opt), c.answer) << c.name;
        EXPECT_EQ(probeLog(), c.log) << c.name;
    }
}

TEST_F(AudioEffectXTest, NullHostPointersAreIgnored)
{
    VstSpeakerArrangement arrangement{};
    // A good address for the other argument, so that in each arrangement call exactly one pointer
    // is null and is the cause of the refusal.
    const auto value = reinterpret_cast<VstIntPtr>(&arrangement);
    EXPECT_EQ(call(effCanDo, 0, 0, nullptr), 0);
    EXPECT_EQ(call(effProcessEvents, 0, 0, nullptr), 0);
    EXPECT_EQ(call(effSetSpeakerArrangement, 0, value, nullptr), 0);
    EXPECT_EQ(call(effSetSpeakerArrangement, 0, 0, &arrangement), 0);
    EXPECT_EQ(call(effGetSpeakerArrangement, 0, 0, nullptr), 0);
    // The refusals above happen before any logged operation of the effect is reached.
    EXPECT_TRUE(probeLog().empty());

    // A null text is the host asking whether text entry works at all.
    EXPECT_EQ(call(effString2Parameter, 0, 0, nullptr), 1);
    EXPECT_EQ(probeLog(), Log{"string2parameter 0 null"});
}

TEST_F(AudioEffectXTest, SpeakerArrangementPassesInputAsValueAndOutputAsPointer)
{
    VstSpeakerArrangement in{};
    VstSpeakerArrangement out{};
    // Different counts on the two sides, so swapped arguments would log "6 2" and fail.
    in.numChannels = 2;
    out.numChannels = 6;
    EXPECT_EQ(call(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
    EXPECT_EQ(probeLog(), Log{"setSpeakerArrangement 2 6"});
}

TEST_F(AudioEffectXTest, HostCallsCarryTheirOpcodeAndIndex)
{
    m_host.answer = 1;
    EXPECT_TRUE(m_effect.beginEdit(4));
    EXPECT_TRUE(m_effect.endEdit(4));
    EXPECT_TRUE(m_effect.ioChanged());
    // Fatal on a mismatch, because the loop below indexes three messages.
    ASSERT_EQ(m_host.messages.size(), 3u);
    const VstInt32 opcodes[] = {audioMasterBeginEdit, audioMasterEndEdit, audioMasterIOChanged};
    const VstInt32 indexes[] = {4, 4, 0};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_host.messages[i].effect, m_effect.getAeffect());
        EXPECT_EQ(m_host.messages[i].opcode, opcodes[i]);
        EXPECT_EQ(m_host.messages[i].index, indexes[i]);
    }
}

TEST_F(AudioEffectXTest, UpdatesKeepOnlyPositiveHostAnswers)
{
    // The recorded host's answer becomes the new rate or block size only when above zero: 0 leaves
    // the rate at 96000, and -5 leaves the block size at 256.
    m_host.answer = 96000;
    EXPECT_EQ(m_effect.updateSampleRate(), 96000.0f);
    m_host.answer = 0;
    EXPECT_EQ(m_effect.updateSampleRate(), 96000.0f);
    m_host.answer = 256;
    EXPECT_EQ(m_effect.updateBlockSize(), 256);
    m_host.answer = -5;
    EXPECT_EQ(m_effect.updateBlockSize(), 256);
    // The rejected -5 did come from a query to the host and not from a skipped call.
    EXPECT_EQ(m_host.messages.back().opcode, audioMasterGetBlockSize);
}

TEST(AudioEffectXNoHost, HostCallsWithoutAHostAnswerFalse)
{
    CBareEffect effect;
    EXPECT_FALSE(effect.beginEdit(0));
    EXPECT_FALSE(effect.ioChanged());
    // With nobody to ask, the updates return what a newly built effect already holds.
    EXPECT_EQ(effect.updateSampleRate(), 44100.0f);
    EXPECT_EQ(effect.updateBlockSize(), 1024);
}

class ArrangementTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early. Pointers that are still null are accepted by
    // deallocateArrangement.
    void TearDown() override
    {
        m_effect.deallocateArrangement(&m_pA);
        m_effect.deallocateArrangement(&m_pB);
    }
    CBareEffect m_effect;
    VstSpeakerArrangement* m_pA = nullptr;
    VstSpeakerArrangement* m_pB = nullptr;
};

TEST_F(ArrangementTest, AllocateGivesAZeroedArrangementOfTheCount)
{
    // Counts below, at and above the eight declared speakers. The pointer is not released between
    // rounds, so every round after the first replaces an existing arrangement.
    for (const VstInt32 channels : {0, 2, 6, 8, 12})
    {
        ASSERT_TRUE(m_effect.allocateArrangement(&m_pA, channels)) << channels;
        EXPECT_EQ(m_pA->numChannels, channels);
        EXPECT_EQ(m_pA->type, 0);
        // Speakers past the declared eight live in the same block; reach them as a host does.
        const VstSpeakerProperties* speakers = m_pA->speakers;
        // Eight speakers are there even for smaller counts: 2 channels check 8 entries, 12
        // channels check 12.
        const VstInt32 room = channels > 8 ? channels : 8;
        for (VstInt32 i = 0; i < room; ++i)
            EXPECT_EQ(speakers[i].type, 0) << channels << " " << i;
    }
}

TEST_F(ArrangementTest, NegativeCountIsRefusedAndKeepsTheArrangement)
{
    ASSERT_TRUE(m_effect.allocateArrangement(&m_pA, 2));
    VstSpeakerArrangement* pKept = m_pA;
    EXPECT_FALSE(m_effect.allocateArrangement(&m_pA, -1));
    EXPECT_EQ(m_pA, pKept);
    EXPECT_FALSE(m_effect.allocateArrangement(nullptr, 2));
}

TEST_F(ArrangementTest, MatchCopiesTypeCountAndSpeakers)
{
    // Speakers past the host's count are not part of its arrangement and are not copied.
    VstSpeakerArrangement host{};
    host.type = kSpeakerArrStereo;
    host.numChannels = 2;
    std::strcpy(host.speakers[1].name, "Right");
    host.speakers[1].type = 2;
    // A marker just past the count of 2; it must not turn up in the copy.
    host.speakers[2].type = 99;

    // Starts with six channels, so matching has to bring the count down to 2.
    ASSERT_TRUE(m_effect.allocateArrangement(&m_pA, 6));
    ASSERT_TRUE(m_effect.matchArrangement(&m_pA, &host));
    EXPECT_EQ(m_pA->type, kSpeakerArrStereo);
    EXPECT_EQ(m_pA->numChannels, 2);
    EXPECT_STREQ(m_pA->speakers[1].name, "Right");
    EXPECT_EQ(m_pA->speakers[1].type, 2);
    EXPECT_EQ(m_pA->speakers[2].type, 0);

    // Here the target is still null, so matching must allocate it, and as a separate block.
    ASSERT_TRUE(m_effect.matchArrangement(&m_pB, m_pA));
    EXPECT_NE(m_pB, m_pA);
    EXPECT_STREQ(m_pB->speakers[1].name, "Right");
}

TEST_F(ArrangementTest, MatchRefusesNullAndKeepsItself)
{
    ASSERT_TRUE(m_effect.allocateArrangement(&m_pA, 2));
    m_pA->type = kSpeakerArrStereo;
    VstSpeakerArrangement* pSame = m_pA;
    // Source and target are the same block. Releasing the target before reading the source would
    // destroy the data to be copied, so this case must leave everything as it is.
    EXPECT_TRUE(m_effect.matchArrangement(&m_pA, m_pA));
    EXPECT_EQ(m_pA, pSame);
    EXPECT_EQ(m_pA->type, kSpeakerArrStereo);
    EXPECT_FALSE(m_effect.matchArrangement(&m_pA, nullptr));
    EXPECT_FALSE(m_effect.matchArrangement(nullptr, m_pA));

    // A source with a negative count is refused, and the target keeps its old block.
    VstSpeakerArrangement negative{};
    negative.numChannels = -3;
    EXPECT_FALSE(m_effect.matchArrangement(&m_pA, &negative));
    EXPECT_EQ(m_pA, pSame);
}

TEST_F(ArrangementTest, DeallocateClearsThePointer)
{
    ASSERT_TRUE(m_effect.allocateArrangement(&m_pA, 2));
    EXPECT_TRUE(m_effect.deallocateArrangement(&m_pA));
    EXPECT_EQ(m_pA, nullptr);
    // Releasing twice is fine, since the first call left null behind; only a missing address of
    // the pointer fails.
    EXPECT_TRUE(m_effect.deallocateArrangement(&m_pA));
    EXPECT_FALSE(m_effect.deallocateArrangement(nullptr));
}
}  // namespace
