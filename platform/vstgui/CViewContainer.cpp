/*
 * Holds a list of child views, paints them and passes the mouse on to them, converting from the
 * parent's coordinates to its own on the way. Painting has two routes: drawRect repaints a given
 * area with background and children, while redrawDirty goes down the tree looking for flagged
 * views; both shift origin and clip through CInsideContainer. Mouse input tries the children in
 * reverse list order, so the one drawn last answers first, and a child that takes the button press
 * keeps the moves and the release. adoptView and releaseView keep the links to parent and frame in
 * step with the list.
 */
#include "platform/vstgui/CViewContainer.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Drawing inside a container: clips to area (parent coordinates) within the current clip and
// moves the origin to the container's top left; restores both when it goes.
class CInsideContainer
{
public:
    CInsideContainer(CDrawContext& context, const CRect& size, const CRect& area)
        : m_context(context), m_savedOffset(context.getOffset()), m_local(area)
    {
        // The clip is read and set while the parent's origin is still in force, because area is in
        // parent coordinates; only then does the origin move. With the container at (100, 50),
        // area (110, 60, 150, 90) becomes local (10, 10, 50, 40).
        context.getClipRect(m_savedClip);
        CRect clip = area;
        clip.bound(m_savedClip);
        context.setClipRect(clip);
        context.setOffset(m_savedOffset + size.getTopLeft());
        m_local.offset(-size.left, -size.top);
    }
    ~CInsideContainer()
    {
        // The origin goes back first, since the saved clip was read under it.
        m_context.setOffset(m_savedOffset);
        m_context.setClipRect(m_savedClip);
    }
    CInsideContainer(const CInsideContainer&) = delete;
    CInsideContainer& operator=(const CInsideContainer&) = delete;

    // The area in the container's coordinates.
    const CRect& local() const noexcept { return m_local; }

private:
    CDrawContext& m_context;
    CRect m_savedClip;
    const CPoint m_savedOffset;
    CRect m_local;
};
}  // namespace

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background) : CView(size)
{
    m_pParentFrame = frame;
    setBackground(background);
    setDirty(true);
}

CViewContainer::~CViewContainer()
{
    // Overrides in derived classes are out of reach once this destructor runs, so the call names
    // this class's version. It gives back one reference per child.
    CViewContainer::removeAll(true);
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, m_size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& update)
{
    if (context == nullptr)
        return;
    CRect inside = update;
    inside.bound(m_size);
    if (inside.isEmpty())
        return;
    {
        const CInsideContainer scope(*context, m_size, inside);
        drawBackgroundRect(context, scope.local());
        drawChildren(context, scope.local());
    }
    // Clears only the container's own flag. The early returns above leave it set, as nothing was
    // painted.
    CView::setDirty(false);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    // The bitmap is laid out over the whole container whatever rect is, so its pixels stay in
    // place on a partial repaint; the clip set by the caller limits what is touched.
    const CRect whole(0, 0, m_size.getWidth(), m_size.getHeight());
    // A bitmap that is not loaded counts as none, and the colour is used. A transparent container
    // without a bitmap paints nothing here.
    if (m_pBackground != nullptr && m_pBackground->isLoaded())
    {
        if (m_bTransparent)
        {
            context->fillButtonFace(CRect(0, 0, m_pBackground->getWidth(), m_pBackground->getHeight()));
            m_pBackground->drawTransparent(context, whole, m_backgroundOffset);
        }
        else
            m_pBackground->draw(context, whole, m_backgroundOffset);
    }
    else if (!m_bTransparent)
    {
        context->setFillColor(m_backgroundColor);
        context->drawRect(rect, kDrawFilled);
    }
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& update)
{
    CRect savedClip;
    context->getClipRect(savedClip);
    for (CView* child : m_children)
    {
        if (!child->checkUpdate(update))
            continue;
        // Each child may paint only where its rectangle, the update and the clip found on entry
        // meet: child (0, 0, 40, 40) with update (30, 30, 100, 100) leaves (30, 30, 40, 40).
        CRect clip = child->getViewSize();
        clip.bound(update);
        clip.bound(savedClip);
        if (clip.isEmpty())
            continue;
        context->setClipRect(clip);
        child->drawRect(context, clip);
    }
    context->setClipRect(savedClip);
}

void CViewContainer::redrawDirty(CDrawContext* context)
{
    if (context == nullptr)
        return;
    // The container itself changed (its background, say): all of it is painted again.
    if (CView::isDirty())
    {
        drawRect(context, m_size);
        return;
    }
    CRect outerClip;
    context->getClipRect(outerClip);
    // Children are drawn in the container's coordinates, inside its rectangle.
    CRect inside = m_size;
    inside.bound(outerClip);
    const CInsideContainer scope(*context, m_size, inside);
    const CRect& local = scope.local();

    for (CView* child : m_children)
    {
        if (!child->isDirty())
            continue;
        // A container also reports dirty for a dirty descendant, so it is not painted whole here
        // but looks through its own children.
        if (auto* container = dynamic_cast<CViewContainer*>(child))
        {
            container->redrawDirty(context);
            continue;
        }
        CRect area = child->getViewSize();
        area.bound(local);
        // A child wholly outside the visible area is not drawn and keeps its flag.
        if (area.isEmpty())
            continue;
        if (child->getTransparency())
        {
            // What lies under a transparent view is painted again first.
            CRect clip;
            context->getClipRect(clip);
            context->setClipRect(area);
            drawBackgroundRect(context, area);
            // This draws every child that meets the area, the transparent one included, in list
            // order, so siblings lying above it stay on top.
            drawChildren(context, area);
            context->setClipRect(clip);
        }
        else
        {
            CRect clip;
            context->getClipRect(clip);
            context->setClipRect(area);
            child->drawRect(context, area);
            context->setClipRect(clip);
        }
    }
}

bool CViewContainer::isDirty() const
{
    if (CView::isDirty())
        return true;
    return std::any_of(m_children.begin(), m_children.end(), [](const CView* child) { return child->isDirty(); });
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->getMouseEnabled() || !child->hitTest(where))
            continue;
        // With deep, the point is converted once per level; a container with no inner hit is
        // itself the answer.
        if (deep)
            if (auto* container = dynamic_cast<CViewContainer*>(child))
                if (CView* inner = container->getViewAt(container->toLocal(where), true))
                    return inner;
        return child;
    }
    return nullptr;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const long& buttons)
{
    const CPoint local = toLocal(where);
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        // Each child gets a fresh copy of the point, because the handler takes it by reference and
        // may change it. Any result other than the two handled ones lets the next child below try.
        CPoint point = local;
        const CMouseEventResult result = child->onMouseDown(point, buttons);
        if (result == kMouseEventHandled)
        {
            m_pMouseDownView = child;
            return result;
        }
        if (result == kMouseDownEventHandledButDontNeedMovedOrUpEvents)
            return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const long& buttons)
{
    // The capture is dropped before the handler runs, so it is already gone if the handler removes
    // views or starts something new.
    CView* view = std::exchange(m_pMouseDownView, nullptr);
    if (view == nullptr)
        return kMouseEventNotHandled;
    CPoint point = toLocal(where);
    return view->onMouseUp(point, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const long& buttons)
{
    CPoint point = toLocal(where);
    // The captured child gets the moves even when the pointer has left its rectangle.
    if (m_pMouseDownView != nullptr)
        return m_pMouseDownView->onMouseMoved(point, buttons);
    if (CView* view = getViewAt(point))
        return view->onMouseMoved(point, buttons);
    return kMouseEventNotHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const long& buttons)
{
    const CPoint local = toLocal(where);
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    {
        CView* child = *it;
        if (child->getMouseEnabled() && child->hitTest(local, buttons) && child->onWheel(local, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::hitTest(const CPoint& where, const long&)
{
    return m_size.pointInside(where);
}

bool CViewContainer::attached(CView* parent)
{
    // CView::attached overwrites the frame with the parent's, which may be null, so the frame
    // given to the constructor is saved first.
    CFrame* const own = m_pParentFrame;
    CView::attached(parent);
    if (m_pParentFrame == nullptr)
        m_pParentFrame = own;  // the frame it was made for
    setFrameBelow(m_pParentFrame);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    // The children lose the frame but keep this container as their parent, so attaching it again
    // only has to hand the frame down.
    setFrameBelow(nullptr);
    return CView::removed(parent);
}

bool CViewContainer::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CViewContainer") == 0 || CView::isTypeOf(name);
}

CView* CViewContainer::newCopy() const
{
    auto* copy = new CViewContainer(m_size, m_pParentFrame, m_pBackground);
    copy->m_backgroundColor = m_backgroundColor;
    copy->m_backgroundOffset = m_backgroundOffset;
    copy->setTransparency(getTransparency());
    copy->setMouseEnabled(getMouseEnabled());
    // Children are copied in depth and in order; addView takes over the reference of each new
    // copy.
    for (const CView* child : m_children)
        copy->addView(child->newCopy());
    return copy;
}

bool CViewContainer::addView(CView* view)
{
    // On false no reference is taken, so the view still belongs to the caller.
    if (view == nullptr || isChild(view))
        return false;
    m_children.push_back(view);
    adoptView(view);
    view->setDirty(true);
    return true;
}

void CViewContainer::adoptView(CView* view)
{
    view->attached(this);
}

void CViewContainer::releaseView(CView* view)
{
    // The frame is told while the view is still linked to its parent; removed then clears those
    // links.
    if (m_pParentFrame != nullptr)
        m_pParentFrame->onViewRemoved(view);
    view->removed(this);
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    const auto found = std::find(m_children.begin(), m_children.end(), view);
    if (found == m_children.end())
        return false;
    // The view leaves the list and the capture before anyone is told, so calls made during the
    // release no longer find it here. forget comes last, as it may delete the view.
    m_children.erase(found);
    if (m_pMouseDownView == view)
        m_pMouseDownView = nullptr;
    releaseView(view);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    m_pMouseDownView = nullptr;
    // Popping before releasing keeps the list valid at each step, even if a callback looks at it.
    while (!m_children.empty())
    {
        CView* view = m_children.back();
        m_children.pop_back();
        releaseView(view);
        if (withForget)
            view->forget();
    }
    return true;
}

bool CViewContainer::isChild(CView* view) const
{
    return std::find(m_children.begin(), m_children.end(), view) != m_children.end();
}

void CViewContainer::setFrameBelow(CFrame* frame)
{
    for (CView* child : m_children)
    {
        // Writes the pointer directly without calling attached, and recurses so that deeper levels
        // get the same frame.
        child->m_pParentFrame = frame;
        if (auto* inner = dynamic_cast<CViewContainer*>(child))
            inner->setFrameBelow(frame);
    }
}
