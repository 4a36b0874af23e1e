#pragma once

#include "platform/vst/VstAbi.h"

#include <vector>

namespace test_effect
{
struct HostCall
{
    VstInt32 opcode;
    VstInt32 index;
    float opt;
};

// A host callback that answers audioMasterVersion with 2400 and records every call while an
// instance exists (one at a time, on the test's thread).
class CHostRecorder
{
public:
    CHostRecorder() noexcept;
    ~CHostRecorder();
    CHostRecorder(const CHostRecorder&) = delete;
    CHostRecorder& operator=(const CHostRecorder&) = delete;

    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                          float opt);
    // The recorded audioMasterAutomate calls.
    std::vector<HostCall> automation() const;

    std::vector<HostCall> m_calls;
};
}  // namespace test_effect
