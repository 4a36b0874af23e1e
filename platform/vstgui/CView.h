#pragma once
// Base of everything the editor's frame shows: a rectangle in its parent's coordinates that
// draws itself and handles its own mouse. Reference counted; a container owns its children.
// Thread: GUI, except setDirty, which the host's parameter thread may call (a flag only).
// Mouse points arrive in the parent's coordinates, the same as the view's size.

#include "platform/vst/VstAbi.h"
#include "platform/vstgui/CGeometry.h"
#include "platform/vstgui/COwned.h"
#include "platform/vstgui/CReferenceCounter.h"
#include "platform/win32/win32_api.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CBitmap;
class CDrawContext;
class CFrame;

// Answers of the mouse-down, -up and -move handlers.
enum CMouseEventResult : int32_t
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,  // a mouse-down that wants the moves and the release
    kMouseEventNotHandled = 2,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
};

// Bits of a mouse handler's buttons.
enum CButton : int32_t
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kDoubleClick = 1 << 8,
};

// Virtual keys and modifier bits of the host's key records (VstKeyCode).
enum CVstKey : unsigned char
{
    kVstKeyReturn = 4,
    kVstKeyEscape = 6,
    kVstKeyLeft = 11,
    kVstKeyUp = 12,
    kVstKeyRight = 13,
    kVstKeyDown = 14,
    kVstKeyEnter = 19,
};
inline constexpr unsigned char kVstModifierShift = 1;

inline constexpr uint32_t makeFourCharCode(char a, char b, char c, char d) noexcept
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
// A view's tooltip: UTF-8 text with its terminating zero.
inline constexpr uint32_t kCViewTooltipAttribute = makeFourCharCode('c', 'v', 't', 't');

class CView : public CReferenceCounter
{
public:
    explicit CView(const CRect& size);
    ~CView() override;

    // Paints the view into the context (GUI thread). The base draws its background bitmap.
    virtual void draw(CDrawContext* context);
    // Paints the part of the view inside update (parent coordinates); the base draws all.
    virtual void drawRect(CDrawContext* context, const CRect& update);
    virtual bool checkUpdate(const CRect& update) const { return update.rectOverlap(m_size); }

    // Dirty views are redrawn at the next idle. Any thread; only a flag is written.
    virtual bool isDirty() const { return m_bDirty.load(std::memory_order_relaxed); }
    virtual void setDirty(bool dirty = true) { m_bDirty.store(dirty, std::memory_order_relaxed); }

    // Mouse handlers (GUI thread); points in the parent's coordinates.
    virtual CMouseEventResult onMouseDown(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const long& buttons);
    // True when the view took the wheel.
    virtual bool onWheel(const CPoint& where, const float& distance, const long& buttons);
    // 1 when the key was taken, -1 when not.
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);

    virtual void setMouseEnabled(bool enabled = true) { m_bMouseEnabled = enabled; }
    virtual bool getMouseEnabled() const { return m_bMouseEnabled; }
    virtual void setTransparency(bool transparent) { m_bTransparent = transparent; }
    virtual bool getTransparency() const { return m_bTransparent; }
    virtual void setViewSize(const CRect& size, bool invalidate = true);
    // Whether the point (parent coordinates) hits the view; buttons -1 when none are known.
    virtual bool hitTest(const CPoint& where, const long& buttons = -1);

    // Repaints the view's rectangle through the frame's window (next paint, not next idle).
    virtual void invalid();
    virtual void invalidRect(const CRect& rect);
    virtual void setBackground(CBitmap* background);
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // Called when the view is placed into, and taken out of, a container or frame; the base
    // records (and forgets) the parent and the parent's frame.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);

    // Class names, most derived first.
    virtual bool isTypeOf(const char* name) const;
    virtual CView* newCopy() const;
    // A native child window's notification through the frame's window: 0 handled, 1 not.
    virtual int32_t onNativeCommand(CDrawContext* context, HWND window, uint32_t message, WPARAM wParam, LPARAM lParam);

    // Attributes: tagged byte blocks kept with the view (the tooltip among them).
    bool setAttribute(uint32_t id, int32_t size, const void* data);
    bool getAttributeSize(uint32_t id, int32_t& size) const;
    bool getAttribute(uint32_t id, int32_t capacity, void* data, int32_t& size) const;
    bool removeAttribute(uint32_t id);

    const CRect& getViewSize() const noexcept { return m_size; }
    void getViewSize(CRect& size) const noexcept { size = m_size; }
    CCoord getWidth() const noexcept { return m_size.getWidth(); }
    CCoord getHeight() const noexcept { return m_size.getHeight(); }
    CBitmap* getBackground() const noexcept { return m_pBackground; }
    CFrame* getFrame() const noexcept { return m_pParentFrame; }
    CView* getParentView() const noexcept { return m_pParentView; }
    // The view's rectangle in frame coordinates.
    CRect getFrameRect() const noexcept;
    // Turns a point of the parent's coordinates into frame coordinates.
    CPoint localToFrame(const CPoint& where) const noexcept;

protected:
    friend class CViewContainer;  // places and removes its children

    CRect m_size;
    CRect m_mouseableArea;
    CFrame* m_pParentFrame = nullptr;
    CView* m_pParentView = nullptr;
    COwned<CBitmap> m_pBackground;
    bool m_bMouseEnabled = true;
    bool m_bTransparent = false;

private:
    struct Attribute
    {
        uint32_t id;
        std::vector<uint8_t> bytes;
    };
    std::atomic<bool> m_bDirty{false};
    std::vector<Attribute> m_attributes;
};
