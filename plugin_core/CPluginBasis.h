#pragma once

#include "platform/vst/AudioEffectX.h"
#include "plugin_core/AssertBox.h"
#include "plugin_core/COpcodesBasis.h"
#include "plugin_core/HalvexVersion.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CEditorLink;

// Base of the framework's effects: host parameters mapped onto the shared table, a bank of
// programs exchanged as big-endian chunks, the processing frame (rebuild decisions, speaker
// arrangements) and the editor hooks. A derived effect creates the table and the editor
// (createEditor, which ends with buildPrograms), its algorithm (recreateAlgo) and processes a
// block (processAlgo).
// Threads: processReplacing on the host's audio thread, setParameter on any thread, the rest on
// the dispatcher's thread. m_bProcessing and m_bInProcess order the audio side against rebuilds.
// Owns the table (deleted here after the editor), the bank and the arrangements. Host values
// that cannot be used (rates below 1, block sizes below 1, empty arrangements, bad indexes, null
// pointers, non-finite parameter values) are ignored; host parameters are held in 0..1 and
// loaded program values in their entry's range.
class CPluginBasis : public AudioEffectX
{
public:
    static constexpr int kProgramNameSize = 64;

    CPluginBasis(audioMasterCallback audioMaster, int numInputs, int numOutputs, int uniqueID, int numVstParameters,
                 int numStoredOpcodes, int numPrograms);
    ~CPluginBasis() override;

    // Parameters (host parameters normalised, further table entries in natural units).
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void setParameterAutomated(VstInt32 index, float value) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool getVendorString(char* text) override;
    VstPlugCategory getPlugCategory() override;
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float distance) override;
    void setEditor(AEffEditor* newEditor) override;

    // Programs and chunks.
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    // Processing frame.
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 size) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;

    virtual void processAccumulating(float** inputs, float** outputs, int frames);
    virtual void processAlgo(float** inputs, float** outputs, int frames, bool accumulate);
    // Copies at most kVstMaxProgNameLen bytes, the zero included.
    virtual void getProgramNameAt(char* name, int program);
    virtual bool onKeyDown(VstKeyCode& key);
    virtual int initialize();
    virtual void buildPrograms();
    virtual void recreateAlgo() = 0;
    virtual void createEditor() = 0;
    virtual void saveProgram(int program);
    virtual void loadProgram(int program);
    virtual void loadFactoryBank();
    virtual int getNumInputChannels();
    virtual int getNumOutputChannels();
    virtual bool configurationChanged();

    static void swapBytes32(std::uint32_t* word) noexcept;
    static void swapBytes32Array(void* data, int byteSize) noexcept;

    COpcodesBasis* getOpcodes() const noexcept { return m_pOpcodes; }
    int getProgramSize() const noexcept { return m_nProgramSize; }

protected:
    // Applies a bank given as hexadecimal text of exactly two digits per bank byte; any other
    // text changes nothing.
    void applyFactoryText(const char* text);
    // Output channel k receives input channel k where they are separate buffers; outputs
    // without an input are silenced.
    void copyInputToOutput(float** inputs, float** outputs, int frames) noexcept;
    CEditorLink* editorLink() const noexcept { return m_pEditorLink; }

    int m_nVstParameters;
    int m_nStoredOpcodes;
    int m_nPrograms;
    int m_nProgramNameSize = kProgramNameSize;
    int m_nProgramSize = 0;  // bytes of one program record, name included
    std::vector<std::uint8_t> m_pBank;       // the records of all programs, a bank chunk
    std::vector<int> m_pnEntryOffsets;       // byte offset of each stored entry in a record
    std::vector<int> m_pnEntrySizes;         // its bytes, as the table declared it for the bank
    COpcodesBasis* m_pOpcodes = nullptr;     // set by the derived effect; owned from then on
    // The configuration: set by the dispatcher, read by a rebuild that an over-long block starts
    // on the audio thread.
    std::atomic<int> m_nLastBlockSize{0};
    std::atomic<int> m_nInputChannels;
    std::atomic<int> m_nOutputChannels;
    std::atomic<float> m_fLastSampleRate{0.0f};
    std::atomic<bool> m_bArrangementChanged{false};
    std::atomic<bool> m_bProcessing{false};  // an algorithm exists and may run
    std::atomic<bool> m_bInProcess{false};   // the algorithm is running a block
    bool m_bForwardWheel = true;
    VstSpeakerArrangement* m_pInputArrangement = nullptr;
    VstSpeakerArrangement* m_pOutputArrangement = nullptr;

private:
    // Raises the block size to a longer host block and rebuilds the algorithm for it.
    void fitBlockSize(int frames) noexcept;
    bool hasEntry(VstInt32 index) const noexcept;
    std::uint8_t* programRecord(int program) noexcept;
    char* programName(int program) noexcept;

    CEditorLink* m_pEditorLink = nullptr;
};
