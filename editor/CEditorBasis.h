#pragma once
// The framework's editor base: loads the embedded, enciphered description, fills the parameter
// table from it, keeps its control records and bitmap ids, and sizes the editor rectangle to
// the background bitmap.
// Thread: created with the plug-in on the set-up thread; everything else on the host's GUI
// thread, except the CEditorLink calls (see there). Lives as long as the plug-in, which owns
// it once the constructor has registered it. Owns the reader, the bitmap table and the
// records; the parameter table is the plug-in's.
// Failures: a missing description resource throws the C string "Resource Not Found" out of
// loadGuiDescription (and so out of loadResources); a description that cannot be parsed is
// reported in a message box and changes nothing.

#include "editor/CBitmapTable.h"
#include "editor/ControlDesc.h"
#include "editor/GuiResourceRecord.h"
#include "editor/XmlParser.h"
#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CGeometry.h"
#include "plugin_core/CEditorLink.h"
#include "plugin_core/COpcodesBasis.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class AudioEffect;
class CControl;

// What loadGuiDescription and loadDescription take over after a successful parse.
enum : int
{
    kDescBitmaps = 1,     // bitmaps into the table; editor rectangle from the background
    kDescControls = 2,    // control records
    kDescOpcodes = 4,     // parameter records into the parameter table
    kDescResetValues = 8, // with kDescOpcodes: values from the description, not the table's
};

class CEditorBasis : public AEffGUIEditor, public CEditorLink
{
public:
    static constexpr int kLoadAll = kDescBitmaps | kDescControls | kDescOpcodes | kDescResetValues;
    // Editor size when no background bitmap can give one.
    static constexpr VstInt16 kFallbackWidth = 320;
    static constexpr VstInt16 kFallbackHeight = 240;

    // A null record loads nothing (its ids read -1). Registers the editor with the effect.
    CEditorBasis(AudioEffect* effect, COpcodesBasis* opcodes, const GuiResourceRecord* record);
    ~CEditorBasis() override;

    // Parses every description from the record's first to last id, then takes the main one
    // over whole; the editor rectangle keeps the background's size, the bitmaps are released.
    virtual int loadResources();
    virtual void loadGuiDescription(int resourceId, int flags);
    virtual void decipherDescription(std::istream& input, std::ostream& output);
    int loadDescription(std::istream& text, int flags);
    virtual void setControlDescs(const ControlDesc* records, int n);

    // CEditorLink: no control exists before the window opens, so setParameter has nothing to
    // update yet; the two hooks do nothing here.
    void setParameter(VstInt32 index, float value) override;
    void onPluginMessage(int message, void* data, int size) override;
    void setSampleRate(float sampleRate) override;

    const ControlDesc* findControlDesc(const char* name) const;
    int getNumControlDescs() const noexcept { return m_nControlDescs; }
    int32_t getBackgroundId() const noexcept { return m_nBackgroundId; }
    const GuiResourceRecord& getGuiRecord() const noexcept { return m_guiRecord; }
    const CBitmapTable& getBitmaps() const noexcept { return m_bitmaps; }

protected:
    // Editor rectangle from the bitmap of m_nBackgroundId; without a loaded one it keeps a
    // non-empty rectangle or falls back to kFallbackWidth by kFallbackHeight.
    void sizeToBackground();

    std::unique_ptr<XmlParser> m_pParser;
    CBitmapTable m_bitmaps;
    COpcodesBasis* m_pOpcodes;
    int m_nVstParameters = 0;
    int m_nControlDescs = 0;
    int m_nTrackOffset = 0;
    std::vector<ControlDesc> m_pControlDescs; // position = control index = control tag
    std::vector<CControl*> m_ppControls;      // one slot per record; the frame owns the controls
    CColor m_fontColor = kWhiteCColor;
    CColor m_backColor = kBlackCColor;
    int32_t m_nBackgroundId = 0;
    bool m_bKeepBitmaps = false;
    bool m_bUseVuMeterPH = false;
    bool m_bTransparent = true;
    bool m_bBitmapAlpha = true;
    bool m_bBitmapsLoaded = false;
    bool m_bHasGuiRecord = false;
    GuiResourceRecord m_guiRecord;
};
