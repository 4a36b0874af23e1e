#pragma once

#include "plugin_core/OpcodeDesc.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// The per-instance table of entries shared by the effect and its editor: host parameters first,
// then internal values and data entries. Created by the derived effect, filled from the
// description on the GUI thread (addOpcode/loadOpcodes allocate; nothing else does).
// Values, change flags and the hand-shake members may be used from the audio and GUI threads at
// once: a writer stores the value before it sets the flag, a reader clears the flag before it
// reads the value, so no change is lost. Data entries belong to the dispatcher's thread.
// An index outside the table is ignored: setters do nothing, getters answer 0.
class COpcodesBasis
{
public:
    explicit COpcodesBasis(int count);
    virtual ~COpcodesBasis();
    COpcodesBasis(const COpcodesBasis&) = delete;
    COpcodesBasis& operator=(const COpcodesBasis&) = delete;

    virtual void setValue(int index, float natural);
    virtual float getValueAndClear(int index);
    virtual float getValue(int index) const;
    virtual void setNormalized(int index, float normalized);
    virtual float getNormalizedAndClear(int index);
    virtual float getNormalized(int index) const;
    virtual void setData(int index, const void* source, int size, int offset);
    virtual void getDataAndClear(int index, void* destination, int size, int offset);
    virtual void getData(int index, void* destination, int size, int offset) const;
    virtual void markChanged(int index);
    virtual void clearChanged(int index);
    virtual void addOpcodeFields(int index, float value, float min, float max, float step, const char* label,
                                 const char* name, const char* friendlyName, int style, int tracked, int size);
    virtual void addOpcode(const OpcodeDesc& record);

    float normalize(int index, float natural) const;
    float denormalize(int index, float normalized) const;
    float getDefaultNormalized(int index) const;

    bool isData(int index) const;
    int getDataSize(int index) const;

    bool isChanged(int index) const;
    void markAllChanged();

    void loadOpcodes(const OpcodeDesc* records, int n, bool keepValues);
    void setControlIndex(int index, int control);
    int getNumTracks(int index) const;
    int getStyle(int index) const;
    float getNumSteps(int index) const;

    bool isValidIndex(int index) const noexcept { return index >= 0 && index < m_nOpcodes; }

    // Hand-shake counts; lowering stops at 0.
    void raiseEditorBusy() noexcept;
    void lowerEditorBusy() noexcept;
    void raiseProgramBusy() noexcept;
    void lowerProgramBusy() noexcept;

    std::vector<std::vector<std::byte>> m_ppData;  // per entry; empty for plain entries
    const int m_nOpcodes;
    std::atomic<int> m_nChanged{0};          // entries flagged changed, never below 0
    std::atomic<bool> m_bDataRequest{true};  // the editor asks the audio side for display data
    std::atomic<bool> m_bEditorOpen{false};  // an editor window shows the display data
    std::atomic<std::int16_t> m_nEditorBusy{0};
    std::atomic<std::int16_t> m_nProgramBusy{0};
    std::vector<OpcodeDesc> m_pOpcodes;  // indexed by entry number

private:
    int dataBytes(int index, int size, int offset) const;
};
