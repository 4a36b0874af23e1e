#pragma once

#include "platform/vst/AudioEffectX.h"
#include "plugin_core/AssertBox.h"
#include "plugin_core/CAlgoBasis.h"
#include "plugin_core/COpcodesBasis.h"
#include "plugin_core/HalvexVersion.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CEditorLink;

// Base of the framework's effects: host parameters mapped onto the shared table, a bank of
// programs exchanged as big-endian chunks, the processing frame (rebuild decisions, speaker
// arrangements, the hand-shake that fences a rebuild off from the audio thread) and the editor
// hooks. A derived effect creates the table and the editor (createEditor, which ends with
// buildPrograms), builds its algorithm (createAlgo) and applies its parameters to it.
// Threads: processReplacing on the host's audio thread, setParameter on any thread, the rest on
// the dispatcher's thread; the audio thread never waits for another one. Owns the table (deleted
// here after the editor), the algorithm, the bank and the arrangements. Host values that cannot
// be used (rates outside 8 kHz..384 kHz, block sizes outside 1..kMaxBlockSize, empty
// arrangements, bad indexes, null pointers, non-finite parameter values) are ignored; host
// parameters are held in 0..1 and loaded program values in their entry's range.
class CPluginBasis : public AudioEffectX
{
public:
    static constexpr int kProgramNameSize = 64;
    // Larger block sizes are ignored.
    static constexpr int kMaxBlockSize = 65536;

    CPluginBasis(audioMasterCallback audioMaster, int numInputs, int numOutputs, int uniqueID, int numVstParameters,
                 int numStoredOpcodes, int numPrograms);
    ~CPluginBasis() override;

    // Parameters: host parameters normalised (0..1), further table entries in natural units.
    // setParameter: any thread, the audio thread included (automation); never allocates, only
    // stores into the table and hands the value to the editor. The others: dispatcher's thread.
    void setParameter(VstInt32 index, float value) override;
    void setParameterAutomated(VstInt32 index, float value) override;  // GUI thread (the editor)
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;
    // Dispatcher's thread: a host parameter as a host's generic view shows it, from its entry.
    // A two-value entry is a switch; a stepped one has its entry's step as its small step and
    // getParameterLargeStep as its large step; a continuous one gives no steps. The label is the
    // parameter's name, the short label as much of it as fits.
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
    bool getVendorString(char* text) override;
    VstPlugCategory getPlugCategory() override;
    // Dispatcher's thread, at any time; the mouse-wheel request goes to the editor.
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float distance) override;
    // Dispatcher's thread: once by createEditor, and with null when the editor goes.
    void setEditor(AEffEditor* newEditor) override;

    // Programs and chunks: dispatcher's thread, at any time, blocks running meanwhile; they may
    // allocate (getChunk), and raise the table's program-busy count while they write it.
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    // Any category: the name of program index as edited; false outside the bank.
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    // Processing frame.
    // Dispatcher's thread, at any time; a new rate rebuilds the algorithm at once (allocates).
    // Rates outside 8 kHz..384 kHz are ignored: the last usable rate's set-up stays.
    void setSampleRate(float rate) override;
    // Dispatcher's thread, at any time; only recorded, the next resume rebuilds.
    void setBlockSize(VstInt32 size) override;
    // Audio thread; never allocates, locks or waits. Blocks longer than the algorithm was built
    // for run in pieces of its block size, as if the host had sent those; while no algorithm
    // runs, the input passes through. Every output is written: those the algorithm was not built
    // for carry their input, those beyond the arrangement's channels silence.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
    // Dispatcher's thread, usually while suspended; takes effect at the next resume.
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
    // Dispatcher's thread, blocks may be running: rebuilds when the configuration changed, then
    // resumes the algorithm with processing held (allocates when it rebuilds).
    void resume() override;
    // Dispatcher's thread, blocks may be running: the algorithm's suspend.
    void suspend() override;

    // Like processReplacing, adding to the outputs; nothing in the host interface reaches it.
    virtual void processAccumulating(float** inputs, float** outputs, int frames);
    // Audio thread, inside the hand-shake, only while an algorithm exists and processing is on;
    // must not allocate, lock or wait. The base applies the parameters and runs the algorithm;
    // a derived effect may wrap that (with work before or after the block).
    virtual void processAlgo(float** inputs, float** outputs, int frames, bool accumulate);
    // Dispatcher's thread. Copies at most kVstMaxProgNameLen bytes, the zero included.
    virtual void getProgramNameAt(char* name, int program);
    // GUI thread: the editor hands key presses here; answers whether the effect took it.
    virtual bool onKeyDown(VstKeyCode& key);
    // Once, right after construction (the factory): createEditor, answers 1.
    virtual int initialize();
    // Once, from createEditor after the table is filled: builds the bank (allocates).
    virtual void buildPrograms();
    // Dispatcher's thread, one at a time: stops processing, waits for a running block, replaces
    // the algorithm through createAlgo and enables processing when one was built. Allocates.
    void recreateAlgo();
    // Once, from initialize: the derived effect creates the table and the editor, then calls
    // buildPrograms. Allocates.
    virtual void createEditor() = 0;
    // Dispatcher's thread, inside setProgram and setChunk; they write the table (no allocation).
    virtual void saveProgram(int program);
    virtual void loadProgram(int program);
    // Once, from buildPrograms: loads the factory programs into the bank.
    virtual void loadFactoryBank();
    // Dispatcher's thread: the current arrangements' channel counts.
    virtual int getNumInputChannels();
    virtual int getNumOutputChannels();
    // Dispatcher's thread, from resume: whether anything the algorithm was built for changed
    // since the last check; records the current configuration when it answers true.
    virtual bool configurationChanged();

    static void swapBytes32(std::uint32_t* word) noexcept;
    static void swapBytes32Array(void* data, int byteSize) noexcept;

    COpcodesBasis* getOpcodes() const noexcept { return m_pOpcodes; }
    // Whether an algorithm exists and blocks run through it.
    bool isProcessing() const noexcept { return m_bProcessing.load(); }
    int getProgramSize() const noexcept { return m_nProgramSize; }

protected:
    // Builds the derived effect's algorithm for the current block size; called by recreateAlgo
    // with processing held, on the dispatcher's thread. Allocates; may throw (blocks then pass
    // through until the next rebuild).
    virtual std::unique_ptr<CAlgoBasis> createAlgo(int numInputs, int sampleRate, int numOutputs) = 0;
    // Brings changed table entries to the algorithm: after each rebuild, and on the audio thread
    // before each block (inside the hand-shake, an algorithm exists). Must not allocate; the base
    // does nothing.
    virtual void applyParameters() {}
    // Dispatcher's thread: the large step of a stepped host parameter in natural units; ten of
    // its steps in the base.
    virtual float getParameterLargeStep(int index);
    // The current algorithm; null until the first rebuild that builds one. For the audio thread
    // inside processAlgo and applyParameters, and for the dispatcher's thread while no block runs.
    CAlgoBasis* algorithm() const noexcept { return m_pAlgo.get(); }

    // Applies a bank given as hexadecimal text of exactly two digits per bank byte; any other
    // text changes nothing.
    void applyFactoryText(const char* text);
    // Output channels firstOutput to endOutput - 1 (of the declared ones) receive their input
    // channel where they are separate buffers; outputs without an input are silenced.
    void copyInputToOutput(float** inputs, float** outputs, int frames, int firstOutput, int endOutput) noexcept;
    CEditorLink* editorLink() const noexcept { return m_pEditorLink; }

    int m_nVstParameters;
    int m_nStoredOpcodes;
    int m_nPrograms;
    int m_nProgramNameSize = kProgramNameSize;
    int m_nProgramSize = 0;               // bytes of one program record, name included
    std::vector<std::uint8_t> m_pBank;    // the records of all programs, a bank chunk
    std::vector<int> m_vEntryOffsets;     // byte offset of each stored entry in a record
    std::vector<int> m_vEntrySizes;       // its bytes, as the table declared it for the bank
    COpcodesBasis* m_pOpcodes = nullptr;  // set by the derived effect; owned from then on
    // The configuration: set by the dispatcher; the audio thread reads the output count.
    std::atomic<int> m_nLastBlockSize{0};
    std::atomic<int> m_nInputChannels;
    std::atomic<int> m_nOutputChannels;
    std::atomic<float> m_fLastSampleRate{0.0f};
    std::atomic<bool> m_bArrangementChanged{false};
    bool m_bForwardWheel = true;
    VstSpeakerArrangement* m_pInputArrangement = nullptr;
    VstSpeakerArrangement* m_pOutputArrangement = nullptr;

private:
    class CRebuildGuard;

    // Splits a host block into pieces of at most the algorithm's block size.
    void processInPieces(float** inputs, float** outputs, int frames, bool accumulate) noexcept;
    // One piece: the algorithm inside the hand-shake, then the input to every output it left.
    void processPiece(float** inputs, float** outputs, int frames, bool accumulate) noexcept;
    // Clears m_bProcessing and waits for a running block; answers whether processing was on.
    bool holdProcessing();
    void silenceUnusedOutputs(float** outputs, int frames) noexcept;
    bool hasEntry(VstInt32 index) const noexcept;
    std::uint8_t* programRecord(int program) noexcept;
    char* programName(int program) noexcept;

    CEditorLink* m_pEditorLink = nullptr;
    std::unique_ptr<CAlgoBasis> m_pAlgo;
    std::atomic<bool> m_bProcessing{false};  // an algorithm exists and may run
    std::atomic<bool> m_bInProcess{false};   // the audio thread is inside the hand-shake
    std::atomic<bool> m_bRebuilding{false};  // a rebuild, resume or suspend works on the algorithm
    std::atomic<int> m_nPieceFrames{0};      // the algorithm's block size; 0 without one
    int m_nAlgoOutputs = 0;                  // outputs it writes; set while processing is held
    std::vector<float*> m_pieceInputs;       // channel pointers into a longer block
    std::vector<float*> m_pieceOutputs;
};
