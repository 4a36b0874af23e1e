/*
 * Drives a probe effect through the AEffect record that a host would hold, and checks the answers,
 * the calls the probe logged and the bytes left in host buffers. The fixture creates the effect
 * with a recording host callback; tests then send opcodes through the dispatcher or call the
 * record's function pointers directly. The record's effClose deletes the effect, so a fixture test
 * ends with exactly one close, made by TearDown or by closeNow. The tests outside the fixture
 * cover an effect without a host, a record without an object, and float2string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/platform/vst/CProbeEffect.h"

namespace
{
class AudioEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is one static vector for the whole program, so lines from an earlier test would
        // otherwise be compared here.
        probeLog().clear();
        // Created with new because effClose deletes the effect; an object on the stack would be
        // destroyed a second time at the end of its scope.
        m_pEffect = new CProbeEffect(&CRecordingHost::callback);
        m_pRecord = m_pEffect->getAeffect();
    }
    void TearDown() override
    {
        // A null record means closeNow has already deleted the effect. The counts are compared
        // after the close, so a leaked effect or editor fails the test that leaked it.
        if (m_pRecord != nullptr)
            call(effClose);
        EXPECT_EQ(liveProbeEffects(), 0);
        EXPECT_EQ(liveProbeEditors(), 0);
    }

    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        // The record goes in as its own first argument: the entries are plain functions and have
        // no other way to find which effect is meant.
        return m_pRecord->dispatcher(m_pRecord, opcode, index, value, ptr, opt);
    }
    void closeNow()
    {
        // The record must be dropped after the close. It goes away with the effect, and TearDown
        // would otherwise dispatch through freed memory.
        EXPECT_EQ(call(effClose), 1);
        m_pRecord = nullptr;
    }

    // Constructed before SetUp runs and destroyed after TearDown, so the callback finds a current
    // host during the effect's whole life, creation and close included.
    CRecordingHost m_host;
    // closeNow leaves this pointer as it is, so it dangles afterwards and must not be used.
    CProbeEffect* m_pEffect = nullptr;
    AEffect* m_pRecord = nullptr;
};

TEST_F(AudioEffectTest, RecordStartsInitialised)
{
    EXPECT_EQ(m_pRecord->magic, kEffectMagic);
    EXPECT_EQ(m_pRecord->object, m_pEffect);
    EXPECT_EQ(m_pRecord->version, 1);
    EXPECT_EQ(m_pRecord->numPrograms, CProbeEffect::kPrograms);
    EXPECT_EQ(m_pRecord->numParams, CProbeEffect::kParams);
    EXPECT_EQ(m_pRecord->flags, 0);
    EXPECT_EQ(m_pRecord->initialDelay, 0);
    for (const auto* pEntry :
         {reinterpret_cast<const void*>(m_pRecord->dispatcher), reinterpret_cast<const void*>(m_pRecord->process),
          reinterpret_cast<const void*>(m_pRecord->setParameter),
          reinterpret_cast<const void*>(m_pRecord->getParameter),
          reinterpret_cast<const void*>(m_pRecord->processReplacing),
          reinterpret_cast<const void*>(m_pRecord->processDoubleReplacing)})
        EXPECT_NE(pEntry, nullptr);
    // The defaults in force before a host has sent a sample rate or block size.
    EXPECT_EQ(m_pEffect->getSampleRate(), 44100.0f);
    EXPECT_EQ(m_pEffect->getBlockSize(), 1024);
    EXPECT_EQ(call(effGetProgram), 0);
    EXPECT_EQ(m_pEffect->getEditor(), nullptr);
}

TEST_F(AudioEffectTest, SettersWriteTheRecordFlagsAndFields)
{
    m_pEffect->setUniqueID(CCONST('Q', 'M', 'Z', '6'));
    m_pEffect->setNumInputs(6);
    m_pEffect->setNumOutputs(5);
    m_pEffect->setInitialDelay(64);
    m_pEffect->canProcessReplacing(true);
    m_pEffect->programsAreChunks(true);
    // CCONST puts the first character in the highest byte: 'Q' is 0x51, 'M' 0x4D, 'Z' 0x5A and '6'
    // 0x36, which gives 0x514D5A36.
    EXPECT_EQ(m_pRecord->uniqueID, 0x514D5A36);
    EXPECT_EQ(m_pRecord->numInputs, 6);
    EXPECT_EQ(m_pRecord->numOutputs, 5);
    EXPECT_EQ(m_pRecord->initialDelay, 64);
    EXPECT_EQ(m_pRecord->flags, effFlagsCanReplacing | effFlagsProgramChunks);
    // The flags share one bit mask, so taking one back must leave the other bit standing.
    m_pEffect->canProcessReplacing(false);
    EXPECT_EQ(m_pRecord->flags, effFlagsProgramChunks);
}

TEST_F(AudioEffectTest, BasicRequestsReachTheirOperations)
{
    // The rows run in order on one effect, so state carries over from row to row. The rejected
    // rows answer 0 with an empty log. A block size of 1 << 40 would become 0 if it were simply
    // cut to 32 bits; the empty log shows that it is refused instead of being passed on shortened.
    const Routing cases[] = {
        {"open", effOpen, 0, 0, 0.0f, 0, {"open"}},
        {"resume", effMainsChanged, 0, 1, 0.0f, 0, {"resume"}},
        {"suspend", effMainsChanged, 0, 0, 0.0f, 0, {"suspend"}},
        {"sample rate", effSetSampleRate, 0, 0, 48000.0f, 0, {"setSampleRate 48000"}},
        {"block size", effSetBlockSize, 0, 512, 0.0f, 0, {"setBlockSize 512"}},
        {"block size beyond 32 bits", effSetBlockSize, 0, VstIntPtr{1} << 40, 0.0f, 0, {}},
        {"program", effSetProgram, 0, 2, 0.0f, 0, {"setProgram 2"}},
        {"program past the bank", effSetProgram, 0, CProbeEffect::kPrograms, 0.0f, 0, {}},
        {"negative program", effSetProgram, 0, -1, 0.0f, 0, {}},
        {"identify", effIdentify, 0, 0, 0.0f, CCONST('N', 'v', 'E', 'f'), {}},
        {"vu", effGetVu, 0, 0, 0.0f, 0, {}},
        {"edit draw", effEditDraw, 0, 0, 0.0f, 0, {}},
        {"edit top", effEditTop, 0, 0, 0.0f, 0, {}},
        {"negative request", -1, 0, 0, 0.0f, 0, {}},
        {"above the extended range", 80, 0, 0, 0.0f, 0, {}},
        {"below the clip request", 1024, 0, 0, 0.0f, 0, {}},
        {"above the clip request", 1026, 0, 0, 0.0f, 0, {}},
    };
    for (const Routing& c : cases)
    {
        // Cleared per row, so the comparison sees just the calls this request caused.
        probeLog().clear();
        EXPECT_EQ(call(c.opcode, c.index, c.value, nullptr, c.opt), c.answer) << c.name;
        EXPECT_EQ(probeLog(), c.log) << c.name;
    }
    // Program 2 and block size 512 were set before the out-of-range rows ran, so finding them here
    // also shows that the refused requests changed nothing.
    EXPECT_EQ(call(effGetProgram), 2);
    EXPECT_EQ(m_pEffect->sampleRateValue(), 48000.0f);
    EXPECT_EQ(m_pEffect->blockSizeValue(), 512);
}

TEST_F(AudioEffectTest, ProgramNameGoesToTheEffect)
{
    char name[] = "Lead";
    call(effSetProgramName, 0, 0, name);
    // A null name must be dropped before the hook, which would build a string from it. The single
    // log line below comes from the first call.
    call(effSetProgramName, 0, 0, nullptr);
    EXPECT_EQ(probeLog(), Log{"setProgramName Lead"});
}

// One text request. The answer is 1 where the hook returns a bool and 0 where the hook returns
// nothing, as for the program name and the three parameter texts.
struct TextRequest
{
    const char* name;
    VstInt32 opcode;
    // Size of the host's buffer with the terminator counted, so at most limit - 1 characters of
    // text arrive.
    VstInt32 limit;
    VstIntPtr answer;
};

// Every text request hands the host at most its limit, NUL included, and nothing past it.
TEST_F(AudioEffectTest, TextRequestsStayWithinTheHostLimit)
{
    const TextRequest cases[] = {
        {"program name", effGetProgramName, kVstMaxProgNameLen, 0},
        {"parameter label", effGetParamLabel, kVstMaxParamStrLen, 0},
        {"parameter display", effGetParamDisplay, kVstMaxParamStrLen, 0},
        {"parameter name", effGetParamName, kVstMaxParamStrLen, 0},
        {"program name by index", effGetProgramNameIndexed, kVstMaxProgNameLen, 1},
        {"effect name", effGetEffectName, kVstMaxEffectNameLen, 1},
        {"vendor", effGetVendorString, kVstMaxVendorStrLen, 1},
        {"product", effGetProductString, kVstMaxProductStrLen, 1},
    };
    for (const TextRequest& c : cases)
    {
        // The probe writes 200 characters plus a terminator, 201 bytes. A buffer of 300 takes even
        // an uncut text, so an overrun shows up as a lost '#' rather than as damage to the stack.
        char buffer[300];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(call(c.opcode, 1, 0, buffer), c.answer) << c.name;
        // Building a string stops at the first NUL. A length of exactly limit - 1 therefore proves
        // both the cut and the terminator in the last permitted byte.
        EXPECT_EQ(std::string(buffer), std::string(static_cast<std::size_t>(c.limit) - 1, 'x')) << c.name;
        EXPECT_EQ(buffer[c.limit], '#') << c.name;
        // Without a buffer the answer is 0, also for the requests that otherwise answer 1.
        EXPECT_EQ(call(c.opcode, 1, 0, nullptr), 0) << c.name;
    }
}

TEST_F(AudioEffectTest, ShortTextsArriveWhole)
{
    m_pEffect->m_sText = "dB";
    // Filled with other characters first, so a missing terminator after "dB" would let a 'z' show
    // through.
    char buffer[kVstMaxParamStrLen] = "zzzzzzz";
    call(effGetParamLabel, 0, 0, buffer);
    EXPECT_STREQ(buffer, "dB");
}

TEST_F(AudioEffectTest, ParameterRequestsOutsideTheHostRangeDoNotReachTheEffect)
{
    // With four parameters the valid indices are 0 to 3. The loop tries one below, the first one
    // past the end and one far away.
    for (const VstInt32 index : {-1, CProbeEffect::kParams, 1000})
    {
        char buffer[16] = "unchanged";
        call(effGetParamName, index, 0, buffer);
        // A refused name request still empties the buffer, so the host does not go on to show
        // stale text.
        EXPECT_STREQ(buffer, "") << index;
        m_pRecord->setParameter(m_pRecord, index, 0.5f);
        // The probe would answer 0.25 times the index, such as 1.0 for index 4, so 0.0 can't have
        // come from it. Its getParameter and canParameterBeAutomated write no log line, which is
        // why their answers are checked here.
        EXPECT_EQ(m_pRecord->getParameter(m_pRecord, index), 0.0f) << index;
        EXPECT_EQ(call(effCanBeAutomated, index), 0) << index;
        EXPECT_EQ(call(effString2Parameter, index, 0, buffer), 0) << index;
    }
    EXPECT_TRUE(probeLog().empty());
    m_pRecord->setParameter(m_pRecord, 3, 0.5f);
    // 0.25 * 3 is 0.75: the probe derives its answer from the index and ignores the 0.5 just set.
    EXPECT_EQ(m_pRecord->getParameter(m_pRecord, 3), 0.75f);
    EXPECT_EQ(probeLog(), Log{"setParameter 3 0.500000"});
}

TEST_F(AudioEffectTest, ChunkRequestsAreForwarded)
{
    void* pData = nullptr;
    EXPECT_EQ(call(effGetChunk, 0, 0, &pData), 16);
    // The host receives the address of the effect's own array, not a copy, so the data is good
    // only while the effect lives.
    EXPECT_EQ(pData, m_pEffect->m_chunk);
    // Index 0 asks for the bank and index 1 for the preset; the probe tells them apart by the
    // sizes 16 and 8.
    EXPECT_EQ(call(effGetChunk, 1, 0, &pData), 8);
    // 7 is the probe's fixed answer, which shows that the hook's result is handed back unchanged.
    EXPECT_EQ(call(effSetChunk, 1, 8, m_pEffect->m_chunk), 7);
    EXPECT_EQ(call(effSetChunk, 0, 16, m_pEffect->m_chunk), 7);
    EXPECT_EQ(probeLog(), (Log{"getChunk bank", "getChunk preset", "setChunk 8 preset same", "setChunk 16 bank same"}));

    probeLog().clear();
    EXPECT_EQ(call(effGetChunk, 0, 0, nullptr), 0);
    EXPECT_EQ(call(effSetChunk, 0, 16, nullptr), 0);
    EXPECT_EQ(call(effSetChunk, 0, -1, m_pEffect->m_chunk), 0);
    // Cut to 32 bits this size would be 0. It has to be refused as a whole, like the negative size
    // above.
    EXPECT_EQ(call(effSetChunk, 0, VstIntPtr{1} << 40, m_pEffect->m_chunk), 0);
    EXPECT_TRUE(probeLog().empty());
}

TEST_F(AudioEffectTest, EditorRequestsWithoutAnEditorAnswerZero)
{
    ERect* pRect = nullptr;
    int window = 0;
    // Each opcode gets a usable pointer, so a zero answer comes from the absent editor and not
    // from a null argument.
    for (const VstInt32 opcode :
         {effEditGetRect, effEditOpen, effEditClose, effEditIdle, effEditKeyDown, effEditKeyUp, effSetEditKnobMode})
        EXPECT_EQ(call(opcode, 0, 0, opcode == effEditGetRect ? static_cast<void*>(&pRect) : &window), 0) << opcode;
    EXPECT_EQ(pRect, nullptr);
}

TEST_F(AudioEffectTest, EditorRequestsReachTheEditor)
{
    // The effect takes ownership of the editor and deletes it when closed, hence the new without a
    // matching delete.
    m_pEffect->setEditor(new CProbeEditor(m_pEffect));
    EXPECT_EQ(m_pRecord->flags & effFlagsHasEditor, effFlagsHasEditor);

    ERect* pRect = nullptr;
    int window = 0;
    EXPECT_EQ(call(effEditGetRect, 0, 0, &pRect), 1);
    ASSERT_NE(pRect, nullptr);
    // ERect lists top, left, bottom, right, so the fourth value of the probe's rectangle is its
    // right edge.
    EXPECT_EQ(pRect->right, 402);
    EXPECT_EQ(call(effEditGetRect, 0, 0, nullptr), 0);
    EXPECT_EQ(call(effEditOpen, 0, 0, &window), 1);
    EXPECT_EQ(call(effEditOpen, 0, 0, nullptr), 0);
    // Idle and close have no result to report. They answer 0 even though the editor is reached, as
    // the log below shows.
    EXPECT_EQ(call(effEditIdle), 0);
    // Index carries the character, value the virtual key and opt the modifier: 'a', 3 and 4.0 are
    // logged as 97 3 4.
    EXPECT_EQ(call(effEditKeyDown, 'a', 3, nullptr, 4.0f), 1);
    // Neither 300 nor -1.0 fits its field, and both arrive as 0. Wrapping 300 to a byte would have
    // given 44.
    EXPECT_EQ(call(effEditKeyUp, 0, 300, nullptr, -1.0f), 1);
    EXPECT_EQ(call(effSetEditKnobMode, 0, 2), 1);
    EXPECT_EQ(call(effEditClose), 0);
    // The two requests with a null pointer leave no line, so "getRect" and "open" stand here once.
    EXPECT_EQ(probeLog(), (Log{"getRect", "open", "idle", "keyDown 97 3 4", "keyUp 0 0 0", "knobMode 2", "close"}));
}

TEST_F(AudioEffectTest, ClearingTheEditorClearsTheFlag)
{
    // This editor lives on the stack, so it has to be detached before the effect closes and
    // deletes whatever editor it still holds. It also relies on setEditor not deleting the one it
    // replaces.
    CProbeEditor editor(m_pEffect);
    m_pEffect->setEditor(&editor);
    m_pEffect->setEditor(nullptr);
    EXPECT_EQ(m_pRecord->flags & effFlagsHasEditor, 0);
}

TEST_F(AudioEffectTest, ClipRectangleIsStoredAndReported)
{
    ERect rect{10, 20, 110, 220};
    ERect out{};
    EXPECT_FALSE(m_pEffect->getEditorClipRect(&out));
    EXPECT_EQ(call(effSetEditorClipRect, 0, 0, &rect), 1);
    EXPECT_TRUE(m_pEffect->getEditorClipRect(&out));
    EXPECT_EQ(std::memcmp(&out, &rect, sizeof rect), 0);

    // A null rectangle is refused and the stored one stays in force.
    EXPECT_EQ(call(effSetEditorClipRect, 0, 0, nullptr), 0);
    EXPECT_TRUE(m_pEffect->getEditorClipRect(&out));
    EXPECT_EQ(out.right, 220);

    // Four zeros are accepted, with answer 1, but they mean that there is no clip, so the getter
    // reports false again.
    ERect none{};
    EXPECT_EQ(call(effSetEditorClipRect, 0, 0, &none), 1);
    EXPECT_FALSE(m_pEffect->getEditorClipRect(&out));
}

TEST_F(AudioEffectTest, CloseCallsCloseAndDeletesTheEffectAndItsEditor)
{
    m_pEffect->setEditor(new CProbeEditor(m_pEffect));
    // Checked before the close, since the zeros afterwards would prove nothing if the objects had
    // never been counted.
    ASSERT_EQ(liveProbeEffects(), 1);
    ASSERT_EQ(liveProbeEditors(), 1);
    closeNow();
    EXPECT_EQ(probeLog(), Log{"close"});
    EXPECT_EQ(liveProbeEffects(), 0);
    EXPECT_EQ(liveProbeEditors(), 0);
}

TEST_F(AudioEffectTest, CloseDeletesEvenWhenCloseThrows)
{
    // The probe throws before it logs, so close() fails at its start. closeNow still expects the
    // answer 1, and the effect must be gone.
    m_pEffect->m_bThrow = true;
    closeNow();
    EXPECT_EQ(liveProbeEffects(), 0);
}

TEST_F(AudioEffectTest, ExceptionsNeverLeaveTheRecord)
{
    // With the flag set the hooks throw on entry, so a request passes only if the record's
    // function catches the exception and turns it into 0.
    m_pEffect->m_bThrow = true;
    char text[64] = {};
    void* pData = nullptr;
    VstSpeakerArrangement arrangement{};
    // The pointers are non-null where the hook takes one, so the request isn't turned away before
    // it reaches the throwing hook. The speaker arrangement needs two pointers and passes one of
    // them through value.
    const struct
    {
        VstInt32 opcode;
        VstIntPtr value;
        void* ptr;
    } requests[] = {
        {effOpen, 0, nullptr},
        {effMainsChanged, 1, nullptr},
        {effSetSampleRate, 0, nullptr},
        {effSetProgram, 1, nullptr},
        {effGetProgramName, 0, text},
        {effGetParamDisplay, 0, text},
        {effGetChunk, 0, &pData},
        {effProcessEvents, 0, text},
        {effGetPlugCategory, 0, nullptr},
        {effString2Parameter, 0, text},
        {effGetEffectName, 0, text},
        {effSetSpeakerArrangement, reinterpret_cast<VstIntPtr>(&arrangement), &arrangement},
        {effVendorSpecific, 0, nullptr},
        {effCanDo, 0, text},
    };
    for (const auto& r : requests)
        EXPECT_EQ(call(r.opcode, 0, r.value, r.ptr), 0) << r.opcode;

    float samples[4] = {};
    float* channels[2] = {samples, samples};
    // The next three entries return nothing, so the check is simply that control comes back here.
    m_pRecord->processReplacing(m_pRecord, channels, channels, 4);
    m_pRecord->process(m_pRecord, channels, channels, 4);
    m_pRecord->setParameter(m_pRecord, 1, 0.5f);
    // Without the exception the probe would answer 0.25 for index 1; 0.0 is the fallback.
    EXPECT_EQ(m_pRecord->getParameter(m_pRecord, 1), 0.0f);
    EXPECT_TRUE(probeLog().empty());
}

TEST_F(AudioEffectTest, ProcessEntriesReachTheEffect)
{
    float input[3] = {};
    float output[3] = {};
    float* inputs[1] = {input};
    float* outputs[1] = {output};
    m_pRecord->processReplacing(m_pRecord, inputs, outputs, 3);
    // The probe writes 1.0 into its first output for as many frames as it is given. The last of
    // three samples shows that both the pointers and the count arrived.
    EXPECT_EQ(output[2], 1.0f);
}

TEST_F(AudioEffectTest, SetParameterAutomatedTellsTheHost)
{
    m_pEffect->setParameterAutomated(2, 0.75f);
    EXPECT_EQ(probeLog(), Log{"setParameter 2 0.750000"});
    // Exactly one message also means that creating the effect told the host nothing, as the
    // recording began before that.
    ASSERT_EQ(m_host.messages.size(), 1u);
    const HostMessage& m = m_host.messages[0];
    EXPECT_EQ(m.effect, m_pRecord);
    EXPECT_EQ(m.opcode, audioMasterAutomate);
    EXPECT_EQ(m.index, 2);
    EXPECT_EQ(m.opt, 0.75f);
}

TEST(AudioEffectNoHost, SetParameterAutomatedWithoutAHostOnlySets)
{
    probeLog().clear();
    // Destroyed at the end of its scope, so no effClose may be sent to this one.
    CProbeEffect effect;
    effect.setParameterAutomated(1, 0.5f);
    EXPECT_EQ(probeLog(), Log{"setParameter 1 0.500000"});
}

TEST(AudioEffectRecord, EntriesIgnoreARecordWithoutObject)
{
    CProbeEffect effect;
    // The copy keeps the function pointers but loses the object, while the effect's own record
    // stays intact for its destructor.
    AEffect copy = *effect.getAeffect();
    copy.object = nullptr;
    EXPECT_EQ(copy.dispatcher(&copy, effGetProgram, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(copy.dispatcher(nullptr, effGetProgram, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(copy.getParameter(&copy, 0), 0.0f);
}

struct FloatText
{
    float value;
    VstInt32 maxLen;
    const char* text;
};

TEST(Float2String, FillsTheRoomWithoutPassingIt)
{
    // maxLen counts the terminator, so 8 leaves seven characters. A minus sign uses one of them:
    // -0.5 gives "-0.5000", and -1234567 needs eight and becomes "Huge!". Rounding may add a
    // digit: 99.999992 with four decimals would be "100.0000", one too long, so it loses a
    // decimal. "Huge!" is itself cut to fit, to "H" for 12 in a buffer of 2. Negative zero loses
    // its sign, and the last row stops well short of the 63 characters that would fit.
    const FloatText cases[] = {
        {0.5f, 8, "0.50000"},
        {0.0f, 8, "0.00000"},
        {-0.0f, 8, "0.00000"},
        {-0.5f, 8, "-0.5000"},
        {1.0f, 8, "1.00000"},
        {123.456f, 8, "123.456"},
        {99.999992f, 8, "100.000"},
        {1234567.0f, 8, "1234567"},
        {-123456.0f, 8, "-123456"},
        {12345678.0f, 8, "Huge!"},
        {-1234567.0f, 8, "Huge!"},
        {1e30f, 8, "Huge!"},
        {std::numeric_limits<float>::infinity(), 8, "Huge!"},
        {std::numeric_limits<float>::quiet_NaN(), 8, "NaN"},
        {0.25f, 2, "0"},
        {12.0f, 2, "H"},
        {123.0f, 3, "Hu"},
        {12.0f, 3, "12"},
        {3.0f, 1, ""},
        {0.5f, 64, "0.50000000000000000000000000000"},
    };
    for (const FloatText& c : cases)
    {
        char buffer[80];
        std::memset(buffer, '#', sizeof buffer);
        AudioEffect::float2string(c.value, buffer, c.maxLen);
        EXPECT_STREQ(buffer, c.text) << c.value << " in " << c.maxLen;
        const std::size_t used = std::strlen(buffer) + 1;
        EXPECT_LE(used, static_cast<std::size_t>(c.maxLen));
        // The byte after the terminator is untouched even where maxLen would allow more, so the
        // function doesn't pad its text.
        EXPECT_EQ(buffer[used], '#');
    }
}

TEST(Float2String, IgnoresNoRoomAndNull)
{
    char buffer[4] = "abc";
    // With no room at all, not even a terminator may be written, so the old text stays.
    AudioEffect::float2string(1.0f, buffer, 0);
    AudioEffect::float2string(1.0f, nullptr, 8);
    EXPECT_STREQ(buffer, "abc");
}
}  // namespace
