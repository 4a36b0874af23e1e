/*
 * Keeps a list of host calls for tests to examine: the constructor publishes the instance through
 * a file-level pointer, the static callback appends to that instance, and automation() filters the
 * list.
 */
#include "tests/plugin_core/test_effect/CHostRecorder.h"

namespace test_effect
{
namespace
{
CHostRecorder* s_pRecorder = nullptr;
}  // namespace

CHostRecorder::CHostRecorder() noexcept
{
    s_pRecorder = this;
}

CHostRecorder::~CHostRecorder()
{
    s_pRecorder = nullptr;
}

VstIntPtr VSTCALLBACK CHostRecorder::callback(AEffect* /*effect*/, VstInt32 opcode, VstInt32 index, VstIntPtr /*value*/,
                                              void* /*ptr*/, float opt)
{
    // With no instance alive the call is still answered, just not recorded.
    if (s_pRecorder)
        s_pRecorder->m_calls.push_back({opcode, index, opt});
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

std::vector<HostCall> CHostRecorder::automation() const
{
    std::vector<HostCall> calls;
    for (const HostCall& call : m_calls)
        if (call.opcode == audioMasterAutomate)
            calls.push_back(call);
    return calls;
}
}  // namespace test_effect
