#pragma once
// One effect instance made from a loaded module, with typed dispatcher requests.

#include "tools/vsthost/CHostContext.h"
#include "tools/vsthost/CPluginLoader.h"

#include <memory>
#include <string>
#include <vector>

// A text the effect wrote into a host buffer, and whether it kept to the buffer size the
// interface gives for that request.
struct EffectText
{
    std::string text;
    bool bTerminated = true;   // a NUL within the host's whole buffer
    bool bWithinLimit = true;  // a NUL within the interface's limit for the request
    VstIntPtr nAnswer = 0;     // what the request answered
};

// Owns one effect from its creation to effClose; the loader must outlive it, and the accessors
// need a created effect. Dispatcher and parameter requests may come from one thread and
// processReplacing from another, as in a host. The effect's entry points are C calls; the
// wrappers allocate only for texts, chunk copies and arrangements.
class CPluginInstance
{
public:
    CPluginInstance();
    ~CPluginInstance();
    CPluginInstance(const CPluginInstance&) = delete;
    CPluginInstance& operator=(const CPluginInstance&) = delete;

    // Calls the module's entry with this instance's host callback. False with a message when
    // the entry answers null or the record is not an effect's.
    bool create(const CPluginLoader& loader, std::string& error);
    // Suspends when resumed, then effClose (the effect deletes itself); safe to call twice.
    void destroy() noexcept;

    AEffect* effect() const noexcept { return m_pEffect; }
    CHostContext& host() noexcept { return *m_pHost; }
    int numInputs() const noexcept { return m_pEffect->numInputs; }
    int numOutputs() const noexcept { return m_pEffect->numOutputs; }
    int numParams() const noexcept { return m_pEffect->numParams; }
    int numPrograms() const noexcept { return m_pEffect->numPrograms; }
    bool hasChunks() const noexcept { return (m_pEffect->flags & effFlagsProgramChunks) != 0; }
    bool canReplace() const noexcept { return (m_pEffect->flags & effFlagsCanReplacing) != 0; }
    bool resumed() const noexcept { return m_bResumed; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* pPointer = nullptr,
                       float option = 0.0f);

    void open();
    // effOpen, then the sample rate and block size, as a host starts an effect.
    void openAndConfigure(float rate, int blockSize);
    void setSampleRate(float rate);
    void setBlockSize(int size);
    void resume();
    void suspend();

    // A text request (effGetParamName, effGetEffectName, ...) with the interface's limit.
    EffectText text(VstInt32 opcode, VstInt32 index, int limit, VstIntPtr value = 0);
    EffectText parameterName(int index) { return text(effGetParamName, index, kVstMaxParamStrLen); }
    EffectText parameterLabel(int index) { return text(effGetParamLabel, index, kVstMaxParamStrLen); }
    EffectText parameterDisplay(int index) { return text(effGetParamDisplay, index, kVstMaxParamStrLen); }
    // The name of program k without selecting it; nAnswer 0 when the effect cannot.
    EffectText programNameIndexed(int program)
    {
        return text(effGetProgramNameIndexed, program, kVstMaxProgNameLen, -1);
    }

    float getParameter(int index);
    void setParameter(int index, float value);
    bool string2parameter(int index, const std::string& text);

    // A copy of the bank (false) or preset (true) chunk; empty when the effect gives none.
    std::vector<unsigned char> getChunk(bool preset);
    VstIntPtr setChunk(const std::vector<unsigned char>& data, bool preset);

    // Offers input and output arrangements of the given channel counts; the effect's answer.
    bool setSpeakerArrangement(int numIn, int numOut);

    void processReplacing(float** inputs, float** outputs, int frames);

    // Buffer given for every text request: far more than any limit, so overruns are seen.
    static constexpr int kTextBufferSize = 512;

private:
    std::unique_ptr<CHostContext> m_pHost;
    AEffect* m_pEffect = nullptr;
    bool m_bResumed = false;
};
