/*
 * Follows parameter values between host, table and editor, and checks the version and assertion
 * message boxes. Setting a parameter quantises it into the table and then reports it to the
 * editor, while the automated form also sends it to the host. Host parameters are exchanged as
 * normalised values, but table-only entries and typed text use natural ones. The recorders for
 * host calls, editor calls and message boxes keep adding up, so the tests empty the first two
 * before a step they want to measure.
 */
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"
#include "tests/plugin_core/test_effect/CHostRecorder.h"
#include "tests/plugin_core/test_effect/CTestEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace test_effect;

namespace
{
class ParametersTest : public ::testing::Test
{
protected:
    ParametersTest() { m_effect.initialize(); }

    CRecordingEditor& editor() { return *m_effect.recordingEditor(); }
    COpcodesBasis& table() { return *m_effect.getOpcodes(); }

    CHostRecorder m_host;
    // Both recorders come before the effect because members are built in order. A box shown while
    // the effect is constructed is therefore caught, which the check for an empty box list relies
    // on.
    platform::ScopedMessageBoxRecorder m_boxes;
    CTestEffect m_effect{&CHostRecorder::callback, true};
};
}  // namespace

TEST_F(ParametersTest, ConstructionFillsTheEffectRecord)
{
    const AEffect* record = m_effect.getAeffect();
    EXPECT_EQ(record->uniqueID, kUniqueId);
    EXPECT_EQ(record->numInputs, kChannels);
    EXPECT_EQ(record->numOutputs, kChannels);
    EXPECT_EQ(record->numParams, kNumHostParameters);
    EXPECT_EQ(record->numPrograms, kNumPrograms);
    EXPECT_NE(record->flags & effFlagsCanReplacing, 0);
    EXPECT_NE(record->flags & effFlagsProgramChunks, 0);
    EXPECT_NE(record->flags & effFlagsHasEditor, 0);
    EXPECT_EQ(m_effect.getPlugCategory(), kPlugCategEffect);
    EXPECT_EQ(m_effect.getNumInputChannels(), kChannels);
    EXPECT_EQ(m_effect.getNumOutputChannels(), kChannels);
    EXPECT_FALSE(m_effect.isProcessing());
    EXPECT_TRUE(m_boxes.boxes().empty());  // the library version is accepted

    char vendor[kVstMaxVendorStrLen];
    EXPECT_TRUE(m_effect.getVendorString(vendor));
    EXPECT_STREQ(vendor, "Veldmark International");
    EXPECT_TRUE(m_effect.getVendorString(nullptr));
}

TEST_F(ParametersTest, SetParameterQuantisesHostParametersAndTellsTheEditor)
{
    struct Case
    {
        // stored is the natural value in the table and reported is what getParameter and the
        // editor get. For kGain 0.25 of 0..2 is stored as 0.5 and reported as 0.25. For kMix 0.333
        // x 100 + 0.5 = 33.8 gives step 33, so 0.33. kSwitch has one step: 0.6 + 0.5 rounds down
        // to 1 and 0.4 + 0.5 to 0.
        int index;
        float value, stored, reported;
    } const cases[] = {
        {kGain, 0.25f, 0.5f, 0.25f},   // continuous 0..2
        {kMix, 0.333f, 0.33f, 0.33f},  // 100 steps
        {kSwitch, 0.6f, 1.0f, 1.0f},   {kSwitch, 0.4f, 0.0f, 0.0f},
        {kMode, 3.0f, 3.0f, 3.0f},  // table-only entries take natural values
        {kLevel, 0.75f, 0.75f, 0.75f},
    };
    for (const auto& c : cases)
    {
        editor().m_parameters.clear();
        m_effect.setParameter(c.index, c.value);
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(table().getValue(c.index), c.stored, 1e-6f);
        EXPECT_NEAR(m_effect.getParameter(c.index), c.reported, 1e-6f);
        ASSERT_EQ(editor().m_parameters.size(), 1u);
        EXPECT_EQ(editor().m_parameters[0].index, c.index);
        EXPECT_NEAR(editor().m_parameters[0].value, c.reported, 1e-6f);
    }
}

TEST_F(ParametersTest, OutOfRangeIndexesDoNothingAtAll)
{
    editor().m_parameters.clear();
    m_host.m_calls.clear();
    // The cast gives the list a single element type, which the loop needs to deduce it.
    for (int index : {-1, int(kNumEntries), 1000})
    {
        SCOPED_TRACE(index);
        m_effect.setParameter(index, 0.5f);
        m_effect.setParameterAutomated(index, 0.5f);
        char text[] = "0.5";
        // Text entry answers true even for an index it ignores, so the result does not tell
        // whether a value was stored.
        EXPECT_TRUE(m_effect.string2parameter(index, text));
        EXPECT_EQ(m_effect.getParameter(index), 0.0f);
        // The buffer starts with text so that the check proves the getter wrote an empty string
        // and did not just return.
        char out[64] = "stale";
        m_effect.getParameterName(index, out);
        EXPECT_STREQ(out, "");
        std::strcpy(out, "stale");
        m_effect.getParameterLabel(index, out);
        EXPECT_STREQ(out, "");
        std::strcpy(out, "stale");
        m_effect.getParameterDisplay(index, out);
        EXPECT_STREQ(out, "");
    }
    EXPECT_TRUE(editor().m_parameters.empty());
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(ParametersTest, AutomationReportsTheOldValueOfFewStepEntries)
{
    struct Case
    {
        // sent lists the automation values the host should see, in order. An entry with one step
        // or none sends its old value before the new one, and an entry with 100 steps sends only
        // the new one.
        int index;
        float from, to;
        std::vector<float> sent;
    } const cases[] = {
        {kSwitch, 0.0f, 1.0f, {0.0f, 1.0f}},    // one step: old value first
        {kGain, 0.25f, 0.75f, {0.25f, 0.75f}},  // continuous counts as no steps
        {kMix, 0.2f, 0.4f, {0.4f}},             // 100 steps: only the new value
    };
    for (const auto& c : cases)
    {
        // This sets the starting value. The recorded calls are cleared after it so that only those
        // of the automated change are compared.
        m_effect.setParameter(c.index, c.from);
        m_host.m_calls.clear();
        m_effect.setParameterAutomated(c.index, c.to);
        const auto sent = m_host.automation();
        ASSERT_EQ(sent.size(), c.sent.size()) << c.index;
        for (std::size_t i = 0; i < sent.size(); ++i)
        {
            EXPECT_EQ(sent[i].index, c.index);
            EXPECT_NEAR(sent[i].opt, c.sent[i], 1e-6f);
        }
        EXPECT_NEAR(m_effect.getParameter(c.index), c.to, 1e-6f);
    }

    m_host.m_calls.clear();
    m_effect.setParameterAutomated(kMode, 1.0f);  // a table-only entry is not the host's
    EXPECT_TRUE(m_host.automation().empty());
    EXPECT_EQ(table().getValue(kMode), 1.0f);
}

TEST_F(ParametersTest, TextEntryReadsNumbersWithinTheRange)
{
    struct Case
    {
        // Typed numbers are natural values, so 0.5 for kGain stays 0.5 and is not scaled to its
        // range of 0..2. A comma works as the decimal point, numbers beyond the range are clamped
        // (20 becomes 2, -3 becomes 0), and text after the number is ignored. Text without a
        // finite number leaves the old value.
        int index;
        const char* text;
        float before, after;
    } const cases[] = {
        {kGain, "1,5", 0.2f, 1.5f},    {kGain, "abc", 0.2f, 0.2f}, {kGain, "20", 0.2f, 2.0f},
        {kGain, "-3", 0.2f, 0.0f},     {kGain, "nan", 0.2f, 0.2f}, {kGain, "inf", 0.2f, 0.2f},
        {kGain, " 0.5 x", 0.2f, 0.5f}, {kMode, "2", 0.0f, 2.0f},   {kGain, "", 0.2f, 0.2f},
    };
    for (const auto& c : cases)
    {
        table().setValue(c.index, c.before);
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_TRUE(m_effect.string2parameter(c.index, text));
        EXPECT_FLOAT_EQ(table().getValue(c.index), c.after) << '"' << c.text << '"';
        EXPECT_FALSE(std::isnan(table().getValue(c.index)));
    }
    EXPECT_TRUE(m_effect.string2parameter(kGain, nullptr));
}

TEST_F(ParametersTest, TextsComeFromTheTable)
{
    char text[64];
    m_effect.getParameterName(kMix, text);
    EXPECT_STREQ(text, "mix");

    // The whole record is copied and declared again so that only the label changes.
    OpcodeDesc record = table().m_pOpcodes[kGain];
    std::snprintf(record.label, sizeof record.label, "%s",
                  "\xC2\xB0"
                  "C");  // UTF-8 degree sign
    table().addOpcode(record);
    m_effect.getParameterLabel(kGain, text);
    // The table holds the label as UTF-8, with two bytes for the degree sign, but the host
    // receives it as one byte in the ANSI code page.
    EXPECT_STREQ(text, "\xB0"
                       "C");  // the ANSI code page's degree sign

    table().setValue(kGain, 1.25f);
    m_effect.getParameterDisplay(kGain, text);
    EXPECT_LE(std::strlen(text), std::size_t(kVstMaxParamStrLen - 1));
    // rfind with position 0 tests whether the text starts with "1.25". Any digits after that are
    // left open.
    EXPECT_EQ(std::string(text).rfind("1.25", 0), 0u) << text;
}

TEST_F(ParametersTest, WheelRequestsReachOnlyTheEditorsWheel)
{
    constexpr VstInt32 stCA = CCONST('s', 't', 'C', 'A');
    constexpr VstIntPtr Whee = CCONST('W', 'h', 'e', 'e');
    struct Case
    {
        VstInt32 index;
        VstIntPtr value;
        // taken is what the editor replies when asked. The request reaches it only if index and
        // value both match.
        bool taken;
        VstIntPtr answer;
    } const cases[] = {
        {stCA, Whee, true, 1},
        {stCA, Whee, false, 0},
        {stCA, CCONST('W', 'h', 'e', 'f'), true, 0},
        {CCONST('s', 't', 'C', 'B'), Whee, true, 0},
        {0, 0, true, 0},
    };
    for (const auto& c : cases)
    {
        editor().m_bTakeWheel = c.taken;
        editor().m_wheel.clear();
        EXPECT_EQ(m_effect.dispatcher(effVendorSpecific, c.index, c.value, nullptr, 2.5f), c.answer);
        // An editor that declines is still called, so the second row records one wheel call
        // although the answer is 0.
        EXPECT_EQ(editor().m_wheel.size(), c.index == stCA && c.value == Whee ? 1u : 0u);
    }

    CTestEffect noEditor(&CHostRecorder::callback, false);
    noEditor.initialize();
    EXPECT_EQ(noEditor.vendorSpecific(stCA, Whee, nullptr, 1.0f), 0);
}

TEST(AssertBox, ShowsAnErrorBoxOnlyWhenTheConditionFails)
{
    platform::ScopedMessageBoxRecorder boxes;
    assertBox(true, "fine", "Quiet");
    assertBox(false, "Please use version: 1", "Halvex");
    // Without a title argument the box is headed "Assertion". The passing call above adds no box,
    // so this one is the second in the list.
    assertBox(false, "no title");
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Please use version: 1");
    EXPECT_EQ(boxes.boxes()[0].title, "Halvex");
    EXPECT_EQ(boxes.boxes()[0].style, unsigned(MB_ICONERROR | MB_TOPMOST));
    EXPECT_EQ(boxes.boxes()[1].title, "Assertion");
}

TEST(MirrowVersion, OnlyAVersionOutsideTheLibrarysRangeShowsTheBox)
{
    platform::ScopedMessageBoxRecorder boxes;
    checkMirrowVersion(mirrow::kMirrowVersion);
    EXPECT_TRUE(boxes.boxes().empty());
    // The library's own version has just passed without a box. Each of these two must add one,
    // whose text joins the four parts with a dot and a space.
    checkMirrowVersion({2006, 1, 2, 3});
    checkMirrowVersion({2007, 10, 15, 1});
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Please check version: 2006. 1. 2. 3");
    EXPECT_EQ(boxes.boxes()[0].title, "Mirrow");
    EXPECT_EQ(boxes.boxes()[0].style, unsigned(MB_ICONERROR | MB_TOPMOST));
    EXPECT_EQ(boxes.boxes()[1].text, "Please check version: 2007. 10. 15. 1");
}

TEST(HalvexVersion, AcceptsOnlyTheExactVersion)
{
    struct Case
    {
        // The first row is the accepted version. The next four each change just one part of it
        // (build, day, month, year), so a comparison that left out a part would fail on one of
        // them.
        VersionRecord version;
        bool accepted;
    } const cases[] = {
        {{2003, 4, 30, 0}, true},  {{2003, 4, 30, 1}, false}, {{2003, 4, 29, 0}, false},
        {{2003, 5, 30, 0}, false}, {{2004, 4, 30, 0}, false}, {{0, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isHalvexVersion(c.version), c.accepted)
            << c.version.year << "." << c.version.month << "." << c.version.day << "." << c.version.build;
}
