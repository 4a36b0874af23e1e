#pragma once
// The editor's top view: owns its child window of the host's parent window (the parent of the
// native child windows too) and, as a container, every view given to addView. Routes the
// window's paint, mouse, wheel and command messages to the views, repaints dirty views in idle,
// shows one modal view at a time and passes edit gestures to its editor. Thread: GUI, except
// the dirty flags its views' setDirty writes. The window class is registered with the module's
// instance by the first frame and unregistered when the last one goes; the first frame also
// starts GDI+ and the last shuts it down. In a host's window of another window system the
// window goes into the stand-in window of the editor's presenter, which idle drives.

#include "platform/vstgui/CViewContainer.h"

class CDrawContext;
class COffscreenContext;
class CTextEdit;
class CTooltipSupport;
class VSTGUIEditorInterface;

namespace platform
{
class CHostWindow;
}

class CFrame : public CViewContainer
{
public:
    // During a mouse gesture the editor's idle runs at most this often (host idle may pause).
    static constexpr DWORD kGestureIdleMs = 30;

    // Creates the child window at size inside parent (a window handle; null: no window).
    CFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    bool isTypeOf(const char* name) const override;
    // A frame owns a window and is never copied: null.
    CView* newCopy() const override { return nullptr; }
    // The modal view only, when one is shown.
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    void invalidRect(const CRect& rect) override;
    // Offered to the direct, mouse-enabled children in order until one answers 0; answers 0.
    int32_t onNativeCommand(CDrawContext* context, HWND window, uint32_t message, WPARAM wParam,
                            LPARAM lParam) override;
    void drawRect(CDrawContext* context, const CRect& update) override;
    // Paints update (frame coordinates) held inside the editor's clip rectangle; the caller
    // sees update clamped to it (empty when wholly outside).
    void drawRect(CDrawContext* context, CRect& update);
    bool removeView(CView* view, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;

    // Redraws the dirty views on the window; in a presenter's window, only on the thread that
    // opened the editor, first dispatches its input and then has it show what changed.
    virtual void idle();
    virtual bool setModalView(CView* view);
    virtual CView* getModalView() const { return m_pModalView; }
    // 2 linear, else circular: the process-wide mode the editor sets.
    virtual int32_t getKnobMode() const;
    // Tells the editor; a control's beginEdit and endEdit come here.
    virtual void beginEdit(int32_t tag);
    virtual void endEdit(int32_t tag);
    // The view that takes the keys, or null.
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView() const { return m_pFocusView; }
    // Takes over the caller's reference.
    virtual void setTooltipSupport(CTooltipSupport* tooltips);
    // Null: painting goes straight to the window.
    virtual COffscreenContext* getBackBuffer() const { return nullptr; }

    // The text field whose native edit window is open (null: none); its window's colour and
    // focus notifications reach it through the frame's window.
    void setActiveEdit(CTextEdit* edit) noexcept { m_pActiveEdit = edit; }
    CTextEdit* getActiveEdit() const noexcept { return m_pActiveEdit; }
    CTooltipSupport* getTooltipSupport() const noexcept { return m_pTooltips; }
    // A view (or a container with it) left the tree: no pointer of the frame's stays on it.
    void onViewRemoved(CView* view);

    bool isOpen() const noexcept { return m_hWnd != nullptr; }
    HWND getSystemWindow() const noexcept { return m_hWnd; }
    HWND getParentSystemWindow() const noexcept { return m_hParent; }
    VSTGUIEditorInterface* getEditor() const noexcept { return m_pEditor; }
    // The context painting is going on in, or null (views drawing outside paint make their own).
    // The view under the mouse (frame coordinates), deepest first; null outside every view.
    CView* getViewUnderMouse() const noexcept { return m_pMouseOverView; }
    // Mouse position last seen on the window (frame coordinates).
    const CPoint& getMousePosition() const noexcept { return m_mousePosition; }
    // The frame of a window made by a frame, or null.
    static CFrame* fromWindow(HWND window) noexcept;
    static LRESULT frameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool createWindow();
    void destroyWindow();
    // The window is being destroyed under the frame (its parent went first); the class is
    // given back by the destructor, once the window is gone.
    void windowDestroyed();
    void redrawDirtyViews();
    // The editor's clip rectangle applied to rect; false without one.
    bool clampToEditorClip(CRect& rect) const;
    // Sends the move to the view under the mouse, entering and leaving views on the way.
    void updateMouseOver(const CPoint& where, const long& buttons);
    // The move itself: to the view of the gesture, else to the view under the mouse.
    CMouseEventResult dispatchMove(CPoint& where, const long& buttons);

    HWND m_hWnd = nullptr;
    HWND m_hParent = nullptr;
    platform::CHostWindow* m_pHostWindow = nullptr;  // the editor's, when the host's window needs one
    VSTGUIEditorInterface* m_pEditor;
    COwned<CView> m_pModalView;         // while shown
    CView* m_pFocusView = nullptr;      // not owned
    CView* m_pMouseOverView = nullptr;  // not owned
    CView* m_pCaptureView = nullptr;    // the modal view while it takes a gesture; not owned
    COwned<CTooltipSupport> m_pTooltips;
    CTextEdit* m_pActiveEdit = nullptr;  // not owned
    CDrawContext* m_pPaintContext = nullptr;
    CPoint m_windowPosition;  // in the parent window; the frame's own rectangle starts at 0, 0
    CPoint m_mousePosition;
    bool m_bFirstDraw = true;
    bool m_bTrackingLeave = false;
    bool m_bHoldsSession = false;
    bool m_bHoldsClass = false;    // a use of the window class, given back after the window went
    DWORD m_nLastGestureIdle = 0;  // tick count of the editor's last idle during a gesture
};
