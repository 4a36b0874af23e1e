#include <gtest/gtest.h>

#include "platform/vst/PluginEntry.h"
#include "tests/platform/vst/CProbeEffect.h"

namespace
{
enum class Factory
{
    Creates,
    ReturnsNull,
    Throws,
};

Factory g_factory = Factory::Creates;
int g_nFactoryCalls = 0;
} // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    ++g_nFactoryCalls;
    switch (g_factory)
    {
    case Factory::ReturnsNull:
        return nullptr;
    case Factory::Throws:
        throw std::bad_alloc();
    case Factory::Creates:
        break;
    }
    return new CProbeEffect(audioMaster);
}

namespace
{
struct EntryCase
{
    const char* name;
    VstIntPtr hostVersion;
    Factory factory;
    bool bCreatesRecord;
    int factoryCalls;
};

TEST(PluginEntry, BothEntriesAskTheHostThenTheFactory)
{
    const EntryCase cases[] = {
        {"host of version 2400", 2400, Factory::Creates, true, 1},
        {"host of version 1", 1, Factory::Creates, true, 1},
        {"host answering 0", 0, Factory::Creates, false, 0},
        {"factory returning null", 2400, Factory::ReturnsNull, false, 1},
        {"factory throwing", 2400, Factory::Throws, false, 1},
    };
    for (const VstPluginMainProc entry : {&VSTPluginMain, &MAIN})
        for (const EntryCase& c : cases)
        {
            CRecordingHost host;
            host.version = c.hostVersion;
            g_factory = c.factory;
            g_nFactoryCalls = 0;

            AEffect* pRecord = entry(&CRecordingHost::callback);

            EXPECT_EQ(g_nFactoryCalls, c.factoryCalls) << c.name;
            ASSERT_FALSE(host.messages.empty()) << c.name;
            const HostMessage& first = host.messages.front();
            EXPECT_EQ(first.effect, nullptr) << c.name;
            EXPECT_EQ(first.opcode, audioMasterVersion) << c.name;
            EXPECT_EQ(first.index, 0) << c.name;
            EXPECT_EQ(first.value, 0) << c.name;
            EXPECT_EQ(first.opt, 0.0f) << c.name;
            ASSERT_EQ(pRecord != nullptr, c.bCreatesRecord) << c.name;
            if (pRecord != nullptr)
            {
                EXPECT_EQ(pRecord->magic, kEffectMagic) << c.name;
                EXPECT_EQ(liveProbeEffects(), 1) << c.name;
                pRecord->dispatcher(pRecord, effClose, 0, 0, nullptr, 0.0f);
            }
            EXPECT_EQ(liveProbeEffects(), 0) << c.name;
        }
}

TEST(PluginEntry, NullHostGivesNoInstance)
{
    g_nFactoryCalls = 0;
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
    EXPECT_EQ(MAIN(nullptr), nullptr);
    EXPECT_EQ(g_nFactoryCalls, 0);
}
} // namespace
