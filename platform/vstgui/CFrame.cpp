#include "platform/vstgui/CFrame.h"

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CTextEdit.h"
#include "platform/vstgui/CTooltipSupport.h"
#include "platform/win32/gdiplus_session.h"
#include "platform/win32/module_handle.h"

#include <utility>
#include <cstring>
#include <mutex>

namespace
{
const WCHAR* const kFrameClassName = WIDE_TEXT("SorvaneToolkitFrame");

std::mutex g_classMutex;
int g_nFrameWindows = 0;

bool acquireFrameClass()
{
    const std::lock_guard<std::mutex> lock(g_classMutex);
    if (g_nFrameWindows == 0)
    {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &CFrame::frameWindowProc;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
        windowClass.lpszClassName = kFrameClassName;
        if (RegisterClassW(&windowClass) == 0)
            return false;
    }
    ++g_nFrameWindows;
    return true;
}

void releaseFrameClass()
{
    const std::lock_guard<std::mutex> lock(g_classMutex);
    if (g_nFrameWindows > 0 && --g_nFrameWindows == 0)
        UnregisterClassW(kFrameClassName, platform::moduleInstance());
}

bool isInside(const CView* ancestor, const CView* view) noexcept
{
    for (; view != nullptr; view = view->getParentView())
        if (view == ancestor)
            return true;
    return false;
}

long buttonsFromKeys(WPARAM keys) noexcept
{
    long buttons = 0;
    if ((keys & MK_LBUTTON) != 0)
        buttons |= kLButton;
    if ((keys & MK_RBUTTON) != 0)
        buttons |= kRButton;
    if ((keys & MK_MBUTTON) != 0)
        buttons |= kMButton;
    if ((keys & MK_SHIFT) != 0)
        buttons |= kShift;
    if ((keys & MK_CONTROL) != 0)
        buttons |= kControl;
    if ((GetKeyState(VK_MENU) & 0x8000) != 0)
        buttons |= kAlt;
    return buttons;
}

long buttonOfMessage(UINT message) noexcept
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return kLButton;
    case WM_LBUTTONDBLCLK:
        return kLButton | kDoubleClick;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return kRButton;
    case WM_RBUTTONDBLCLK:
        return kRButton | kDoubleClick;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return kMButton;
    case WM_MBUTTONDBLCLK:
        return kMButton | kDoubleClick;
    default:
        return 0;
    }
}

// Signed client coordinates packed in a mouse message.
CPoint pointOf(LPARAM lParam) noexcept
{
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A point of the frame in the coordinates of view's parent.
CPoint toParentOf(const CView* view, const CFrame* frame, const CPoint& where) noexcept
{
    const CView* parent = view->getParentView();
    if (parent == nullptr || parent == frame)
        return where;
    const CRect parentRect = parent->getFrameRect();
    return {where.h - parentRect.left, where.v - parentRect.top};
}
} // namespace

CFrame::CFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor)
    : CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight()), this),
      m_hParent(static_cast<HWND>(parent)),
      m_pEditor(editor),
      m_windowPosition(size.left, size.top)
{
    m_pParentFrame = this;
    m_bAttached = true;
    m_bHoldsSession = platform::acquireGdiplus();
    if (m_hParent != nullptr)
        createWindow();
}

CFrame::~CFrame()
{
    if (m_pTooltips != nullptr)
    {
        m_pTooltips->detach();
        m_pTooltips->forget();
        m_pTooltips = nullptr;
    }
    setModalView(nullptr);
    CFrame::removeAll(true);
    destroyWindow();
    if (m_bHoldsSession)
        platform::releaseGdiplus();
}

bool CFrame::createWindow()
{
    if (!acquireFrameClass())
        return false;
    m_hWnd = CreateWindowExW(0, kFrameClassName, WIDE_TEXT(""),
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, m_windowPosition.h,
                             m_windowPosition.v, m_size.getWidth(), m_size.getHeight(), m_hParent, nullptr,
                             platform::moduleInstance(), nullptr);
    if (m_hWnd == nullptr)
    {
        releaseFrameClass();
        return false;
    }
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

void CFrame::destroyWindow()
{
    if (m_hWnd == nullptr)
        return;
    const HWND window = m_hWnd;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
    DestroyWindow(window);
    releaseFrameClass();
}

void CFrame::windowDestroyed()
{
    if (m_pTooltips != nullptr)
        m_pTooltips->detach();
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
    releaseFrameClass();
}

CFrame* CFrame::fromWindow(HWND window) noexcept
{
    if (window == nullptr)
        return nullptr;
    return reinterpret_cast<CFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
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
    CRect rect = update;
    drawRect(context, rect);
}

void CFrame::drawRect(CDrawContext* context, CRect& update)
{
    m_bFirstDraw = false;
    CDrawContext* target = context;
    if (target != nullptr)
        target->remember();
    else
        target = new CDrawContext(this, nullptr, m_hWnd);

    clampToEditorClip(update);

    CRect savedClip;
    target->getClipRect(savedClip);
    CRect clip = update;
    clip.bound(savedClip);
    target->setClipRect(clip);
    if (update.getWidth() > 0 && update.getHeight() > 0)
    {
        CDrawContext* const outer = std::exchange(m_pPaintContext, target);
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
    target->forget();
}

void CFrame::idle()
{
    if (m_hWnd == nullptr || !(isDirty() || (m_pModalView != nullptr && m_pModalView->isDirty())))
        return;
    CRect area = m_size;
    clampToEditorClip(area);
    if (area.isEmpty())
        return;
    auto* context = new CDrawContext(this, nullptr, m_hWnd);
    context->setClipRect(area);
    CDrawContext* const outer = std::exchange(m_pPaintContext, context);
    redrawDirty(context);
    if (m_pModalView != nullptr && m_pModalView->isDirty())
    {
        CRect modalClip = m_pModalView->getViewSize();
        modalClip.bound(area);
        context->setClipRect(modalClip);
        m_pModalView->drawRect(context, modalClip);
    }
    m_pPaintContext = outer;
    context->forget();
}

void CFrame::invalidRect(const CRect& rect)
{
    if (m_hWnd == nullptr)
        return;
    CRect bounded = rect;
    bounded.normalize();
    const RECT area{bounded.left, bounded.top, bounded.right, bounded.bottom};
    InvalidateRect(m_hWnd, &area, FALSE);
}

bool CFrame::setModalView(CView* view)
{
    if (view != nullptr && m_pModalView != nullptr)
        return false;
    if (m_pModalView != nullptr)
    {
        CView* old = std::exchange(m_pModalView, nullptr);
        if (m_pCaptureView == old)
            m_pCaptureView = nullptr;
        if (isInside(old, m_pMouseOverView))
            m_pMouseOverView = nullptr;
        old->invalid();
        releaseView(old);
        old->forget();
    }
    if (view != nullptr)
    {
        view->remember();
        m_pModalView = view;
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
    CView* old = std::exchange(m_pFocusView, view);
    if (old != nullptr && old != view)
        old->looseFocus();
}

void CFrame::setTooltipSupport(CTooltipSupport* tooltips)
{
    if (m_pTooltips != nullptr)
    {
        m_pTooltips->detach();
        m_pTooltips->forget();
    }
    m_pTooltips = tooltips;
}

void CFrame::onViewRemoved(CView* view)
{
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
        if (!m_pModalView->getMouseEnabled() || !m_pModalView->hitTest(where, buttons))
            return kMouseEventNotHandled;
        CView* modal = m_pModalView;
        CPoint point = where;
        const CMouseEventResult result = modal->onMouseDown(point, buttons);
        if (result == kMouseEventHandled && m_pModalView == modal)
            m_pCaptureView = modal;
        return result;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const long& buttons)
{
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
    if (m_pCaptureView != nullptr)
    {
        CPoint point = where;
        return m_pCaptureView->onMouseMoved(point, buttons);
    }
    if (m_pMouseDownView == nullptr)
        updateMouseOver(where, buttons);
    if (m_pModalView != nullptr)
        return kMouseEventNotHandled;
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const long& buttons)
{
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
        view = m_pModalView->hitTest(where) ? m_pModalView : nullptr;
    else
        view = getViewAt(where, true);
    if (view != m_pMouseOverView)
    {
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

int32_t CFrame::onNativeCommand(CDrawContext* context, HWND window, uint32_t message, WPARAM wParam,
                                LPARAM lParam)
{
    // Children may leave the list while they handle the command: walk a snapshot by index.
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        CView* child = m_children[i];
        if (child != nullptr && child->getMouseEnabled() &&
            child->onNativeCommand(context, window, message, wParam, lParam) == 0)
            break;
    }
    return 0;
}

LRESULT CFrame::frameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CFrame* frame = fromWindow(window);
    if (frame == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);

    switch (message)
    {
    case WM_PAINT:
    {
        if (GetUpdateRect(window, nullptr, FALSE) == 0)
            return 0;
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        auto* context = new CDrawContext(frame, dc, window);
        CRect update(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
        frame->drawRect(context, update);
        context->forget();
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
    {
        // An open text field hears that its edit window lost the focus.
        CTextEdit* edit = frame->m_pActiveEdit;
        if (edit != nullptr && reinterpret_cast<HWND>(lParam) == edit->getEditWindow())
        {
            if (HIWORD(wParam) == EN_KILLFOCUS)
                edit->looseFocus();
            return 0;
        }
        const HDC dc = GetDC(window);
        auto* context = new CDrawContext(frame, dc, window);
        frame->onNativeCommand(context, window, message, wParam, lParam);
        context->forget();
        ReleaseDC(window, dc);
        return 0;
    }
    case WM_CTLCOLOREDIT:
    {
        CTextEdit* edit = frame->m_pActiveEdit;
        if (edit != nullptr && reinterpret_cast<HWND>(lParam) == edit->getEditWindow())
            return reinterpret_cast<LRESULT>(edit->editBackgroundBrush(reinterpret_cast<HDC>(wParam)));
        break;
    }
    case WM_ERASEBKGND:
        return 1; // the frame paints every pixel
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    {
        SetFocus(window);
        CPoint where = pointOf(lParam);
        const long buttons = buttonsFromKeys(wParam) | buttonOfMessage(message);
        if (frame->onMouseDown(where, buttons) == kMouseEventHandled)
            SetCapture(window);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        CPoint where = pointOf(lParam);
        const long buttons = buttonsFromKeys(wParam) | buttonOfMessage(message);
        frame->onMouseUp(where, buttons);
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        if (!frame->m_bTrackingLeave)
        {
            TRACKMOUSEEVENT track{};
            track.cbSize = sizeof(track);
            track.dwFlags = TME_LEAVE;
            track.hwndTrack = window;
            frame->m_bTrackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        CPoint where = pointOf(lParam);
        frame->onMouseMoved(where, buttonsFromKeys(wParam));
        return 0;
    }
    case WM_MOUSELEAVE:
    {
        frame->m_bTrackingLeave = false;
        CPoint where = frame->m_mousePosition;
        frame->onMouseExited(where, 0);
        return 0;
    }
    case WM_MOUSEWHEEL:
    {
        const CPoint packed = pointOf(lParam);
        POINT screen{packed.h, packed.v};
        ScreenToClient(window, &screen);
        const CPoint where(screen.x, screen.y);
        const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        frame->onWheel(where, distance, buttonsFromKeys(GET_KEYSTATE_WPARAM(wParam)));
        return 0;
    }
    case WM_TIMER:
        if (wParam == CTooltipSupport::kTimerId && frame->m_pTooltips != nullptr)
        {
            frame->m_pTooltips->onTimer();
            return 0;
        }
        break;
    case WM_DESTROY:
        frame->windowDestroyed();
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
