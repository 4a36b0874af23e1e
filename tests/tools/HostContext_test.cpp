/*
 * Checks how the host answers requests that an effect sends through the static callback. The tests
 * call it directly with bare AEffect records, so no module is loaded. A request reaches its
 * context by the record's address once attach has been called, and before that through the
 * ScopedConstruction in force. Edits and automation are then read back from the context that
 * received them.
 */
#include "tools/vsthost/CHostContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
VstIntPtr call(AEffect* pEffect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* pPointer = nullptr,
               float option = 0.0f)
{
    return CHostContext::callback(pEffect, opcode, index, value, pPointer, option);
}

TEST(HostContext, AnswersTheVersionWithoutAnyContext)
{
    EXPECT_EQ(call(nullptr, audioMasterVersion), 2400);
}

TEST(HostContext, RoutesRequestsByEffectAndDuringConstruction)
{
    AEffect first{};
    AEffect second{};
    CHostContext a;
    CHostContext b;
    a.setSampleRate(48000.0f);
    b.setSampleRate(96000.0f);
    b.setBlockSize(64);
    {
        // Before the host knows the record, requests go to the context being constructed.
        CHostContext::ScopedConstruction construction(a);
        EXPECT_EQ(call(&first, audioMasterGetSampleRate), 48000);
        // An effect may call the host before its record exists, so a null record must reach the
        // context under construction too.
        EXPECT_EQ(call(nullptr, audioMasterGetSampleRate), 48000);
    }
    a.attach(&first);
    b.attach(&second);
    EXPECT_EQ(call(&first, audioMasterGetSampleRate), 48000);
    EXPECT_EQ(call(&second, audioMasterGetSampleRate), 96000);
    EXPECT_EQ(call(&second, audioMasterGetBlockSize), 64);

    call(&first, audioMasterAutomate, 3, 0, nullptr, 0.25f);
    call(&second, audioMasterAutomate, 1, 0, nullptr, 0.75f);
    call(&first, audioMasterBeginEdit, 3);
    ASSERT_EQ(a.automation().size(), 1u);
    EXPECT_EQ(a.automation()[0].nIndex, 3);
    EXPECT_EQ(a.automation()[0].fValue, 0.25f);
    EXPECT_EQ(a.numBeginEdits(), 1);
    EXPECT_EQ(b.numBeginEdits(), 0);
    ASSERT_EQ(b.automation().size(), 1u);

    // Detaching stops new events but keeps the old ones: the size stays at 1 until clearRecords
    // empties the list.
    a.detach();
    call(&first, audioMasterAutomate, 5, 0, nullptr, 1.0f);
    EXPECT_EQ(a.automation().size(), 1u) << "a detached context hears nothing";
    a.clearRecords();
    EXPECT_TRUE(a.automation().empty());
    EXPECT_EQ(a.numBeginEdits(), 0);
}

TEST(HostContext, AnswersTextsCapabilitiesAndProcessLevel)
{
    AEffect effect{};
    CHostContext context;
    context.attach(&effect);
    char text[kVstMaxVendorStrLen];
    // Filled with non-zero bytes so that an answer without its terminating zero fails the
    // comparison.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(call(&effect, audioMasterGetVendorString, 0, 0, text), 1);
    EXPECT_STREQ(text, CHostContext::kHostVendor);
    EXPECT_EQ(call(&effect, audioMasterGetProductString, 0, 0, text), 1);
    EXPECT_STREQ(text, CHostContext::kHostProduct);
    EXPECT_EQ(call(&effect, audioMasterGetVendorString), 0) << "no buffer";

    char declined[] = "sendVstTimeInfo";
    char unknown[] = "somethingNew";
    // In VST, -1 is a definite no and 0 means that the host does not know the capability.
    EXPECT_EQ(call(&effect, audioMasterCanDo, 0, 0, declined), -1);
    EXPECT_EQ(call(&effect, audioMasterCanDo, 0, 0, unknown), 0);
    EXPECT_EQ(call(&effect, audioMasterCanDo), 0);
    EXPECT_EQ(call(&effect, audioMasterGetTime), 0);

    EXPECT_EQ(call(&effect, audioMasterGetCurrentProcessLevel), 1);
    {
        // Level 1 is the user interface thread and 2 the audio thread. The mark belongs to the
        // thread that sets it and ends with the scope, so the second thread still reads 1
        // meanwhile.
        CHostContext::ScopedAudioThread audio;
        EXPECT_EQ(call(&effect, audioMasterGetCurrentProcessLevel), 2);
        std::thread other([&] { EXPECT_EQ(call(&effect, audioMasterGetCurrentProcessLevel), 1); });
        other.join();
    }
    EXPECT_EQ(call(&effect, audioMasterGetCurrentProcessLevel), 1);
}
}  // namespace
