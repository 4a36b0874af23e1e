/*
 * Connects one editor window to its tree of views: input goes down to the views, and painting goes
 * out through a CDrawContext. Painting comes either from drawRect, for a given area, or from idle,
 * which redraws only when something is dirty; both hold the area inside the editor's clip and draw
 * the modal view last. Mouse, wheel and key handlers try the modal view first and, while it is
 * shown, keep the other views out. The pointers to the hovered, focused and capturing views are
 * not owned, so onViewRemoved and setModalView clear them when their view goes.
 */
#include "platform/vstgui/CFrame.h"

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CTooltipSupport.h"
#include "platform/win32/gdiplus_session.h"
#include "platform/win32/host_window.h"

#include <cstring>
#include <utility>

namespace
{
bool isInside(const CView* ancestor, const CView* view) noexcept
{
    // A view counts as inside itself, and a null view is inside nothing.
    for (; view != nullptr; view = view->getParentView())
        if (view == ancestor)
            return true;
    return false;
}

// A point of the frame in the coordinates of view's parent.
CPoint toParentOf(const CView* view, const CFrame* frame, const CPoint& where) noexcept
{
    // With the parent's corner at 100, 50, the frame point 130, 70 becomes 30, 20. A view directly
    // on the frame needs no change, because the frame's own rectangle starts at 0, 0.
    const CView* parent = view->getParentView();
    if (parent == nullptr || parent == frame)
        return where;
    const CRect parentRect = parent->getFrameRect();
    return {where.h - parentRect.left, where.v - parentRect.top};
}
}  // namespace

CFrame::CFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor)
    : CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight()), this), m_hParent(static_cast<HWND>(parent)),
      m_pEditor(editor), m_windowPosition(size.left, size.top)
{
    m_pParentFrame = this;
    CView::setDirty(false);  // the new window's first paint draws all of it
    // GDI+ is taken before the window is created and given back as the destructor's last step,
    // after the views and the window.
    m_bHoldsSession = platform::acquireGdiplus();
    // A handle that is not a window here is offered to the editor, which may supply a host window
    // to use as the parent. If it has none, the parent becomes null and no window is created.
    if (m_hParent != nullptr && !IsWindow(m_hParent))
    {
        auto* base = dynamic_cast<AEffGUIEditor*>(editor);
        m_pHostWindow = base != nullptr ? base->hostWindowFor(parent) : nullptr;
        m_hParent = m_pHostWindow != nullptr ? m_pHostWindow->window() : nullptr;
    }
    if (m_hParent != nullptr)
        createWindow();
}

CFrame::~CFrame()
{
    // Tooltips go first, so that onViewRemoved no longer calls them while the views are being
    // removed.
    if (m_pTooltips != nullptr)
    {
        m_pTooltips->detach();
        m_pTooltips.reset();
    }
    setModalView(nullptr);
    CFrame::removeAll(true);
    destroyWindow();
    if (m_bHoldsSession)
        platform::releaseGdiplus();
}

bool CFrame::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CFrame") == 0 || CViewContainer::isTypeOf(name);
}

bool CFrame::clampToEditorClip(CRect& rect) const
{
    auto* editor = dynamic_cast<AEffGUIEditor*>(m_pEditor);
    ERect clip{};
    if (editor == nullptr || !editor->getEditorClipRect(&clip))
        return false;
    // An all-zero rectangle means no clipping.
    if (clip.top == 0 && clip.left == 0 && clip.bottom == 0 && clip.right == 0)
        return false;
    // The rectangle is cut to the clip, then edges that crossed are pulled together. With a clip
    // from 0 to 100, a rectangle from 120 to 150 first gets left 120 and right 100, then right
    // 120: width zero, not negative.
    rect.left = std::max<CCoord>(rect.left, clip.left);
    rect.top = std::max<CCoord>(rect.top, clip.top);
    rect.right = std::min<CCoord>(rect.right, clip.right);
    rect.bottom = std::min<CCoord>(rect.bottom, clip.bottom);
    rect.bottom = std::max(rect.bottom, rect.top);
    rect.right = std::max(rect.right, rect.left);
    return true;
}

void CFrame::drawRect(CDrawContext* context, const CRect& update)
{
    // Works on a copy, so this overload does not show the caller the clamped area.
    CRect rect = update;
    drawRect(context, rect);
}

void CFrame::drawRect(CDrawContext* context, CRect& update)
{
    m_bFirstDraw = false;
    const COwned<CDrawContext> target =
        context != nullptr ? COwned<CDrawContext>(context) : makeOwned<CDrawContext>(this, nullptr, m_hWnd);

    clampToEditorClip(update);

    // The new clip is the part of update that also lies in the context's existing clip, so a
    // caller's narrower clip still holds. It is restored at the end even when nothing was painted.
    CRect savedClip;
    target->getClipRect(savedClip);
    CRect clip = update;
    clip.bound(savedClip);
    target->setClipRect(clip);
    if (update.getWidth() > 0 && update.getHeight() > 0)
    {
        // The previous context is put back afterwards, so a paint nested in another leaves the
        // outer one current.
        CDrawContext* const outer = std::exchange(m_pPaintContext, target.get());
        CViewContainer::drawRect(target, update);
        if (m_pModalView != nullptr && m_pModalView->checkUpdate(update))
        {
            CRect modalClip = m_pModalView->getViewSize();
            modalClip.bound(clip);
            target->setClipRect(modalClip);
            m_pModalView->drawRect(target, modalClip);
        }
        m_pPaintContext = outer;
    }
    target->setClipRect(savedClip);
}

void CFrame::idle()
{
    // A presenter's windows belong to the thread that opened the editor: other threads' idle
    // calls would draw beside it.
    if (m_pHostWindow != nullptr && !m_pHostWindow->isEditorThread())
        return;
    // Input comes before the redraw so that what it changes is shown in the same idle; present
    // comes last to show the finished drawing.
    if (m_pHostWindow != nullptr)
        m_pHostWindow->dispatchInput();
    redrawDirtyViews();
    if (m_pHostWindow != nullptr && m_hWnd != nullptr)
        m_pHostWindow->present();
}

void CFrame::redrawDirtyViews()
{
    // The modal view's dirty flag is asked for separately from the frame's own.
    if (m_hWnd == nullptr || !(isDirty() || (m_pModalView != nullptr && m_pModalView->isDirty())))
        return;
    CRect area = m_size;
    clampToEditorClip(area);
    // Nothing has been drawn yet, so the dirty flags stay set for a later idle.
    if (area.isEmpty())
        return;
    // On the stack: an idle makes no heap call of the toolkit's. Whoever draws on it within the
    // idle gives back every reference it takes, so the last one is this one.
    CDrawContext context(this, nullptr, m_hWnd);
    context.setClipRect(area);
    CDrawContext* const outer = std::exchange(m_pPaintContext, &context);
    redrawDirty(&context);
    // Views redrawn under the modal view may have painted over it: it goes on top again.
    if (m_pModalView != nullptr)
    {
        CRect modalClip = m_pModalView->getViewSize();
        modalClip.bound(area);
        context.setClipRect(modalClip);
        m_pModalView->drawRect(&context, modalClip);
    }
    m_pPaintContext = outer;
}

void CFrame::invalidRect(const CRect& rect)
{
    if (m_hWnd == nullptr)
        return;
    CRect bounded = rect;
    bounded.normalize();
    const RECT area{bounded.left, bounded.top, bounded.right, bounded.bottom};
    // FALSE leaves the background unerased before the repaint.
    InvalidateRect(m_hWnd, &area, FALSE);
}

bool CFrame::setModalView(CView* view)
{
    // A second modal view is refused with nothing changed, even if it is the one already shown.
    // The current view has to be cleared with null first.
    if (view != nullptr && m_pModalView != nullptr)
        return false;
    if (m_pModalView != nullptr)
    {
        // The local reference keeps the view alive while the frame's pointers to it are cleared
        // and its area is invalidated; releaseView comes after that.
        const COwned<CView> old = std::move(m_pModalView);
        if (m_pCaptureView == old)
            m_pCaptureView = nullptr;
        if (isInside(old, m_pMouseOverView))
            m_pMouseOverView = nullptr;
        old->invalid();
        releaseView(old);
    }
    if (view != nullptr)
    {
        m_pModalView = COwned<CView>(view);
        adoptView(view);
        view->setDirty(true);
        view->invalid();
    }
    return true;
}

int32_t CFrame::getKnobMode() const
{
    return VSTGUIEditorInterface::getKnobMode();
}

void CFrame::beginEdit(int32_t tag)
{
    if (m_pEditor != nullptr)
        m_pEditor->beginEdit(tag);
}

void CFrame::endEdit(int32_t tag)
{
    if (m_pEditor != nullptr)
        m_pEditor->endEdit(tag);
}

void CFrame::setFocusView(CView* view)
{
    // The new view is stored before the old one is told, so getFocusView already answers the new
    // one during looseFocus. Setting the same view again sends no notice.
    CView* old = std::exchange(m_pFocusView, view);
    if (old != nullptr && old != view)
        old->looseFocus();
}

void CFrame::setTooltipSupport(CTooltipSupport* tooltips)
{
    if (m_pTooltips != nullptr)
        m_pTooltips->detach();
    m_pTooltips = COwned<CTooltipSupport>::adopt(tooltips);
}

void CFrame::onViewRemoved(CView* view)
{
    // Testing with isInside also catches a pointer to a view deep within a removed container. The
    // focus is dropped without a looseFocus call.
    if (isInside(view, m_pMouseOverView))
        m_pMouseOverView = nullptr;
    if (isInside(view, m_pFocusView))
        m_pFocusView = nullptr;
    if (isInside(view, m_pCaptureView))
        m_pCaptureView = nullptr;
    if (m_pTooltips != nullptr && isInside(view, m_pTooltips->getCurrentView()))
        m_pTooltips->onMouseMoved(nullptr);
}

bool CFrame::removeView(CView* view, bool withForget)
{
    return CViewContainer::removeView(view, withForget);
}

bool CFrame::removeAll(bool withForget)
{
    return CViewContainer::removeAll(withForget);
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const long& buttons)
{
    if (m_pTooltips != nullptr)
        m_pTooltips->onMouseDown();
    if (m_pModalView != nullptr)
    {
        // A click outside the modal view ends here and does not reach the views beneath it.
        if (!m_pModalView->getMouseEnabled() || !m_pModalView->hitTest(where, buttons))
            return kMouseEventNotHandled;
        CView* modal = m_pModalView;
        CPoint point = where;
        const CMouseEventResult result = modal->onMouseDown(point, buttons);
        // The handler may have closed the modal view or replaced it, so it captures the gesture
        // only if it is still the one shown.
        if (result == kMouseEventHandled && m_pModalView == modal)
            m_pCaptureView = modal;
        return result;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const long& buttons)
{
    // The capture ends before the view is called, so the handler can already start something new.
    if (CView* capture = std::exchange(m_pCaptureView, nullptr))
    {
        CPoint point = where;
        return capture->onMouseUp(point, buttons);
    }
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const long& buttons)
{
    m_mousePosition = where;
    if ((m_pCaptureView != nullptr || m_pMouseDownView != nullptr) && m_pEditor != nullptr)
    {
        // What the gesture changes is shown now, paced by the tick count.
        const DWORD now = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 it is 32, which passes the limit of 30.
        if (now - m_nLastGestureIdle >= kGestureIdleMs)
        {
            m_nLastGestureIdle = now;
            // The move goes first, so the editor's idle that follows can show its effect.
            CMouseEventResult result = dispatchMove(where, buttons);
            m_pEditor->doIdleStuff();
            return result;
        }
    }
    return dispatchMove(where, buttons);
}

CMouseEventResult CFrame::dispatchMove(CPoint& where, const long& buttons)
{
    // A capturing modal view gets every move, even outside its area. While a child has the gesture
    // the hovered view is not updated, so no view is entered or left during a drag.
    if (m_pCaptureView != nullptr)
    {
        CPoint point = where;
        return m_pCaptureView->onMouseMoved(point, buttons);
    }
    if (m_pMouseDownView == nullptr)
        updateMouseOver(where, buttons);
    // Hovering has been updated by now, but views under a modal view get no moves.
    if (m_pModalView != nullptr)
        return kMouseEventNotHandled;
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const long& buttons)
{
    // Cleared before the call, so the view is no longer the hovered one while it handles the exit.
    if (CView* old = std::exchange(m_pMouseOverView, nullptr))
    {
        CPoint point = toParentOf(old, this, where);
        old->onMouseExited(point, buttons);
    }
    if (m_pTooltips != nullptr)
        m_pTooltips->onMouseExited();
    return kMouseEventHandled;
}

void CFrame::updateMouseOver(const CPoint& where, const long& buttons)
{
    CView* view = nullptr;
    if (m_pModalView != nullptr)
        view = m_pModalView->hitTest(where) ? m_pModalView.get() : nullptr;
    else
        view = getViewAt(where, true);
    if (view != m_pMouseOverView)
    {
        // The old view is left before the new one is entered, and the member already names the new
        // view during both calls.
        if (CView* old = std::exchange(m_pMouseOverView, view))
        {
            CPoint point = toParentOf(old, this, where);
            old->onMouseExited(point, buttons);
        }
        if (view != nullptr)
        {
            CPoint point = toParentOf(view, this, where);
            view->onMouseEntered(point, buttons);
        }
    }
    // The member is read again, not the local, because onViewRemoved may have cleared it during
    // the calls above. Tooltips are told on every update, even when the view is the same.
    if (m_pTooltips != nullptr)
        m_pTooltips->onMouseMoved(m_pMouseOverView);
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const long& buttons)
{
    if (m_pModalView != nullptr)
        return m_pModalView->hitTest(where, buttons) && m_pModalView->onWheel(where, distance, buttons);
    return CViewContainer::onWheel(where, distance, buttons);
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode)
{
    // The modal view takes the keys ahead of the focus view, whose pointer is kept for when the
    // modal view closes. With neither, -1 reports the key as unused.
    if (m_pModalView != nullptr)
        return m_pModalView->onKeyDown(keyCode);
    return m_pFocusView != nullptr ? m_pFocusView->onKeyDown(keyCode) : -1;
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode)
{
    if (m_pModalView != nullptr)
        return m_pModalView->onKeyUp(keyCode);
    return m_pFocusView != nullptr ? m_pFocusView->onKeyUp(keyCode) : -1;
}

int32_t CFrame::onNativeCommand(CDrawContext* context, HWND window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // By index: a child leaving the list while it handles the command breaks no iterator.
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        CView* child = m_children[i];
        // Views with the mouse disabled are passed over without being asked.
        if (child != nullptr && child->getMouseEnabled() &&
            child->onNativeCommand(context, window, message, wParam, lParam) == 0)
            break;
    }
    return 0;
}
