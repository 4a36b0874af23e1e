/*
 * Drives the effect the way a host does, through the dispatcher pointer in its effect record, and
 * checks both the returned numbers and what is written through the pointer argument. The fixture's
 * effect has no editor, so the editor requests answer 0. The closing test builds its own effect on
 * the heap, because the close request destroys it.
 */
#include "tests/plugin_core/test_effect/CHostRecorder.h"
#include "tests/plugin_core/test_effect/CTestEffect.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace test_effect;

namespace
{
// Calls through the effect record, as a host does.
VstIntPtr hostDispatch(AEffect* record, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f)
{
    return record->dispatcher(record, opcode, index, value, ptr, opt);
}

class DispatchTest : public ::testing::Test
{
protected:
    DispatchTest() { m_effect.initialize(); }

    // The recorder is declared before the effect, so it exists before the effect is constructed
    // and is destroyed after it.
    CHostRecorder m_host;
    CTestEffect m_effect{&CHostRecorder::callback, false};
};
}  // namespace

TEST_F(DispatchTest, ClipRectangleIsStoredAndReported)
{
    // Only a rectangle with all four sides 0 turns clipping off. One non-zero side, as in {0, 0,
    // 0, 1}, is enough to turn it on, and negative sides count too.
    struct Case
    {
        ERect rect;
        bool clipping;
    } const cases[] = {
        {{10, 20, 110, 220}, true},
        {{0, 0, 0, 0}, false},
        {{0, 0, 0, 1}, true},
        {{-5, -5, -1, -1}, true},
    };
    for (const auto& c : cases)
    {
        ERect rect = c.rect;
        EXPECT_EQ(hostDispatch(m_effect.getAeffect(), effSetEditorClipRect, 0, 0, &rect), 1);
        ERect out{7, 7, 7, 7};
        EXPECT_EQ(m_effect.getEditorClipRect(&out), c.clipping);
        EXPECT_EQ(std::memcmp(&out, &c.rect, sizeof out), 0);
    }
    ERect kept{1, 2, 3, 4};
    hostDispatch(m_effect.getAeffect(), effSetEditorClipRect, 0, 0, &kept);
    // A null rectangle is refused with 0 and leaves the rectangle set just before in force.
    EXPECT_EQ(hostDispatch(m_effect.getAeffect(), effSetEditorClipRect, 0, 0, nullptr), 0);
    ERect out{};
    EXPECT_TRUE(m_effect.getEditorClipRect(&out));
    EXPECT_EQ(out.right, 4);
}

TEST_F(DispatchTest, BasicRequestsAnswerAsTheInterfaceExpects)
{
    AEffect* record = m_effect.getAeffect();
    EXPECT_EQ(hostDispatch(record, effIdentify), VstIntPtr(0x4E764566));
    EXPECT_EQ(hostDispatch(record, effSetEditorClipRect + 1), 0);
    EXPECT_EQ(hostDispatch(record, -1), 0);
    EXPECT_EQ(hostDispatch(record, effEditDraw), 0);
    ERect* rect = nullptr;
    EXPECT_EQ(hostDispatch(record, effEditGetRect, 0, 0, &rect), 0);  // no editor
    EXPECT_EQ(hostDispatch(record, effEditOpen, 0, 0, &rect), 0);
    EXPECT_EQ(hostDispatch(record, effGetPlugCategory), kPlugCategEffect);

    char text[kVstMaxVendorStrLen] = {};
    EXPECT_EQ(hostDispatch(record, effGetVendorString, 0, 0, text), 1);
    EXPECT_STREQ(text, "Veldmark International");
    char name[kVstMaxParamStrLen] = {};
    hostDispatch(record, effGetParamName, kMix, 0, name);
    EXPECT_STREQ(name, "mix");
    // The first index past the host's parameters has to overwrite the "mix" still in the buffer
    // with an empty text.
    hostDispatch(record, effGetParamName, kNumHostParameters, 0, name);
    EXPECT_STREQ(name, "");

    void* chunk = nullptr;
    // Index 1 asks for one program and index 0 for the whole bank, hence the factor kNumPrograms
    // in the second size.
    EXPECT_EQ(hostDispatch(record, effGetChunk, 1, 0, &chunk), kProgramSize);
    EXPECT_EQ(hostDispatch(record, effGetChunk, 0, 0, &chunk), kProgramSize * kNumPrograms);
    EXPECT_EQ(hostDispatch(record, effSetChunk, 0, kProgramSize * kNumPrograms, chunk), 0);
}

TEST(DispatchClose, EffCloseReleasesTheEffect)
{
    CHostRecorder host;
    // The live count is static and shared by all effects, so the test compares with the count at
    // its start and not with 0.
    const int before = CTestEffect::s_nLiveEffects.load();
    auto* effect = new CTestEffect(&CHostRecorder::callback, true);
    effect->initialize();
    effect->resume();
    AEffect* record = effect->getAeffect();
    EXPECT_EQ(CTestEffect::s_nLiveEffects.load(), before + 1);
    hostDispatch(record, effClose);
    EXPECT_EQ(CTestEffect::s_nLiveEffects.load(), before);
}
