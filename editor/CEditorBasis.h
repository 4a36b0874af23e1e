#pragma once
// The framework's editor base: loads the embedded, enciphered description, fills the parameter
// table from it, builds one control per control record when the window opens and keeps
// controls and parameters in step both ways.
// Threads: created with the plug-in on the set-up thread; open, close, idle, the listener, the
// converters and the key hooks on the host's GUI thread. setParameter and onPluginMessage may
// come from any thread (the audio thread during automation and program loads): they only store
// into controls, never touch a window, and run inside the editor's entry count, which close
// waits to drain before it releases the frame. Lives as long as the plug-in, which owns it once
// the constructor has registered it. Owns the reader, the bitmap table and the records; the
// frame owns the controls.
// Failures: a missing description resource throws the C string "Resource Not Found" out of
// loadGuiDescription (and so out of loadResources and open); a description that cannot be
// parsed is reported in a message box and changes nothing.

#include "editor/CBitmapTable.h"
#include "editor/GuiResourceRecord.h"
#include "editor/description/ControlDesc.h"
#include "editor/description/XmlParser.h"
#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CControlListener.h"
#include "platform/vstgui/CGeometry.h"
#include "plugin_core/CEditorLink.h"
#include "plugin_core/COpcodesBasis.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class AudioEffect;
class CAboutBox;
class CAnimKnob;
class CBitmap;
class CControl;
class CHorizontalSlider;
class CKickButton;
class CKnob;
class COnOffButton;
class CParamDisplay;
class CTextEdit;
class CVerticalSlider;
class CView;
class CViewContainer;

// What loadGuiDescription and loadDescription take over after a successful parse.
enum : int
{
    kDescBitmaps = 1,      // bitmaps into the table; editor rectangle from the background
    kDescControls = 2,     // control records
    kDescOpcodes = 4,      // parameter records into the parameter table
    kDescResetValues = 8,  // with kDescOpcodes: values from the description, not the table's
};

// Container views per editor, numbered from the description.
inline constexpr int kMaxContainers = 64;

class CEditorBasis : public AEffGUIEditor, public CControlListener, public CEditorLink
{
public:
    static constexpr int kLoadAll = kDescBitmaps | kDescControls | kDescOpcodes | kDescResetValues;
    // Editor size when no background bitmap can give one.
    static constexpr VstInt16 kFallbackWidth = 320;
    static constexpr VstInt16 kFallbackHeight = 240;
    static constexpr int32_t kTooltipDelayMs = 500;

    // A null record loads nothing (its ids read -1). Registers the editor with the effect.
    CEditorBasis(AudioEffect* effect, COpcodesBasis* opcodes, const GuiResourceRecord* record);
    ~CEditorBasis() override;

    // GUI thread. open loads the main description's bitmaps and controls, makes the frame and
    // builds the controls; close releases them once no other thread is inside the editor.
    bool open(void* parentWindow) override;
    void close() override;
    // GUI thread: polled controls from the table, pending native states, the toolkit's redraw,
    // then the request for display data.
    void idle() override;
    // GUI thread: the key goes to the plug-in's key hook.
    bool onKeyDown(VstKeyCode& keyCode) override;

    // Any thread: stores the value into every control bound to index and marks it dirty.
    // Overrides that reach views hold a CInsideEditor first.
    void setParameter(VstInt32 index, float value) override;
    // Any thread; empty hooks here.
    void onPluginMessage(int message, void* data, int size) override;
    void setSampleRate(float sampleRate) override;

    // Set-up thread, once: parses every description from the record's first to last id, then
    // takes the main one over whole; the editor rectangle keeps the background's size, the
    // bitmaps are released.
    virtual int loadResources();
    // GUI thread; with the window open, every description that parses rebuilds the controls.
    virtual void loadGuiDescription(int resourceId, int flags);
    virtual void decipherDescription(std::istream& input, std::ostream& output);
    int loadDescription(std::istream& text, int flags);
    // Copies the records; every slot starts empty, normalised and not polled.
    virtual void setControlDescs(const ControlDesc* records, int n);
    // Takes a control placed in the frame out of it (kept) and gives it back.
    virtual void hideControl(int index);
    virtual void showControl(int index);

    // The listener of every control the factory makes (GUI thread).
    void valueChanged(CControl* control) override;
    // The frame's edit gestures, under the control's parameter index.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

    // Texts of the text controls by tag: "%.1f" into a buffer of kValueTextSize bytes; edit
    // texts unchanged.
    virtual void valueToText(float value, char* text, int tag);
    virtual void convertEditText(char* input, char* output, int tag);
    virtual int getControlParameter(int index) const;
    virtual void beginControlEdit(int index);
    virtual void endControlEdit(int index);
    // Offset added to the parameters of controls bound to per-track entries.
    virtual void setTrackOffset(int offset);

    // Handed to text controls with the control as user data: reach the control's editor.
    static void displayConvertCallback(float value, char* text, void* control);
    static void textEditCallback(char* input, char* output, void* control);

    // "r,g,b,a" (each kept in its low 8 bits); the default for a text without four numbers.
    static CColor parseColor(const char* text, const CColor& defaultColor);

    // By record name, without regard to case; null when none (or no control). The answer is a
    // view: type-test it before a cast.
    CView* findControl(const char* name) const;
    const ControlDesc* findControlDesc(const char* name) const;
    int getNumControlDescs() const noexcept { return m_nControlDescs; }
    int32_t getBackgroundId() const noexcept { return m_nBackgroundId; }
    const GuiResourceRecord& getGuiRecord() const noexcept { return m_guiRecord; }
    const CBitmapTable& getBitmaps() const noexcept { return m_bitmaps; }
    bool areControlsBuilt() const noexcept { return m_bControlsBuilt.load(); }
    // The view of control slot index, or null.
    CView* getControlView(int index) const noexcept;
    CViewContainer* getContainer(int number) const noexcept;

protected:
    // Held by every entry that another thread may make into the editor (setParameter,
    // onPluginMessage and their overrides): true while the controls are built, and close waits
    // until no such entry is inside. Lock-free and wait-free for the caller; nests.
    class CInsideEditor
    {
    public:
        explicit CInsideEditor(const CEditorBasis& editor) noexcept;
        ~CInsideEditor();
        CInsideEditor(const CInsideEditor&) = delete;
        CInsideEditor& operator=(const CInsideEditor&) = delete;
        explicit operator bool() const noexcept { return m_bBuilt; }

    private:
        const CEditorBasis& m_editor;
        bool m_bBuilt;
    };

    // Factory operations (GUI thread): each makes a toolkit control with this editor as its
    // listener, stores it through out and adds it to the frame unless told otherwise.
    virtual void addOnOffButton(COnOffButton** out, const CPoint& point, int tag, int bitmapId);
    virtual void addOnOffButton(COnOffButton** out, int x, int y, int tag, int bitmapId);
    virtual void addKickButton(CKickButton** out, const CPoint& point, int tag, int bitmapId);
    virtual void addKickButton(CKickButton** out, int x, int y, int tag, int bitmapId);
    virtual void addKnob(CKnob** out, const CRect& size, int tag, int handleId);
    virtual void addKnob(CKnob** out, int x, int y, int w, int h, int tag, int handleId, int backgroundId);
    virtual void addAnimKnob(CAnimKnob** out, const CRect& size, int tag, CBitmap* strip, const CPoint& offset,
                             bool addToFrame);
    virtual void addVerticalSlider(CVerticalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                   bool addToFrame);
    virtual void addHorizontalSlider(CHorizontalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                     bool addToFrame);
    virtual void addParamDisplay(CParamDisplay** out, const CRect& size, void (*convert)(float value, char* text));
    virtual void addParamDisplay(CParamDisplay** out, const CRect& size, int tag, bool addToFrame);
    virtual void addTextEdit(CTextEdit** out, const CRect& size, int tag);
    virtual void addAboutBox(const CRect& size, CBitmap* bitmap, const CRect& line1, const CRect& line2,
                             const CColor& color, int style);
    virtual void addAboutBox(const CRect& size, int bitmapId, const CRect& line1, const CRect& line2,
                             const CColor& color, int style);
    // Builds every control record into the frame, attaches the tooltips, marks the controls
    // built and sets every control from the table. A derived editor adds its own views first.
    virtual bool createControls();
    // GUI thread, inside createControls once every control is built and before another thread
    // can reach them (setParameter): a derived editor completes its controls here. Empty here.
    virtual void completeControls();
    // Hook after an about box is made; empty here.
    virtual void setupAboutBoxText(const CRect& line1, const CRect& line2, const CColor& color, int style, void* data);
    // The control of one record by its type word; true when a control or container was made.
    virtual bool createStandardControl(int x, int y, int width, int height, int index, int parameter,
                                       CBitmap* background, CBitmap* handle);

    // GUI thread: a host parameter set as one edit gesture of its own (beginEdit, the
    // automation, endEdit), for changes that no control's gesture brackets.
    void automateGesture(int parameter, float value);
    // The record's text (tooltip or title) as UTF-8 into kUtf8TextSize bytes; empty on failure.
    bool descriptionTextToUtf8(const char* text, char* utf8) const noexcept;
    // Stores control as the view of slot index (the previous one is not released).
    void setControlView(int index, CView* view) noexcept;
    // Editor rectangle from the bitmap of m_nBackgroundId; without a loaded one it keeps a
    // non-empty rectangle or falls back to kFallbackWidth by kFallbackHeight.
    void sizeToBackground();

    std::unique_ptr<XmlParser> m_pParser;
    CBitmapTable m_bitmaps;
    COpcodesBasis* m_pOpcodes;
    CAboutBox* m_pAboutBox = nullptr;  // of the current window; the frame owns it
    int m_nVstParameters = 0;
    int m_nControlDescs = 0;
    std::atomic<int> m_nTrackOffset{0};
    std::atomic<bool> m_bControlsBuilt{false};
    std::vector<ControlDesc> m_vControlDescs;             // position = control index = control tag
    std::vector<CView*> m_vControls;                      // one slot per record; the frame owns the views
    CViewContainer* m_ppContainers[kMaxContainers] = {};  // by container number; the frame owns them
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

private:
    friend class CControlMakers;  // the factory's makers, one per control type

    // The control of slot index when it is a control (a user view in the slot is not), or null.
    CControl* controlAt(int index) const noexcept;
    // The record's parameter with the track offset where the entry is per-track.
    int effectiveParameter(const ControlDesc& record) const noexcept;
    // The host parameter that control index edits, or -1.
    int editedParameter(int index) const noexcept;
    void placeControl(int index, const ControlDesc& record);
    void attachTooltip(int index, const ControlDesc& record);
    // The control of slot index when createControls placed it in the frame itself, or null.
    CView* placedInFrame(int index) const noexcept;
    void applyPendingNativeStates();
    // Clears the built flag and waits until no other thread is inside the editor.
    void stopControlTraffic() noexcept;
    void rebuildControls();
    void releaseFrame();

    mutable std::atomic<int> m_nInsideEditor{0};
};
