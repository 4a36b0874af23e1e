#pragma once
// The host side of one effect instance: what the host callback answers and records.

#include "platform/vst/VstAbi.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

struct AutomationRecord
{
    VstInt32 nIndex;
    float fValue;
};

// Answers the effect's requests to the host and records automation and edit gestures. The
// callback may be called on any thread (during creation, from the dispatcher, from the audio
// thread); the settings are atomics and the records sit behind a mutex, so every member may be
// used from any thread. The context must outlive its effect.
class CHostContext
{
public:
    CHostContext() noexcept;
    ~CHostContext();
    CHostContext(const CHostContext&) = delete;
    CHostContext& operator=(const CHostContext&) = delete;

    // The callback handed to the module's entry point.
    static VstIntPtr VSTCALLBACK callback(AEffect* pEffect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                          void* pPointer, float option);

    // Routes the callback's requests from this effect to this context. Requests made while
    // the effect is being created (before the host knows its record) go to the context that
    // is constructing on the calling thread.
    void attach(AEffect* pEffect) noexcept;
    void detach() noexcept;

    class ScopedConstruction
    {
    public:
        explicit ScopedConstruction(CHostContext& context) noexcept;
        ~ScopedConstruction();
        ScopedConstruction(const ScopedConstruction&) = delete;
        ScopedConstruction& operator=(const ScopedConstruction&) = delete;

    private:
        CHostContext* m_pPrevious;
    };

    // Marks the calling thread as the audio thread while it processes, for
    // audioMasterGetCurrentProcessLevel.
    class ScopedAudioThread
    {
    public:
        ScopedAudioThread() noexcept;
        ~ScopedAudioThread();
        ScopedAudioThread(const ScopedAudioThread&) = delete;
        ScopedAudioThread& operator=(const ScopedAudioThread&) = delete;

    private:
        bool m_bPrevious;
    };

    void setSampleRate(float rate) noexcept { m_fSampleRate.store(rate, std::memory_order_relaxed); }
    void setBlockSize(int size) noexcept { m_nBlockSize.store(size, std::memory_order_relaxed); }

    std::vector<AutomationRecord> automation() const;
    void clearRecords();
    int numCalls(VstInt32 opcode) const noexcept;
    int numBeginEdits() const noexcept { return numCalls(audioMasterBeginEdit); }
    int numEndEdits() const noexcept { return numCalls(audioMasterEndEdit); }

    static constexpr VstIntPtr kHostVersion = 2400;
    static constexpr VstIntPtr kHostVendorVersion = 1;
    static constexpr const char* kHostVendor = "Sorvane developers";
    static constexpr const char* kHostProduct = "vsthost";

private:
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* pPointer, float option);
    static CHostContext* find(AEffect* pEffect) noexcept;

    static constexpr int kNumCountedOpcodes = 64;

    std::atomic<float> m_fSampleRate;
    std::atomic<int> m_nBlockSize;
    std::array<std::atomic<int>, kNumCountedOpcodes> m_calls;
    mutable std::mutex m_mutex;
    std::vector<AutomationRecord> m_automation;
    AEffect* m_pEffect = nullptr;
};
