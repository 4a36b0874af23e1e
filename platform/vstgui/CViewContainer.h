#pragma once
// A view holding child views in its own coordinates (a child's size is relative to the
// container's top-left corner), drawn in list order over the container's background colour
// or bitmap. Owns its children: addView takes over the caller's reference, removeView gives it
// back. Thread: GUI.

#include "platform/vstgui/CView.h"

#include <vector>

class CViewContainer : public CView
{
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    ~CViewContainer() override;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& update) override;
    bool isDirty() const override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    bool hitTest(const CPoint& where, const long& buttons = -1) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    // Takes over the caller's reference; the view is attached when the container is.
    virtual bool addView(CView* view);
    // With forget the container's reference is given back; without, the caller takes it.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    virtual bool isChild(CView* view) const;
    virtual int32_t getNbViews() const { return static_cast<int32_t>(m_children.size()); }
    virtual void setBackgroundColor(const CColor& color) { m_backgroundColor = color; }
    // Paints the background inside rect (container coordinates).
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    // Draws every dirty view (the dirty view's own draw decides whether it stays dirty); a
    // container flagged dirty itself is painted whole.
    virtual void redrawDirty(CDrawContext* context);
    // The topmost mouse-enabled child hit by the point (container coordinates), or null.
    virtual CView* getViewAt(const CPoint& where, bool deep = false) const;

    // Turns a point of the parent's coordinates into the container's own.
    CPoint toLocal(const CPoint& where) const noexcept { return {where.h - m_size.left, where.v - m_size.top}; }

protected:
    // Draws the children that meet update (container coordinates) and the background under it.
    void drawChildren(CDrawContext* context, const CRect& update);
    // Gives the view its frame and parent (this) and tells it; undone by releaseView.
    void adoptView(CView* view);
    void releaseView(CView* view);
    // Gives every view below the frame (null when the container leaves it).
    void setFrameBelow(CFrame* frame);

    std::vector<CView*> m_children;  // one reference each
    CColor m_backgroundColor = kBlackCColor;
    CPoint m_backgroundOffset;
    CView* m_pMouseDownView = nullptr;
};
