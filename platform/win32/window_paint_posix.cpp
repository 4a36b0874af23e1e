// Stand-in of Win32 painting: each window's update region as a list of
// rectangles inside its client area, WM_PAINT for windows that have one,
// BeginPaint's context clipped to it, window device contexts, the parts drawn
// into, and the compositing of a window with its children for reading pixels
// back, whole or where they were drawn into.
#include <algorithm>
#include <utility>

#include "platform/win32/standin_test_posix.h"
#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

// Inverted rectangles count as empty too, which is what lets intersection skip a check of its own.
bool isEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Disjoint inputs give an inverted rectangle, so results go through isEmpty before use: {0, 0, 10,
// 10} and {20, 0, 30, 10} give {20, 0, 10, 10}.
RECT intersection(const RECT& a, const RECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

RECT clientRect(const CStandInWindow& window)
{
    return {0, 0, windowWidth(window), windowHeight(window)};
}

// One box around the whole list, all zero for an empty list. It may cover ground outside the
// region: {0, 0, 10, 10} and {20, 5, 30, 40} give {0, 0, 30, 40}.
RECT bounds(const std::vector<RECT>& region)
{
    RECT box{0, 0, 0, 0};
    for (const RECT& r : region)
    {
        box = isEmpty(box) ? r
                           : RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                                  std::max(box.bottom, r.bottom)};
    }
    return box;
}

// The parts of r outside cut: up to four rectangles.
void subtract(const RECT& r, const RECT& cut, std::vector<RECT>& out)
{
    const RECT inner = intersection(r, cut);
    if (isEmpty(inner))
    {
        out.push_back(r);
        return;
    }
    // Full-width strips above and below the cut, then left and right pieces of the cut's height,
    // so no two overlap. Cutting {20, 30, 60, 70} from {0, 0, 100, 100} leaves {0, 0, 100, 30},
    // {0, 70, 100, 100}, {0, 30, 20, 70} and {60, 30, 100, 70}. A cut that covers r leaves
    // nothing.
    const RECT pieces[] = {{r.left, r.top, r.right, inner.top},
                           {r.left, inner.bottom, r.right, r.bottom},
                           {r.left, inner.top, inner.left, inner.bottom},
                           {inner.right, inner.top, r.right, inner.bottom}};
    for (const RECT& piece : pieces)
    {
        if (!isEmpty(piece))
            out.push_back(piece);
    }
}

// Counts the live windows up the hParent chain, 0 for a window without one; paintPendingWindows
// sorts by it.
int depthOf(const CStandInWindow& window)
{
    int depth = 0;
    for (const CStandInWindow* w = windowOf(window.hParent); w != nullptr; w = windowOf(w->hParent))
        ++depth;
    return depth;
}

// An empty side is ignored rather than merged; otherwise an all-zero rectangle would stretch the
// box to the origin. {0, 0, 0, 0} with {5, 5, 9, 9} gives {5, 5, 9, 9}.
RECT enclosing(const RECT& a, const RECT& b)
{
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The child of the window next above the one of creation order after (0: the
// lowest), or null; with the lock held.
const CStandInWindow* nextChild(HWND window, std::uint64_t after)
{
    const CStandInWindow* next = nullptr;
    // Scans the live windows for the smallest order above the given one, so the list need not be
    // sorted. With children of orders 3, 7 and 9, passing 3 finds 7 and passing 9 finds null.
    for (const CStandInWindow* other : liveWindows())
    {
        if (other->hParent == window && (other->dwStyle & WS_CHILD) != 0 && other->nOrder > after &&
            (next == nullptr || other->nOrder < next->nOrder))
            next = other;
    }
    return next;
}

// Copies the window's surface into out at (x, y), inside limit, then its
// visible children.
void composite(const CStandInWindow& window, CWindowPixels& out, LONG x, LONG y, RECT limit)
{
    // The clipped area is also the limit handed to the children, so a descendant cannot draw
    // outside any of its ancestors.
    const RECT area = intersection(limit, {x, y, x + windowWidth(window), y + windowHeight(window)});
    if (isEmpty(area))
        return;
    for (LONG row = area.top; row < area.bottom; ++row)
    {
        // Rows and columns are taken back to the window's own origin: for a window at (10, 5) that
        // is 40 wide, row 7 and column 12 start at 2 * 40 + 2 = 82. The surface must therefore be
        // exactly windowWidth wide.
        const std::uint32_t* from =
            window.surface.data() + static_cast<std::size_t>(row - y) * windowWidth(window) + (area.left - x);
        std::copy(from, from + (area.right - area.left),
                  out.pixels.data() + static_cast<std::size_t>(row) * out.nWidth + area.left);
    }
    // Sibling by sibling rather than through a list: nothing is allocated.
    for (const CStandInWindow* child = nextChild(handleOf(&window), 0); child != nullptr;
         child = nextChild(handleOf(&window), child->nOrder))
    {
        // A hidden child is skipped with its whole subtree. Later siblings are copied over earlier
        // ones, which gives the stacking order.
        if (child->bVisible)
            composite(*child, out, x + child->rect.left, y + child->rect.top, area);
    }
}

// Composites area of root's client area again, opaque; adds it to renewed.
void renew(const CStandInWindow& root, CWindowPixels& picture, RECT area, std::vector<RECT>& renewed)
{
    // The picture must already have root's size, because rows are addressed by its width and the
    // area is clipped to root alone.
    area = intersection(area, clientRect(root));
    if (isEmpty(area))
        return;
    composite(root, picture, 0, 0, area);
    for (LONG row = area.top; row < area.bottom; ++row)
    {
        std::uint32_t* pixels = picture.pixels.data() + static_cast<std::size_t>(row) * picture.nWidth;
        for (LONG x = area.left; x < area.right; ++x)
            pixels[x] |= 0xFF000000u;  // window pixels are opaque
    }
    renewed.push_back(area);
}

// The part of root's client area that window's drawn part lies in; false when
// window is no child of root's, at any depth. With the lock held.
bool drawnInside(const CStandInWindow& window, HWND root, RECT& area)
{
    area = window.drawn;
    // Climbs parent by parent, shifting the area into the parent's coordinates and cutting it
    // there: {0, 0, 10, 10} in a child at (30, 40) becomes {30, 40, 40, 50}. For root itself the
    // loop does not run. The area may end up empty although the answer is true; renew ignores it
    // then.
    for (const CStandInWindow* w = &window; handleOf(w) != root;)
    {
        // A window without WS_CHILD ends the climb even if it has an hParent, matching nextChild,
        // which leaves such windows out of the composite.
        const CStandInWindow* parent = (w->dwStyle & WS_CHILD) != 0 ? windowOf(w->hParent) : nullptr;
        if (parent == nullptr)
            return false;
        area = intersection(
            {area.left + w->rect.left, area.top + w->rect.top, area.right + w->rect.left, area.bottom + w->rect.top},
            clientRect(*parent));
        w = parent;
    }
    return true;
}

}  // namespace

void invalidateLocked(CStandInWindow& window, const RECT* rect, bool erase)
{
    const RECT area = rect != nullptr ? intersection(*rect, clientRect(window)) : clientRect(window);
    if (isEmpty(area))
        return;
    // Rectangles are appended without merging, so the list may hold overlaps. An erase request
    // sticks until BeginPaint takes it, even if later calls ask for none.
    window.updateRegion.push_back(area);
    window.bEraseRequested = window.bEraseRequested || erase;
}

void noteWindowDrawing(CStandInWindow& window, const CClip& clip, const RECT& area)
{
    // A limited clip counts by its bounding box, so the drawn part may be larger than what was
    // touched but does not miss any of it. A limited clip without rectangles adds nothing.
    const RECT limit = intersection(area, clip.bLimited ? bounds(clip.rects) : clientRect(window));
    window.drawn = enclosing(window.drawn, intersection(limit, clientRect(window)));
}

// Collects the windows under the lock and paints them after it. Windows invalidated by the
// painting itself are not added to this round, and the answer counts the WM_PAINT messages sent.
int paintPendingWindows(HWND root)
{
    std::vector<std::pair<int, HWND>> pending;
    {
        CStandInLock lock(standinLock());
        for (const CStandInWindow* window : liveWindows())
        {
            if (!window->updateRegion.empty() && shownOnScreen(*window) && insideTree(*window, root))
                pending.emplace_back(depthOf(*window), handleOf(window));
        }
    }
    // Parents paint before their descendants; windows of equal depth keep the order of
    // liveWindows.
    std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int painted = 0;
    for (const auto& [depth, handle] : pending)
    {
        // An earlier window's procedure may have destroyed this one since the list was made.
        if (IsWindow(handle))
        {
            SendMessageW(handle, WM_PAINT, 0, 0);
            ++painted;
        }
    }
    return painted;
}

// Composites everything afresh and leaves the windows' drawn parts in place, so a later
// refreshWindowPixels still finds them.
bool readWindowPixels(HWND handle, CWindowPixels& out)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return false;
    out.nWidth = windowWidth(*window);
    out.nHeight = windowHeight(*window);
    out.pixels.assign(static_cast<std::size_t>(out.nWidth) * out.nHeight, 0);
    composite(*window, out, 0, 0, clientRect(*window));
    for (std::uint32_t& pixel : out.pixels)
        pixel |= 0xFF000000u;  // window pixels are opaque
    return true;
}

bool refreshWindowPixels(HWND handle, CWindowPixels& picture, std::vector<RECT>& renewed)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return false;
    // Drawn parts suffice only while the picture has the window's size and the layout counter it
    // was made with; otherwise old pixels could stay where a window was, and the whole picture is
    // redone.
    const bool whole = picture.nWidth != windowWidth(*window) || picture.nHeight != windowHeight(*window) ||
                       picture.pixels.empty() || picture.nLayout != layoutChanges();
    for (const CStandInWindow* member : liveWindows())
    {
        RECT area{0, 0, 0, 0};
        if (isEmpty(member->drawn) || !drawnInside(*member, handle, area))
            continue;
        // Cleared in the whole case too, since the full composite below covers it. The next
        // refresh then finds just what was drawn after this one. Windows outside this tree keep
        // theirs.
        const_cast<CStandInWindow*>(member)->drawn = {0, 0, 0, 0};
        if (!whole)
            renew(*window, picture, area, renewed);
    }
    if (whole)
    {
        picture.nWidth = windowWidth(*window);
        picture.nHeight = windowHeight(*window);
        picture.nLayout = layoutChanges();
        picture.pixels.assign(static_cast<std::size_t>(picture.nWidth) * picture.nHeight, 0);
        // Like the partial case this appends to renewed, which is not emptied here, so the caller
        // decides when to clear it.
        renew(*window, picture, clientRect(*window), renewed);
    }
    return true;
}

}  // namespace platform::standin

using namespace platform::standin;

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    CStandInLock lock(standinLock());
    if (handle == nullptr)
    {
        // A null handle invalidates the whole client area of the live windows and ignores the
        // rectangle.
        for (const CStandInWindow* window : liveWindows())
            invalidateLocked(*const_cast<CStandInWindow*>(window), nullptr, erase != FALSE);
        return TRUE;
    }
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    invalidateLocked(*window, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect)
{
    CStandInLock lock(standinLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    if (rect == nullptr)
    {
        window->updateRegion.clear();
        return TRUE;
    }
    // Each stored rectangle is replaced by its pieces outside the validated one, so the list can
    // grow as the covered area shrinks.
    std::vector<RECT> remaining;
    for (const RECT& r : window->updateRegion)
        subtract(r, *rect, remaining);
    window->updateRegion = std::move(remaining);
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, void* /*region*/, UINT flags)
{
    // Invalidating comes first so that an update asked for in the same call already paints the new
    // area. RDW_ERASE counts only together with RDW_INVALIDATE.
    if ((flags & RDW_INVALIDATE) != 0 && !InvalidateRect(handle, rect, (flags & RDW_ERASE) != 0))
        return FALSE;
    if ((flags & RDW_UPDATENOW) != 0)
        UpdateWindow(handle);
    return TRUE;
}

BOOL UpdateWindow(HWND handle)
{
    bool paint = false;
    {
        CStandInLock lock(standinLock());
        const CStandInWindow* window = windowOf(handle);
        if (window == nullptr)
            return FALSE;
        // Decided under the lock, sent after it. An empty region or a window not shown means no
        // message, and the call still answers TRUE.
        paint = !window->updateRegion.empty() && shownOnScreen(*window);
    }
    if (paint)
        SendMessageW(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, RECT* rect, BOOL /*erase*/)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    // Reports the region's bounding box and leaves the region as it is; rect may be null when just
    // the answer matters.
    const RECT box = bounds(window->updateRegion);
    if (rect != nullptr)
        *rect = box;
    return isEmpty(box) ? FALSE : TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    if (paint == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    HDC context = nullptr;
    bool erase = false;
    {
        CStandInLock lock(standinLock());
        CStandInWindow* window = windowOf(handle);
        if (window == nullptr)
            return nullptr;
        // The region moves into the clip before any painting, so what is invalidated meanwhile
        // starts a new region and is painted later. The clear makes the moved-from list certain to
        // be empty.
        CClip clip{true, std::move(window->updateRegion)};
        window->updateRegion.clear();
        erase = std::exchange(window->bEraseRequested, false);
        paint->rcPaint = bounds(clip.rects);
        context = createWindowContext(handle, &clip);
    }
    paint->hdc = context;
    // Sent without the lock and after hdc is set. A procedure that answers 0 did not erase, so
    // fErase tells the painter to do it.
    if (context != nullptr && erase)
        paint->fErase = SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0) == 0;
    return context;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    // Just releases the context; the update region was already taken by BeginPaint. A null hdc
    // from a failed BeginPaint is passed over.
    if (paint != nullptr && paint->hdc != nullptr)
        ReleaseDC(handle, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND handle)
{
    CStandInLock lock(standinLock());
    return windowOf(handle) != nullptr ? createWindowContext(handle, nullptr) : nullptr;
}

int ReleaseDC(HWND handle, HDC context)
{
    CStandInLock lock(standinLock());
    // A context is released only through the window it was made for; a mismatch answers 0 and
    // leaves it alive.
    if (context == nullptr || contextWindow(context) != handle)
        return 0;
    return DeleteDC(context) ? 1 : 0;
}
