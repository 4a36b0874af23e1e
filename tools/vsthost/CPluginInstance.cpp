/*
 * Drives one effect through its AEffect record, from the module's entry call to effClose. After
 * create has checked and attached the record, requests go through dispatch, while parameter access
 * and audio call the record's own function pointers. m_pEffect is null until create succeeds, and
 * the request methods use it unchecked, so create has to come first. m_bResumed follows resume and
 * suspend so that destroy can switch a running effect off before closing it.
 */
#include "tools/vsthost/CPluginInstance.h"

#include <cstring>

namespace
{
// Names for the channels of a speaker arrangement, front pair first.
constexpr const char* kSpeakerNames[] = {"L", "R", "C", "Lfe", "Ls", "Rs", "Lc", "Rc"};
// Bounds the index into kSpeakerNames, so it must match the number of names there.
constexpr int kMaxArrangementChannels = 8;

VstInt32 arrangementType(int channels)
{
    switch (channels)
    {
    case 0:
        return kSpeakerArrEmpty;
    case 1:
        return kSpeakerArrMono;
    case 2:
        return kSpeakerArrStereo;
    case 3:
        return kSpeakerArr30Cine;
    case 4:
        return kSpeakerArr40Music;
    case 5:
        return kSpeakerArr50;
    case 6:
        return kSpeakerArr51;
    default:
        // Also reached for 7 and 8 channels, which have names above but no layout here.
        return kSpeakerArrUserDefined;
    }
}

// A speaker arrangement record with room for the given channels (the record holds 8).
std::vector<unsigned char> makeArrangement(int channels)
{
    // Never below 8, so the subtraction that sizes the block cannot go negative: 2 channels add no
    // extra speakers, 10 channels add two.
    const int nSpeakers = channels > kMaxArrangementChannels ? channels : kMaxArrangementChannels;
    std::vector<unsigned char> block(sizeof(VstSpeakerArrangement) +
                                     static_cast<size_t>(nSpeakers - kMaxArrangementChannels) *
                                         sizeof(VstSpeakerProperties));
    auto* pArrangement = reinterpret_cast<VstSpeakerArrangement*>(block.data());
    pArrangement->type = arrangementType(channels);
    pArrangement->numChannels = channels;
    for (int c = 0; c < channels; ++c)
    {
        VstSpeakerProperties& speaker = pArrangement->speakers[c];
        // Channels past the name table are called by their one-based number, so index 8 becomes
        // "9".
        const std::string name = c < kMaxArrangementChannels ? kSpeakerNames[c] : std::to_string(c + 1);
        // strncpy adds no NUL when it cuts a name; the vector starts zeroed and the last byte is
        // left alone, which ends the text.
        std::strncpy(speaker.name, name.c_str(), kVstMaxNameLen - 1);
    }
    return block;
}
}  // namespace

CPluginInstance::CPluginInstance() : m_pHost(std::make_unique<CHostContext>()) {}

CPluginInstance::~CPluginInstance()
{
    destroy();
}

bool CPluginInstance::create(const CPluginLoader& loader, std::string& error)
{
    // An earlier effect is closed first, so a failed create leaves the instance without any
    // effect.
    destroy();
    if (!loader.loaded())
    {
        error = "no module loaded";
        return false;
    }
    AEffect* pEffect = nullptr;
    {
        // The scope ends right after the entry call. The effect may call the host back during that
        // call, before there is a record to attach.
        CHostContext::ScopedConstruction construction(*m_pHost);
        pEffect = loader.entry()(&CHostContext::callback);
    }
    if (!pEffect)
    {
        error = loader.path() + ": the entry point made no effect";
        return false;
    }
    // m_pEffect is still null here, so a rejected record is never sent effClose by destroy.
    if (pEffect->magic != kEffectMagic || !pEffect->dispatcher)
    {
        error = loader.path() + ": the entry point returned no VST effect record";
        return false;
    }
    m_pEffect = pEffect;
    m_pHost->attach(pEffect);
    return true;
}

void CPluginInstance::destroy() noexcept
{
    if (!m_pEffect)
        return;
    if (m_bResumed)
        suspend();
    // The record must not be touched after this request. The host context is detached only
    // afterwards, so it is still attached if the effect calls back while closing.
    m_pEffect->dispatcher(m_pEffect, effClose, 0, 0, nullptr, 0.0f);
    m_pHost->detach();
    m_pEffect = nullptr;
}

VstIntPtr CPluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* pPointer, float option)
{
    return m_pEffect->dispatcher(m_pEffect, opcode, index, value, pPointer, option);
}

void CPluginInstance::open()
{
    dispatch(effOpen);
}

void CPluginInstance::openAndConfigure(float rate, int blockSize)
{
    open();
    setSampleRate(rate);
    setBlockSize(blockSize);
}

void CPluginInstance::setSampleRate(float rate)
{
    // The host context takes the new rate before the effect hears of it, so a callback made during
    // the request finds both in step. setBlockSize keeps the same order.
    m_pHost->setSampleRate(rate);
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void CPluginInstance::setBlockSize(int size)
{
    m_pHost->setBlockSize(size);
    dispatch(effSetBlockSize, 0, size);
}

void CPluginInstance::resume()
{
    // The value argument is the switch: 1 turns processing on, 0 in suspend turns it off.
    dispatch(effMainsChanged, 0, 1);
    m_bResumed = true;
}

void CPluginInstance::suspend()
{
    dispatch(effMainsChanged, 0, 0);
    m_bResumed = false;
}

EffectText CPluginInstance::text(VstInt32 opcode, VstInt32 index, int limit, VstIntPtr value)
{
    char buffer[kTextBufferSize];
    // The nonzero fill makes a missing terminator visible: if the effect writes "abc" without a
    // NUL, memchr finds none and the text runs to the full 512 bytes. The NUL put at the front
    // makes the text empty when the effect writes nothing.
    std::memset(buffer, 0x7F, sizeof buffer);
    buffer[0] = '\0';
    EffectText result;
    result.nAnswer = dispatch(opcode, index, value, buffer);
    const void* pEnd = std::memchr(buffer, '\0', sizeof buffer);
    result.bTerminated = pEnd != nullptr;
    const size_t length = pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - buffer) : sizeof buffer;
    // The limit counts the NUL, so with a limit of 8 a text of 7 characters fits and one of 8 does
    // not.
    result.bWithinLimit = result.bTerminated && length < static_cast<size_t>(limit);
    result.text.assign(buffer, length);
    return result;
}

float CPluginInstance::getParameter(int index)
{
    return m_pEffect->getParameter(m_pEffect, index);
}

void CPluginInstance::setParameter(int index, float value)
{
    m_pEffect->setParameter(m_pEffect, index, value);
}

bool CPluginInstance::string2parameter(int index, const std::string& text)
{
    // The request takes a writable, NUL-terminated buffer, which the const string cannot supply.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return dispatch(effString2Parameter, index, 0, buffer.data()) != 0;
}

std::vector<unsigned char> CPluginInstance::getChunk(bool preset)
{
    void* pData = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, preset ? 1 : 0, 0, &pData);
    if (size <= 0 || !pData)
        return {};
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    // The effect answers a pointer to its own memory, so the bytes are copied before a later
    // request can change or free them.
    return std::vector<unsigned char>(pBytes, pBytes + size);
}

VstIntPtr CPluginInstance::setChunk(const std::vector<unsigned char>& data, bool preset)
{
    // The request takes a writable block; the effect gets a copy of the caller's.
    std::vector<unsigned char> copy(data);
    // The copy lives only until this call returns. Empty data is sent as a null pointer with size
    // 0.
    return dispatch(effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? nullptr : copy.data());
}

bool CPluginInstance::setSpeakerArrangement(int numIn, int numOut)
{
    std::vector<unsigned char> input = makeArrangement(numIn);
    std::vector<unsigned char> output = makeArrangement(numOut);
    // The input arrangement travels as an address in the integer value and the output one in the
    // pointer argument; both blocks must outlive the request.
    return dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(input.data()), output.data()) != 0;
}

void CPluginInstance::processReplacing(float** inputs, float** outputs, int frames)
{
    CHostContext::ScopedAudioThread audioThread;
    // The arrays need one channel pointer for each of the effect's inputs and outputs, and frames
    // must not exceed the block size last set.
    m_pEffect->processReplacing(m_pEffect, inputs, outputs, frames);
}
