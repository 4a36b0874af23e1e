/*
 * Answers the requests a plug-in makes through the host callback. The callback is a static
 * function, so a global table of atomic slots maps an effect to its context, and a thread-local
 * pointer stands in while the effect is still being created. Once the context is found, answer
 * counts the opcode, records automation under the mutex and replies from atomics or constants. The
 * scoped helpers set the thread-local state for the duration of a call and restore it afterwards.
 */
#include "tools/vsthost/CHostContext.h"

#include <cstring>

namespace
{
// Effects the host knows, each with its context; lookups from the callback take no lock.
constexpr int kMaxEffects = 64;

// A slot is claimed through pEffect and usable once pContext is set as well; find skips one whose
// context is still null.
struct EffectSlot
{
    std::atomic<AEffect*> pEffect{nullptr};
    std::atomic<CHostContext*> pContext{nullptr};
};

EffectSlot g_effects[kMaxEffects];
// Thread-local, so that effects created on different threads at once do not receive each other's
// requests.
thread_local CHostContext* t_pConstructing = nullptr;
thread_local bool t_bAudioThread = false;

constexpr VstIntPtr kProcessLevelUser = 1;
constexpr VstIntPtr kProcessLevelRealtime = 2;
constexpr VstIntPtr kAutomationOff = 1;
constexpr VstIntPtr kLanguageEnglish = 1;
constexpr VstIntPtr kCanDoNo = -1;

// Capabilities this host declines outright; every other question answers "don't know" (0).
constexpr const char* kDeclinedCapabilities[] = {
    "sendVstEvents",       "sendVstMidiEvent",   "sendVstTimeInfo", "receiveVstEvents",
    "receiveVstMidiEvent", "receiveVstTimeInfo", "sizeWindow",      "offline",
    "openFileSelector",    "closeFileSelector",  "editFile",        "shellCategory",
    "supportShell",        "startStopProcess",   "acceptIOChanges", "reportConnectionChanges",
    "asyncProcessing",
};

// The limit includes the terminator. It is written explicitly because strncpy adds none when the
// text fills the space. Returns 1 when text was copied, 0 for a null buffer.
VstIntPtr copyText(void* pPointer, const char* pText, size_t limit)
{
    if (!pPointer)
        return 0;
    char* pOut = static_cast<char*>(pPointer);
    std::strncpy(pOut, pText, limit - 1);
    pOut[limit - 1] = '\0';
    return 1;
}
}  // namespace

CHostContext::CHostContext() noexcept : m_fSampleRate(44100.0f), m_nBlockSize(512)
{
    for (std::atomic<int>& count : m_calls)
        count.store(0, std::memory_order_relaxed);
}

CHostContext::~CHostContext()
{
    detach();
}

// Detaching first keeps a context to one slot at most. If no slot is free, m_pEffect stays null
// and the effect is not routed to this context.
void CHostContext::attach(AEffect* pEffect) noexcept
{
    detach();
    for (EffectSlot& slot : g_effects)
    {
        // Reset on each turn, because a failed exchange overwrites pFree with the effect found in
        // the slot.
        AEffect* pFree = nullptr;
        if (slot.pEffect.compare_exchange_strong(pFree, pEffect))
        {
            slot.pContext.store(this);
            m_pEffect = pEffect;
            return;
        }
    }
}

void CHostContext::detach() noexcept
{
    if (!m_pEffect)
        return;
    for (EffectSlot& slot : g_effects)
    {
        if (slot.pEffect.load() == m_pEffect && slot.pContext.load() == this)
        {
            // The context goes first: a null pEffect frees the slot, and clearing pContext after
            // that could wipe the entry of another attach that had just claimed it.
            slot.pContext.store(nullptr);
            slot.pEffect.store(nullptr);
        }
    }
    m_pEffect = nullptr;
}

// Falls back to the context constructing on this thread, which is null outside a
// ScopedConstruction.
CHostContext* CHostContext::find(AEffect* pEffect) noexcept
{
    if (pEffect)
        for (EffectSlot& slot : g_effects)
            if (slot.pEffect.load() == pEffect)
                if (CHostContext* pContext = slot.pContext.load())
                    return pContext;
    return t_pConstructing;
}

// Keeps the previous pointer so that nested constructions on one thread unwind correctly.
CHostContext::ScopedConstruction::ScopedConstruction(CHostContext& context) noexcept : m_pPrevious(t_pConstructing)
{
    t_pConstructing = &context;
}

CHostContext::ScopedConstruction::~ScopedConstruction()
{
    t_pConstructing = m_pPrevious;
}

CHostContext::ScopedAudioThread::ScopedAudioThread() noexcept : m_bPrevious(t_bAudioThread)
{
    t_bAudioThread = true;
}

CHostContext::ScopedAudioThread::~ScopedAudioThread()
{
    t_bAudioThread = m_bPrevious;
}

VstIntPtr VSTCALLBACK CHostContext::callback(AEffect* pEffect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                             void* pPointer, float option)
{
    // The version is the one question a module may ask before any context exists.
    if (opcode == audioMasterVersion)
    {
        // Counted only if a context is found; the version is returned either way.
        if (CHostContext* pContext = find(pEffect))
            pContext->m_calls[audioMasterVersion].fetch_add(1, std::memory_order_relaxed);
        return kHostVersion;
    }
    CHostContext* pContext = find(pEffect);
    if (!pContext)
    {
        // Shared by requests that belong to no context; they get the default settings, 44100 Hz
        // and 512 frames.
        static CHostContext s_unattached;
        pContext = &s_unattached;
    }
    // Locking or growing the record vector can throw, and an exception must not unwind into the
    // module's code.
    try
    {
        return pContext->answer(opcode, index, value, pPointer, option);
    }
    catch (...)
    {
        return 0;
    }
}

VstIntPtr CHostContext::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* pPointer, float option)
{
    (void)value;
    // The bounds test protects the counter array only; an opcode outside it still reaches the
    // switch.
    if (opcode >= 0 && opcode < kNumCountedOpcodes)
        m_calls[static_cast<size_t>(opcode)].fetch_add(1, std::memory_order_relaxed);
    switch (opcode)
    {
    case audioMasterAutomate:
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_automation.push_back({index, option});
        return 0;
    }
    case audioMasterGetSampleRate:
        // The reply is an integer, so a fractional rate is truncated.
        return static_cast<VstIntPtr>(m_fSampleRate.load(std::memory_order_relaxed));
    case audioMasterGetBlockSize:
        return m_nBlockSize.load(std::memory_order_relaxed);
    case audioMasterGetCurrentProcessLevel:
        // Depends on the calling thread: realtime only inside a ScopedAudioThread.
        return t_bAudioThread ? kProcessLevelRealtime : kProcessLevelUser;
    case audioMasterGetAutomationState:
        return kAutomationOff;
    case audioMasterGetLanguage:
        return kLanguageEnglish;
    case audioMasterGetVendorString:
        return copyText(pPointer, kHostVendor, kVstMaxVendorStrLen);
    case audioMasterGetProductString:
        return copyText(pPointer, kHostProduct, kVstMaxProductStrLen);
    case audioMasterGetVendorVersion:
        return kHostVendorVersion;
    // Gestures leave no record beyond the counters above, which numBeginEdits and numEndEdits
    // read.
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        return 1;
    case audioMasterCanDo:
        if (pPointer)
            for (const char* pName : kDeclinedCapabilities)
                if (std::strcmp(static_cast<const char*>(pPointer), pName) == 0)
                    return kCanDoNo;
        return 0;
    default:
        // Time info, events, window and file requests, I/O changes: not supported.
        return 0;
    }
}

// Returns a copy made under the lock, so the caller can walk it while the effect keeps automating.
std::vector<AutomationRecord> CHostContext::automation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_automation;
}

// The mutex guards the automation list only. A callback running meanwhile can still raise a
// counter just reset, so clear while the effect is quiet if exact counts matter.
void CHostContext::clearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_automation.clear();
    for (std::atomic<int>& count : m_calls)
        count.store(0, std::memory_order_relaxed);
}

int CHostContext::numCalls(VstInt32 opcode) const noexcept
{
    // Same range as the counting in answer; opcodes outside it are not counted and read as 0.
    if (opcode < 0 || opcode >= kNumCountedOpcodes)
        return 0;
    return m_calls[static_cast<size_t>(opcode)].load(std::memory_order_relaxed);
}
