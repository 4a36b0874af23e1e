/*
 * Replaces the virtual hooks of effect and editor with ones that write a line to one shared log,
 * so a test can send a request into the VST layer and compare what came out as text. The effect's
 * hooks pass through hit(), which throws on demand before anything is logged or written; the
 * editor's hooks just log. Log, instance counts and current host are static and are not reset
 * here, so tests must clear the log and balance creation with deletion themselves.
 */
#pragma once
// Test doubles for the VST layer: an effect and an editor that log what reaches them, answer with
// configurable values, can throw from every hook and count their live instances; and a host
// callback that records what the effect tells the host.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/AudioEffectX.h"

// The calls that reached the doubles, in order; outlives the objects (effClose deletes them).
inline std::vector<std::string>& probeLog()
{
    // A static inside an inline function is one object for the whole program and is built on first
    // use, so test files that include this header share the same log.
    static std::vector<std::string> log;
    return log;
}

// Raised by the constructor and lowered by the destructor of CProbeEffect. Nothing resets it, so a
// leaked instance also upsets the counts of later tests in the same process.
inline int& liveProbeEffects()
{
    static int count = 0;
    return count;
}

inline int& liveProbeEditors()
{
    static int count = 0;
    return count;
}

using Log = std::vector<std::string>;

// One row of a request table: a dispatcher request, the answer it gives and the calls it logs.
struct Routing
{
    const char* name;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    // What the dispatcher must return, whether or not a hook was reached.
    VstIntPtr answer;
    // Empty when no logging hook may be reached. A hook that merely calls hit() leaves no line
    // either, so for those the answer has to tell.
    Log log;
};

struct HostMessage
{
    // Null while the plugin entry asks for the host's version, because no effect exists at that
    // point.
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

// One host per test: the static callback writes into the current instance.
class CRecordingHost
{
public:
    // The destructor sets null rather than bringing back an earlier host, so the lifetimes of two
    // hosts must not overlap.
    CRecordingHost() { current() = this; }
    ~CRecordingHost() { current() = nullptr; }

    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                          void* /*ptr*/, float opt)
    {
        CRecordingHost* pHost = current();
        // With no host alive the answer is 0, which the plugin entries take as a refusal when they
        // ask for the version.
        if (pHost == nullptr)
            return 0;
        pHost->messages.push_back({effect, opcode, index, value, opt});
        // The version has its own field, so a test can change the handshake without touching the
        // answer to other requests.
        return opcode == audioMasterVersion ? pHost->version : pHost->answer;
    }

    std::vector<HostMessage> messages;
    VstIntPtr version = kVstVersion;
    VstIntPtr answer = 0;

private:
    // Returns a reference to the pointer, so the constructor and destructor can assign through it.
    static CRecordingHost*& current()
    {
        static CRecordingHost* pHost = nullptr;
        return pHost;
    }
};

// Logs the editor requests that reach it and counts its instances. The effect it is given to
// deletes it on close, so a test that keeps one on the stack must detach it first.
class CProbeEditor : public AEffEditor
{
public:
    explicit CProbeEditor(AudioEffect* pEffect) : AEffEditor(pEffect) { ++liveProbeEditors(); }
    ~CProbeEditor() override { --liveProbeEditors(); }

    // Hands out the address of a member, so the caller must not free it and may use it only while
    // the editor lives.
    bool getRect(ERect** ppRect) override
    {
        probeLog().push_back("getRect");
        *ppRect = &m_rect;
        return true;
    }
    bool open(void* pParent) override
    {
        probeLog().push_back("open");
        AEffEditor::open(pParent);
        return true;
    }
    // Writes the same word as CProbeEffect::close. Closing the effect is expected to log it once,
    // so a second "close" would mean that this one ran too.
    void close() override { probeLog().push_back("close"); }
    void idle() override { probeLog().push_back("idle"); }
    bool onKeyDown(VstKeyCode& key) override { return logKey("keyDown", key); }
    bool onKeyUp(VstKeyCode& key) override { return logKey("keyUp", key); }
    bool setKnobMode(VstInt32 mode) override
    {
        probeLog().push_back("knobMode " + std::to_string(mode));
        return true;
    }

    // Top, left, bottom, right: the editor is 400 wide and 300 high.
    ERect m_rect{1, 2, 301, 402};

private:
    // Prints the fields as numbers in the order character, virtual key, modifier, so 'a' appears
    // as 97.
    static bool logKey(const char* name, const VstKeyCode& key)
    {
        probeLog().push_back(std::string(name) + " " + std::to_string(key.character) + " " + std::to_string(key.virt) +
                             " " + std::to_string(key.modifier));
        return true;
    }
};

class CProbeEffect : public AudioEffectX
{
public:
    // Valid programs are 0 to 2 and valid parameters 0 to 3; kPrograms and kParams themselves are
    // the first values to be refused.
    static constexpr VstInt32 kPrograms = 3;
    static constexpr VstInt32 kParams = 4;

    explicit CProbeEffect(audioMasterCallback host = nullptr) : AudioEffectX(host, kPrograms, kParams)
    {
        ++liveProbeEffects();
    }
    ~CProbeEffect() override { --liveProbeEffects(); }

    // Every hook throws while set.
    bool m_bThrow = false;
    // What every text hook writes (longer than any host limit).
    std::string m_sText = std::string(200, 'x');
    // getChunk gives out this address and setChunk compares against it; the bytes themselves are
    // not read here.
    unsigned char m_chunk[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

    void open() override { log("open"); }
    void close() override { log("close"); }
    void suspend() override { log("suspend"); }
    void resume() override { log("resume"); }
    void setSampleRate(float rate) override
    {
        // Logged as an integer, so 48000.0f reads "48000". A throw from log() leaves the base
        // class's rate as it was.
        log("setSampleRate " + std::to_string(static_cast<int>(rate)));
        AudioEffectX::setSampleRate(rate);
    }
    void setBlockSize(VstInt32 size) override
    {
        log("setBlockSize " + std::to_string(size));
        AudioEffectX::setBlockSize(size);
    }
    void processReplacing(float** /*inputs*/, float** outputs, VstInt32 frames) override
    {
        // Throws before the output is touched. Only the first channel is written, so the caller
        // must supply at least one with room for the given frames.
        hit();
        for (VstInt32 i = 0; i < frames; ++i)
            outputs[0][i] = 1.0f;
    }
    void process(float** /*inputs*/, float** /*outputs*/, VstInt32 /*frames*/) override { hit(); }
    void setParameter(VstInt32 index, float value) override
    {
        // The value is logged and not stored; getParameter works from the index alone.
        log("setParameter " + std::to_string(index) + " " + std::to_string(value));
    }
    float getParameter(VstInt32 index) override
    {
        hit();
        // Nonzero for every index but 0, which lets a test tell this answer from the 0.0 given for
        // refused or failed requests.
        return 0.25f * static_cast<float>(index);
    }
    void setProgram(VstInt32 program) override
    {
        log("setProgram " + std::to_string(program));
        // The base class keeps the current program, which effGetProgram then reports.
        AudioEffectX::setProgram(program);
    }
    // Relies on a name that isn't null; the dispatcher has to drop such requests first.
    void setProgramName(char* name) override { log(std::string("setProgramName ") + name); }
    void getProgramName(char* name) override { fill(name); }
    void getParameterLabel(VstInt32 /*index*/, char* text) override { fill(text); }
    void getParameterDisplay(VstInt32 /*index*/, char* text) override { fill(text); }
    void getParameterName(VstInt32 /*index*/, char* text) override { fill(text); }
    bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* text) override
    {
        fill(text);
        return true;
    }
    bool getEffectName(char* text) override { return fill(text); }
    bool getVendorString(char* text) override { return fill(text); }
    bool getProductString(char* text) override { return fill(text); }

    VstInt32 getChunk(void** data, bool isPreset) override
    {
        log(std::string("getChunk ") + (isPreset ? "preset" : "bank"));
        *data = m_chunk;
        return isPreset ? 8 : 16;
    }
    VstInt32 setChunk(void* data, VstInt32 size, bool isPreset) override
    {
        // "same" means that the pointer itself came through, so a copy made on the way would be
        // logged as "other".
        log("setChunk " + std::to_string(size) + (isPreset ? " preset" : " bank") +
            (data == m_chunk ? " same" : " other"));
        return 7;
    }

    // The comma runs hit() first, and the 1 is returned only if that didn't throw.
    VstInt32 processEvents(VstEvents* /*events*/) override { return hit(), 1; }
    // Index 2 is the one parameter reported as not automatable.
    bool canParameterBeAutomated(VstInt32 index) override { return hit(), index != 2; }
    bool string2parameter(VstInt32 index, char* text) override
    {
        log("string2parameter " + std::to_string(index) + " " + (text ? text : "null"));
        return true;
    }
    VstPlugCategory getPlugCategory() override { return hit(), kPlugCategEffect; }
    bool setSpeakerArrangement(VstSpeakerArrangement* in, VstSpeakerArrangement* out) override
    {
        // Reads both arrangements, so neither pointer may be null.
        log("setSpeakerArrangement " + std::to_string(in->numChannels) + " " + std::to_string(out->numChannels));
        return true;
    }
    bool setBypass(bool onOff) override
    {
        log(std::string("setBypass ") + (onOff ? "on" : "off"));
        return true;
    }
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* /*ptr*/, float opt) override
    {
        log("vendorSpecific " + std::to_string(index) + " " + std::to_string(value) + " " +
            std::to_string(static_cast<int>(opt)));
        return 5;
    }
    VstInt32 canDo(char* text) override
    {
        log(std::string("canDo ") + text);
        return 1;
    }

    // Exposes the protected state the tests check.
    float sampleRateValue() const { return sampleRate; }
    VstInt32 blockSizeValue() const { return blockSize; }

private:
    void hit() const
    {
        if (m_bThrow)
            throw std::runtime_error("probe");
    }
    void log(const std::string& line) const
    {
        // Comes before the push, so a call that throws leaves no trace in the log.
        hit();
        probeLog().push_back(line);
    }
    bool fill(char* text) const
    {
        hit();
        // Copies the terminator too and knows no limit: with the default text it writes 201 bytes.
        // The caller's buffer must hold that, which forces the layer above to cut the text for the
        // host.
        std::memcpy(text, m_sText.c_str(), m_sText.size() + 1);
        return true;
    }
};
