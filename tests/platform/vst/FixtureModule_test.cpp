/*
 * Loads a built plugin module the way a host does, finds its two entry points by name and works
 * one instance purely through the C record it returns. SetUp opens the module and creates the
 * effect, and TearDown closes the effect before it releases the module. The tests cover creation
 * and refusal, the gain applied to audio, values kept per program, and saving and restoring the
 * bank.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "platform/vst/VstAbi.h"

namespace
{
// A plain global because the callback carries no user data. SetUp restores it, since one test sets
// it to 0.
VstIntPtr g_hostVersion = kVstVersion;

VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? g_hostVersion : 0;
}

// The fixture module loaded through dlopen and one instance created through an entry point.
class FixtureModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_hostVersion = kVstVersion;
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call. RTLD_NODELETE
        // keeps the module mapped after dlclose, so its static data carries over from one test to
        // the next.
        m_pModule = dlopen(FIXTURE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(m_pModule, nullptr) << dlerror();
        m_pMain = reinterpret_cast<VstPluginMainProc>(dlsym(m_pModule, "VSTPluginMain"));
        m_pTwin = reinterpret_cast<VstPluginMainProc>(dlsym(m_pModule, "MAIN"));
        ASSERT_NE(m_pMain, nullptr);
        ASSERT_NE(m_pTwin, nullptr);
        m_pEffect = m_pMain(&host);
        ASSERT_NE(m_pEffect, nullptr);
    }
    // Runs even when an ASSERT has ended SetUp early, hence the null checks. The effect is closed
    // first because the code that closes it lives in the module.
    void TearDown() override
    {
        if (m_pEffect != nullptr)
        {
            EXPECT_EQ(call(effClose), 1);
        }
        if (m_pModule != nullptr)
            dlclose(m_pModule);
    }
    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return m_pEffect->dispatcher(m_pEffect, opcode, index, value, ptr, opt);
    }
    // Feeds one frame with the same sample on both channels and returns the common result. Each
    // channel pointer refers to a single float, so the frame count must stay 1.
    float processOne(float sample)
    {
        float in[2] = {sample, sample};
        float out[2] = {};
        float* inputs[2] = {&in[0], &in[1]};
        float* outputs[2] = {&out[0], &out[1]};
        m_pEffect->processReplacing(m_pEffect, inputs, outputs, 1);
        EXPECT_EQ(out[0], out[1]);
        return out[0];
    }

    void* m_pModule = nullptr;
    VstPluginMainProc m_pMain = nullptr;
    VstPluginMainProc m_pTwin = nullptr;
    AEffect* m_pEffect = nullptr;
};

TEST_F(FixtureModuleTest, EntryGivesAWorkingRecord)
{
    EXPECT_EQ(m_pEffect->magic, kEffectMagic);
    EXPECT_EQ(m_pEffect->uniqueID, CCONST('F', 'x', 'G', 'n'));
    EXPECT_EQ(m_pEffect->numInputs, 2);
    EXPECT_EQ(m_pEffect->numOutputs, 2);
    EXPECT_EQ(m_pEffect->numParams, 2);
    EXPECT_EQ(m_pEffect->numPrograms, 2);
    EXPECT_EQ(m_pEffect->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks);
    char name[kVstMaxEffectNameLen] = {};
    EXPECT_EQ(call(effGetEffectName, 0, 0, name), 1);
    EXPECT_STREQ(name, "FixtureGain");
    EXPECT_EQ(call(effGetVstVersion), kVstVersion);
}

TEST_F(FixtureModuleTest, TwinEntryAndRefusingHost)
{
    AEffect* pSecond = m_pTwin(&host);
    ASSERT_NE(pSecond, nullptr);
    // Each call to an entry creates its own instance, so the second one has to be closed through
    // its own record.
    EXPECT_NE(pSecond, m_pEffect);
    EXPECT_EQ(pSecond->dispatcher(pSecond, effClose, 0, 0, nullptr, 0.0f), 1);
    // Affects new instances only: the effect from SetUp still exists and is closed normally by
    // TearDown.
    g_hostVersion = 0;
    EXPECT_EQ(m_pMain(&host), nullptr);
    EXPECT_EQ(m_pTwin(&host), nullptr);
}

TEST_F(FixtureModuleTest, ParametersAndProgramsShapeTheGain)
{
    EXPECT_FLOAT_EQ(processOne(0.5f), 0.5f);
    m_pEffect->setParameter(m_pEffect, 0, 0.25f);
    // With the parameter at 0.25 an input of 0.5 comes out as 0.25, a gain of 0.5, which is also
    // what the display shows.
    EXPECT_FLOAT_EQ(processOne(0.5f), 0.25f);
    char display[kVstMaxParamStrLen] = {};
    call(effGetParamDisplay, 0, 0, display);
    EXPECT_STREQ(display, "0.50000");

    call(effSetProgram, 0, 1);
    // Program 1 has a gain of -0.5: 0.5 * -0.5 is -0.25.
    EXPECT_FLOAT_EQ(processOne(0.5f), -0.25f);
    char programName[kVstMaxProgNameLen] = {};
    call(effGetProgramName, 0, 0, programName);
    EXPECT_STREQ(programName, "Half inverted");

    call(effSetProgram, 0, 0);
    // The 0.25 set before the switch is back, so parameter values belong to their program.
    EXPECT_FLOAT_EQ(m_pEffect->getParameter(m_pEffect, 0), 0.25f);
}

TEST_F(FixtureModuleTest, BankChunkRestoresTheState)
{
    m_pEffect->setParameter(m_pEffect, 0, 0.75f);
    void* pData = nullptr;
    const VstIntPtr size = call(effGetChunk, 0, 0, &pData);
    ASSERT_EQ(size, 64);
    // Copied at once, because the memory belongs to the module and a later getChunk may write over
    // it.
    const std::vector<unsigned char> saved(static_cast<unsigned char*>(pData),
                                           static_cast<unsigned char*>(pData) + size);

    m_pEffect->setParameter(m_pEffect, 0, 0.1f);
    std::vector<unsigned char> copy = saved;
    // One byte short, 63 instead of 64: refused with 0, and the 0.1 set above stays in place.
    EXPECT_EQ(call(effSetChunk, 0, size - 1, copy.data()), 0);
    EXPECT_FLOAT_EQ(m_pEffect->getParameter(m_pEffect, 0), 0.1f);
    EXPECT_EQ(call(effSetChunk, 0, size, copy.data()), 1);
    EXPECT_FLOAT_EQ(m_pEffect->getParameter(m_pEffect, 0), 0.75f);

    ASSERT_EQ(call(effGetChunk, 0, 0, &pData), size);
    // Saving again after the restore must give the same bytes, so the whole bank is covered and
    // not just the one parameter read back.
    EXPECT_EQ(std::memcmp(pData, saved.data(), saved.size()), 0);
}
}  // namespace
