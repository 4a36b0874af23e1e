/*
 * Supplies the default behaviour of a rectangle in the editor: it paints a background bitmap,
 * declines all input and keeps tagged attribute blocks. Repainting has two routes: the dirty flag,
 * which a container polls in redrawDirty, and invalid, which converts the rectangle and passes it
 * to the frame at once. Conversion and invalidation rest on the parent and frame pointers that
 * attached records and removed clears, so without a frame invalidation does nothing.
 */
#include "platform/vstgui/CView.h"

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CFrame.h"

#include <algorithm>
#include <cstring>

CView::CView(const CRect& size) : m_size(size), m_mouseableArea(size) {}

CView::~CView() = default;

void CView::draw(CDrawContext* context)
{
    if (m_pBackground != nullptr)
    {
        if (m_bTransparent)
            m_pBackground->drawTransparent(context, m_size);
        else
            m_pBackground->draw(context, m_size);
    }
    // Ends the redraw request; a subclass that replaces draw has to clear the flag itself, or the
    // next redrawDirty paints it again.
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*update*/)
{
    draw(context);
}

CMouseEventResult CView::onMouseDown(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const float&, const long&)
{
    return false;
}

int32_t CView::onKeyDown(VstKeyCode&)
{
    return -1;
}

int32_t CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

void CView::setViewSize(const CRect& size, bool invalidate)
{
    // The old rectangle is invalidated before the change and the new one after it, so a move
    // repaints both the area left behind and the area now covered.
    if (invalidate)
        invalid();
    m_size = size;
    if (invalidate)
        invalid();
    setDirty(true);
}

bool CView::hitTest(const CPoint& where, const long&)
{
    return m_mouseableArea.pointInside(where);
}

void CView::invalid()
{
    invalidRect(m_size);
}

void CView::invalidRect(const CRect& rect)
{
    if (m_pParentFrame == nullptr)
        return;
    CRect inFrame = rect;
    // A view placed directly in the frame needs no shift. Otherwise the parent's frame position is
    // added: a parent at (100, 50) turns (10, 10, 30, 20) into (110, 60, 130, 70).
    if (m_pParentView != nullptr && m_pParentView != m_pParentFrame)
    {
        const CRect parent = m_pParentView->getFrameRect();
        inFrame.offset(parent.left, parent.top);
    }
    m_pParentFrame->invalidRect(inFrame);
}

void CView::setBackground(CBitmap* background)
{
    m_pBackground = COwned<CBitmap>(background);
    setDirty(true);
}

bool CView::attached(CView* parent)
{
    m_pParentView = parent;
    // The frame is taken from the parent as it stands now, so it is null when the parent has none
    // yet; CViewContainer::setFrameBelow fills it in later.
    m_pParentFrame = parent != nullptr ? parent->getFrame() : nullptr;
    return true;
}

bool CView::removed(CView* /*parent*/)
{
    m_pParentView = nullptr;
    m_pParentFrame = nullptr;
    return true;
}

bool CView::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CView") == 0;
}

CView* CView::newCopy() const
{
    // The copy starts without parent or frame, with its own attribute bytes, and dirty because
    // setBackground sets the flag.
    CView* copy = new CView(m_size);
    copy->m_mouseableArea = m_mouseableArea;
    copy->setBackground(m_pBackground);
    copy->m_bMouseEnabled = m_bMouseEnabled;
    copy->m_bTransparent = m_bTransparent;
    copy->m_attributes = m_attributes;
    return copy;
}

int32_t CView::onNativeCommand(CDrawContext*, HWND, uint32_t, WPARAM, LPARAM)
{
    return 1;
}

bool CView::setAttribute(uint32_t id, int32_t size, const void* data)
{
    // Size zero is accepted even with null data and stores an empty block.
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> copy(bytes, bytes + size);
    // Replacing the bytes of a known id keeps ids unique, which is why the lookups can stop at the
    // first match.
    for (Attribute& attribute : m_attributes)
        if (attribute.id == id)
        {
            attribute.bytes = std::move(copy);
            return true;
        }
    m_attributes.push_back({id, std::move(copy)});
    return true;
}

bool CView::getAttributeSize(uint32_t id, int32_t& size) const
{
    for (const Attribute& attribute : m_attributes)
        if (attribute.id == id)
        {
            size = static_cast<int32_t>(attribute.bytes.size());
            return true;
        }
    return false;
}

bool CView::getAttribute(uint32_t id, int32_t capacity, void* data, int32_t& size) const
{
    for (const Attribute& attribute : m_attributes)
        if (attribute.id == id)
        {
            const auto stored = static_cast<int32_t>(attribute.bytes.size());
            // When the buffer is too small nothing is written, size included; getAttributeSize
            // tells beforehand how much is needed.
            if (capacity < stored || (stored > 0 && data == nullptr))
                return false;
            if (stored > 0)
                std::memcpy(data, attribute.bytes.data(), attribute.bytes.size());
            size = stored;
            return true;
        }
    return false;
}

bool CView::removeAttribute(uint32_t id)
{
    const auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
                                    [id](const Attribute& attribute) { return attribute.id == id; });
    if (found == m_attributes.end())
        return false;
    m_attributes.erase(found);
    return true;
}

CRect CView::getFrameRect() const noexcept
{
    CRect rect = m_size;
    // The walk stops below the frame, whose own origin is not added. A view at left 5 in a
    // container at 20 inside another at 100 ends at left 125.
    for (const CView* parent = m_pParentView; parent != nullptr && parent != m_pParentFrame;
         parent = parent->m_pParentView)
        rect.offset(parent->m_size.left, parent->m_size.top);
    return rect;
}

CPoint CView::localToFrame(const CPoint& where) const noexcept
{
    CPoint point = where;
    // The view's own origin is not added, since the point is already in its parent's coordinates.
    for (const CView* parent = m_pParentView; parent != nullptr && parent != m_pParentFrame;
         parent = parent->m_pParentView)
        point.offset(parent->m_size.left, parent->m_size.top);
    return point;
}
