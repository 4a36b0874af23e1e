/*
 * Supplies its own createEffectInstance, the factory that the plugin entries call, and steers it
 * through a global so that it creates, returns null or throws. For both entries a table then
 * checks the order of events: the host is asked for its version first, the factory runs only if
 * the answer isn't 0, and a thrown error ends in a message box and a null record.
 */
#include <gtest/gtest.h>

#include "platform/vst/PluginEntry.h"
#include "platform/win32/message_box.h"
#include "tests/platform/vst/CProbeEffect.h"

#include <new>
#include <string>

namespace
{
enum class Factory
{
    Creates,
    ReturnsNull,
    Throws,
    ThrowsText,
};

Factory g_factory = Factory::Creates;
// Set back to 0 by the tests before they call an entry.
int g_nFactoryCalls = 0;
}  // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    // Counted before the outcome is chosen, so attempts that fail are counted as well.
    ++g_nFactoryCalls;
    switch (g_factory)
    {
    case Factory::ReturnsNull:
        return nullptr;
    case Factory::Throws:
        throw std::bad_alloc();
    case Factory::ThrowsText:
        // Throws a plain character pointer, which a handler for std::exception would miss; its
        // text must still reach the message box.
        throw "Resource Not Found";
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
    // 0 where the host's version answer is 0, since the entry must then give up before the
    // factory.
    int factoryCalls;
    const char* report;  // the text of the box that says why no effect came, or null
};

TEST(PluginEntry, BothEntriesAskTheHostThenTheFactory)
{
    // A host of version 1 is accepted just like 2400. A factory that returns null gives no effect
    // and no box; only the throwing ones are reported.
    const EntryCase cases[] = {
        {"host of version 2400", 2400, Factory::Creates, true, 1, nullptr},
        {"host of version 1", 1, Factory::Creates, true, 1, nullptr},
        {"host answering 0", 0, Factory::Creates, false, 0, nullptr},
        {"factory returning null", 2400, Factory::ReturnsNull, false, 1, nullptr},
        {"factory throwing", 2400, Factory::Throws, false, 1, std::bad_alloc().what()},
        {"factory throwing a text", 2400, Factory::ThrowsText, false, 1, "Resource Not Found"},
    };
    for (const VstPluginMainProc entry : {&VSTPluginMain, &MAIN})
        for (const EntryCase& c : cases)
        {
            // Created inside the loop, as is the host, so boxes and messages of an earlier case
            // don't count here.
            platform::ScopedMessageBoxRecorder boxes;
            CRecordingHost host;
            host.version = c.hostVersion;
            g_factory = c.factory;
            g_nFactoryCalls = 0;

            AEffect* pRecord = entry(&CRecordingHost::callback);

            EXPECT_EQ(g_nFactoryCalls, c.factoryCalls) << c.name;
            ASSERT_FALSE(host.messages.empty()) << c.name;
            const HostMessage& first = host.messages.front();
            // The version question comes before the factory, so there is no effect yet to name.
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
                // Deletes the effect, which brings the live count back to 0 for the check below.
                pRecord->dispatcher(pRecord, effClose, 0, 0, nullptr, 0.0f);
            }
            EXPECT_EQ(liveProbeEffects(), 0) << c.name;
            // Must stop the test on a mismatch, because front() on an empty list is undefined.
            ASSERT_EQ(boxes.boxes().size(), c.report ? 1u : 0u) << c.name;
            if (c.report)
            {
                EXPECT_EQ(boxes.boxes().front().text, std::string(c.report)) << c.name;
            }
        }
}

TEST(PluginEntry, NullHostGivesNoInstance)
{
    g_nFactoryCalls = 0;
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
    EXPECT_EQ(MAIN(nullptr), nullptr);
    // Without a callback there is nobody to ask for a version, so the factory must not run at all.
    EXPECT_EQ(g_nFactoryCalls, 0);
}
}  // namespace
