// Stand-in of the Win32 window tree: windows keep their state and a pixel
// surface in memory; every message goes to the window's procedure (the class's,
// or the predefined control's own). Handles are pointers to the records,
// checked against the live set on every call.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/window_records_posix.h"

namespace platform::standin
{

// Keeps the in-memory window tree behind the Win32 window calls and turns those calls into changes
// of the records and messages to window procedures. One recursive lock guards the live set, the
// layout counter and the focus, so a function holding it can call another that takes it again. The
// calls look a handle up in the live set under the lock, change or copy what they need, and
// release it before a window procedure runs. Creation puts a record into the set before its first
// message; destruction deletes records after their last one.
std::recursive_mutex& standinLock()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::unordered_set<const CStandInWindow*>& liveWindows()
{
    static std::unordered_set<const CStandInWindow*> windows;
    return windows;
}

std::uint64_t& layoutChanges()
{
    static std::uint64_t s_nChanges = 0;
    return s_nChanges;
}

HWND& focusWindow()
{
    static HWND focus = nullptr;
    return focus;
}

// Only the pointer's value is looked up and nothing is read through it, so the handle of a
// destroyed window can be passed here and gives null.
CStandInWindow* windowOf(HWND handle)
{
    auto* window = reinterpret_cast<CStandInWindow*>(handle);
    return handle != nullptr && liveWindows().count(window) != 0 ? window : nullptr;
}

HWND handleOf(const CStandInWindow* window)
{
    return reinterpret_cast<HWND>(const_cast<CStandInWindow*>(window));
}

int windowWidth(const CStandInWindow& window)
{
    return static_cast<int>(window.rect.right - window.rect.left);
}

int windowHeight(const CStandInWindow& window)
{
    return static_cast<int>(window.rect.bottom - window.rect.top);
}

// Follows hParent whether or not the window is a child, so a popup counts as inside its owner's
// tree. The walk ends at a null or dead parent.
bool insideTree(const CStandInWindow& window, HWND root)
{
    if (root == nullptr)
        return true;
    for (const CStandInWindow* w = &window; w != nullptr; w = windowOf(w->hParent))
    {
        if (handleOf(w) == root)
            return true;
    }
    return false;
}

// Stops at the first window without WS_CHILD, so a popup's answer does not depend on whether its
// owner is shown. A child whose chain ends before a top-level window counts as not shown.
bool shownOnScreen(const CStandInWindow& window)
{
    for (const CStandInWindow* w = &window; w != nullptr; w = windowOf(w->hParent))
    {
        if (!w->bVisible)
            return false;
        if ((w->dwStyle & WS_CHILD) == 0)
            return true;
    }
    return false;
}

// Adds up positions through the child windows and stops after the first top-level one, whose rect
// is already in screen coordinates. A child at (10, 20) in a top-level window at (100, 50) gives
// (110, 70).
POINT screenOrigin(const CStandInWindow& window)
{
    POINT origin{0, 0};
    for (const CStandInWindow* w = &window; w != nullptr;
         w = (w->dwStyle & WS_CHILD) != 0 ? windowOf(w->hParent) : nullptr)
    {
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

// Takes no lock itself. The pixel pointer holds until the surface is resized or the window
// destroyed, so the caller keeps the lock while using it. A live window of zero size still answers
// true, with null bits and zero sizes.
bool windowSurface(HWND handle, CPixelTarget& target)
{
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return false;
    target.pBits = window->surface.empty() ? nullptr : window->surface.data();
    target.nWidth = target.pBits != nullptr ? windowWidth(*window) : 0;
    target.nHeight = target.pBits != nullptr ? windowHeight(*window) : 0;
    // Rows are packed without padding, so the stride equals the width, counted in pixels.
    target.nStride = target.nWidth;
    return true;
}

std::vector<CStandInWindow*> childrenOf(HWND handle)
{
    std::vector<CStandInWindow*> children;
    for (const CStandInWindow* other : liveWindows())
    {
        // The style test leaves out popups, whose hParent is merely their owner.
        if (other->hParent == handle && (other->dwStyle & WS_CHILD) != 0)
            children.push_back(const_cast<CStandInWindow*>(other));
    }
    // The live set has no order of its own; sorting by creation number gives the bottom-to-top
    // order.
    std::sort(children.begin(), children.end(),
              [](const CStandInWindow* a, const CStandInWindow* b) { return a->nOrder < b->nOrder; });
    return children;
}

// Returns a copy made under the lock, so callers can go on using it after another thread or a
// procedure changes the title.
std::u16string windowTitle(HWND handle)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->title : std::u16string();
}

namespace
{

std::u16string widen(LPCSTR text)
{
    if (text == nullptr || *text == 0)
        return {};
    // With length -1 the size counts the terminating null: "OK" gives 3, and the last unit is cut
    // off again below. A failed conversion gives 0, which max raises to 1 so that the final resize
    // yields an empty string instead of wrapping below zero.
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::u16string result(static_cast<std::size_t>(std::max(size, 1)), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, result.data(), size);
    result.resize(result.size() - 1);
    return result;
}

std::u16string classWiden(LPCSTR text)
{
    std::u16string wide;
    // Each byte becomes one code unit, whatever the code page. The cast to unsigned char stops
    // sign extension where char is signed: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

// Titles are handed to the A functions in the ANSI code page.
std::string narrow(const std::u16string& text)
{
    if (text.empty())
        return {};
    // Counts the terminating null just as widen does, and likewise ends with an empty string when
    // the conversion fails.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

// The procedure of a live window, or null.
WNDPROC procedureOf(HWND handle)
{
    // The lock is released on return, so the caller runs the procedure without it.
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->pfnProc : nullptr;
}

// What CreateWindowExA or CreateWindowExW was given, for the record and the
// creation messages.
struct CCreation
{
    std::u16string className;
    std::u16string title;
    DWORD dwStyle;
    RECT rect;
    HWND hParent;
    // Holds the control id when the style has WS_CHILD.
    HMENU hMenu;
    // Points into the stack frame of the CreateWindowEx call, so it is good only until
    // createWindow returns.
    LPARAM nCreateStruct;  // a CREATESTRUCTA or CREATESTRUCTW of the caller's
                           // arguments
};

int sizeOrZero(int size)
{
    return size == CW_USEDEFAULT || size < 0 ? 0 : size;
}

// A default position becomes 0 and a default or negative size becomes 0, so the rect is never
// inverted. Position (10, 20) with size 100 by 30 gives {10, 20, 110, 50}.
RECT creationRect(int x, int y, int width, int height)
{
    const LONG left = x == CW_USEDEFAULT ? 0 : x;
    const LONG top = y == CW_USEDEFAULT ? 0 : y;
    return {left, top, left + sizeOrZero(width), top + sizeOrZero(height)};
}

// Takes the size from the window's rect, so the rect must be updated first and must not be
// inverted. Earlier pixels are not kept: each one is overwritten with the fill value.
void resizeSurface(CStandInWindow& window)
{
    window.surface.assign(static_cast<std::size_t>(windowWidth(window)) * windowHeight(window), 0xFFFFFFFFu);
}

// Builds and registers the record under the lock, then sends the creation messages without it.
// Returns null for an unknown class, a dead parent or a creation the procedure refuses.
HWND createWindow(const CCreation& creation)
{
    HWND handle = nullptr;
    WNDPROC proc = nullptr;
    {
        CStandInLock lock(standinLock());
        EWindowKind kind = EWindowKind::kRegistered;
        // Registered classes are asked first, so one registered under a predefined control's name
        // takes precedence. The kind then stays kRegistered.
        proc = registeredProcedure(creation.className);
        if (proc == nullptr && !predefinedClass(creation.className, kind, proc))
            return nullptr;  // no such class
        const bool child = (creation.dwStyle & WS_CHILD) != 0;
        // A top-level window may have no owner, but an owner that is given must be live too.
        if ((child || creation.hParent != nullptr) && windowOf(creation.hParent) == nullptr)
            return nullptr;  // a child needs a live parent
        // For a child the menu argument carries the control id; other windows get id 0.
        const int id = child ? static_cast<int>(reinterpret_cast<INT_PTR>(creation.hMenu)) : 0;
        auto* window = new CStandInWindow{kind,
                                          creation.className,
                                          proc,
                                          creation.dwStyle,
                                          creation.title,
                                          creation.hParent,
                                          id,
                                          (creation.dwStyle & WS_VISIBLE) != 0,
                                          (creation.dwStyle & WS_DISABLED) == 0,
                                          creation.rect,
                                          {},
                                          {}};
        static std::uint64_t s_nOrder = 0;
        window->nOrder = ++s_nOrder;
        resizeSurface(*window);
        invalidateLocked(*window, nullptr, true);
        // The record must be in the live set before WM_NCCREATE, because the procedure may already
        // pass the handle to other window calls, such as storing its user data.
        liveWindows().insert(window);
        ++layoutChanges();
        handle = handleOf(window);
    }
    // A zero from WM_NCCREATE refuses the window and WM_CREATE is then not sent; -1 from WM_CREATE
    // refuses it as well. Either way DestroyWindow sends the destruction messages and frees the
    // record.
    if (!proc(handle, WM_NCCREATE, 0, creation.nCreateStruct) ||
        proc(handle, WM_CREATE, 0, creation.nCreateStruct) == -1)
    {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

// The window and its descendants, parents before children.
void collectTree(CStandInWindow* window, std::vector<CStandInWindow*>& tree)
{
    tree.push_back(window);
    // The vector serves as its own work queue: the loop starts at the window just added and runs
    // on while new members are appended. If A has children B and C, and B has child D, A comes
    // first, then B and C in either order, then D. Indexing is needed because push_back may move
    // the elements.
    for (std::size_t i = tree.size() - 1; i < tree.size(); ++i)
    {
        for (const CStandInWindow* other : liveWindows())
        {
            // There is no WS_CHILD test here, so owned popups are collected and destroyed along
            // with their owner.
            if (other->hParent == handleOf(tree[i]))
                tree.push_back(const_cast<CStandInWindow*>(other));
        }
    }
}

LONG_PTR getLongPtr(HWND handle, int index)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    if (index == GWLP_USERDATA)
        return window->nUserData;
    if (index == GWLP_WNDPROC)
        return reinterpret_cast<LONG_PTR>(window->pfnProc);
    return 0;
}

// Returns the previous value, which lets a caller that replaces the procedure keep the old one and
// pass messages on to it.
LONG_PTR setLongPtr(HWND handle, int index, LONG_PTR value)
{
    CStandInLock lock(standinLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    if (index == GWLP_USERDATA)
        return std::exchange(window->nUserData, value);
    // A zero procedure is refused, so a live window is not left without one; SendMessageW would
    // otherwise drop its messages.
    if (index == GWLP_WNDPROC && value != 0)
    {
        return reinterpret_cast<LONG_PTR>(std::exchange(window->pfnProc, reinterpret_cast<WNDPROC>(value)));
    }
    return 0;
}

int copyTitle(const std::u16string& title, LPWSTR text, int capacity)
{
    if (text == nullptr || capacity <= 0)
        return 0;
    // The capacity includes the terminating null: "Hello" with capacity 4 is copied as "Hel" and
    // the result is 3.
    const int length = std::min(static_cast<int>(title.size()), capacity - 1);
    std::copy(title.begin(), title.begin() + length, text);
    text[length] = 0;
    return length;
}

BOOL setTitle(HWND handle, std::u16string title)
{
    {
        CStandInLock lock(standinLock());
        CStandInWindow* window = windowOf(handle);
        if (window == nullptr)
            return FALSE;
        window->title = std::move(title);
        // Only predefined controls are repainted for a new title. A registered window gets neither
        // a message nor an update region from this.
        if (window->eKind != EWindowKind::kRegistered)
            invalidateLocked(*window, nullptr, true);
    }
    return TRUE;
}

}  // namespace
}  // namespace platform::standin

using namespace platform::standin;

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    return getLongPtr(window, index);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    return getLongPtr(window, index);
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    return setLongPtr(window, index, value);
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    return setLongPtr(window, index, value);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (className == nullptr || IS_INTRESOURCE(className))
        return nullptr;  // class atoms are not kept
    // The initializers follow the member order of CREATESTRUCT, in which height precedes width and
    // y precedes x. The procedure sees the caller's own narrow strings, while the record keeps
    // widened copies.
    CREATESTRUCTA create{param, instance, menu,        parent,     height,    width,
                         y,     x,        LONG(style), windowName, className, exStyle};
    return createWindow({classWiden(className), widen(windowName), style, creationRect(x, y, width, height), parent,
                         menu, reinterpret_cast<LPARAM>(&create)});
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    if (className == nullptr || IS_INTRESOURCE(className))
        return nullptr;  // class atoms are not kept
    CREATESTRUCTW create{param, instance, menu,        parent,     height,    width,
                         y,     x,        LONG(style), windowName, className, exStyle};
    return createWindow({className, windowName != nullptr ? windowName : u"", style, creationRect(x, y, width, height),
                         parent, menu, reinterpret_cast<LPARAM>(&create)});
}

// Works in three steps: mark the whole tree under the lock, send the messages without it, then
// delete the records under it again. The collected pointers stay good in between because a marked
// window cannot be destroyed by a nested call.
BOOL DestroyWindow(HWND handle)
{
    std::vector<CStandInWindow*> tree;
    {
        CStandInLock lock(standinLock());
        CStandInWindow* window = windowOf(handle);
        // A procedure that calls DestroyWindow on itself or a marked child during these messages
        // gets FALSE, which prevents a second round of messages and a double delete.
        if (window == nullptr || window->bDestroying)
            return FALSE;
        collectTree(window, tree);
        for (CStandInWindow* member : tree)
            member->bDestroying = true;
    }
    // WM_DESTROY from the window down, WM_NCDESTROY from the innermost children
    // up.
    for (CStandInWindow* member : tree)
    {
        // The procedure is looked up anew for each message, since an earlier message may have
        // replaced it.
        if (WNDPROC proc = procedureOf(handleOf(member)))
            proc(handleOf(member), WM_DESTROY, 0, 0);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    {
        if (WNDPROC proc = procedureOf(handleOf(*it)))
            proc(handleOf(*it), WM_NCDESTROY, 0, 0);
    }
    CStandInLock lock(standinLock());
    for (CStandInWindow* member : tree)
    {
        // The focus is cleared without WM_KILLFOCUS, as the window has already had its last
        // message.
        if (focusWindow() == handleOf(member))
            focusWindow() = nullptr;
        // Input and timer state must drop the handle before the record is freed, so that nothing
        // there refers to a dead window.
        forgetWindowInput(handleOf(member));
        forgetWindowTimers(handleOf(member));
        liveWindows().erase(member);
        ++layoutChanges();
        delete member;
    }
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    CStandInLock lock(standinLock());
    return windowOf(handle) != nullptr ? TRUE : FALSE;
}

// For a popup this is its owner, as both are kept in hParent.
HWND GetParent(HWND handle)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->hParent : nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->nId : 0;
}

int GetWindowTextA(HWND handle, LPSTR text, int capacity)
{
    const std::string title = narrow(windowTitle(handle));
    if (text == nullptr || capacity <= 0 || !IsWindow(handle))
        return 0;
    // Counts bytes of the converted title, not UTF-16 units, and may cut the text to leave room
    // for the null.
    const int length = std::min(static_cast<int>(title.size()), capacity - 1);
    std::memcpy(text, title.data(), static_cast<std::size_t>(length));
    text[length] = 0;
    return length;
}

int GetWindowTextW(HWND handle, LPWSTR text, int capacity)
{
    return copyTitle(windowTitle(handle), text, capacity);
}

// Counts UTF-16 units without the terminating null, so a buffer for the whole title needs one
// more.
int GetWindowTextLengthW(HWND handle)
{
    return static_cast<int>(windowTitle(handle).size());
}

BOOL SetWindowTextW(HWND handle, LPCWSTR text)
{
    return setTitle(handle, text != nullptr ? text : u"");
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    return setTitle(handle, widen(text));
}

// Any command other than SW_HIDE shows the window. The result is the window's own earlier flag,
// whereas IsWindowVisible also looks at its ancestors.
BOOL ShowWindow(HWND handle, int command)
{
    CStandInLock lock(standinLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    const bool wasVisible = window->bVisible;
    window->bVisible = command != SW_HIDE;
    if (window->bVisible != wasVisible)
        ++layoutChanges();
    // Only the change from hidden to shown asks for a full repaint; showing a visible window again
    // leaves its update region alone.
    if (window->bVisible && !wasVisible)
        invalidateLocked(*window, nullptr, true);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr && shownOnScreen(*window) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    CStandInWindow* window = nullptr;
    bool wasDisabled = false;
    {
        CStandInLock lock(standinLock());
        window = windowOf(handle);
        if (window == nullptr)
            return FALSE;
        wasDisabled = !window->bEnabled;
        window->bEnabled = enable != FALSE;
        // True only when the state changed: wasDisabled is the opposite of the old flag, so
        // equality means the new flag differs from the old. Enabling a disabled button compares
        // true with true and repaints; enabling an enabled one compares true with false and does
        // not.
        if (window->bEnabled == wasDisabled && window->eKind != EWindowKind::kRegistered)
            invalidateLocked(*window, nullptr, true);
    }
    // Done after the lock is released, because SetFocus sends WM_KILLFOCUS to the window's
    // procedure.
    if (!enable && GetFocus() == handle)
        SetFocus(nullptr);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr && window->bEnabled ? TRUE : FALSE;
}

HWND SetFocus(HWND handle)
{
    HWND previous = nullptr;
    {
        CStandInLock lock(standinLock());
        // A null handle is allowed and takes the focus away from all windows; a dead one leaves
        // the focus as it is.
        if (handle != nullptr && windowOf(handle) == nullptr)
            return nullptr;
        // The focus moves before either message goes out, so a procedure that calls GetFocus
        // during WM_KILLFOCUS already sees the new window.
        previous = std::exchange(focusWindow(), handle);
    }
    // Setting the focus to the window that has it sends nothing. Otherwise the loser is told
    // first, and each message names the other window in wParam.
    if (previous != handle)
    {
        if (previous != nullptr)
            SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
        if (handle != nullptr)
            SendMessageW(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus()
{
    CStandInLock lock(standinLock());
    return focusWindow();
}

// The records have no separate frame, so the client area is as large as the window's whole rect.
BOOL GetClientRect(HWND handle, RECT* rect)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    *rect = {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    const POINT origin = screenOrigin(*window);
    *rect = {origin.x, origin.y, origin.x + windowWidth(*window), origin.y + windowHeight(*window)};
    return TRUE;
}

// Works out the new rect first, then the surface, visibility and layout counter. The z-order
// argument is ignored; siblings stay in creation order.
BOOL SetWindowPos(HWND handle, HWND /*insertAfter*/, int x, int y, int width, int height, UINT flags)
{
    CStandInLock lock(standinLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    RECT rect = window->rect;
    if ((flags & SWP_NOMOVE) == 0)
    {
        // Right and bottom shift by the distance moved before left and top are overwritten, which
        // keeps the size. {10, 10, 110, 60} moved to (30, 5) becomes {30, 5, 130, 55}.
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if ((flags & SWP_NOSIZE) == 0)
    {
        // Measured from the already moved corner. Negative sizes become 0, which resizeSurface
        // relies on.
        rect.right = rect.left + std::max(width, 0);
        rect.bottom = rect.top + std::max(height, 0);
    }
    // Must be compared before the record takes the new rect, or no change would ever show.
    const bool resized =
        rect.right - rect.left != windowWidth(*window) || rect.bottom - rect.top != windowHeight(*window);
    const bool wasVisible = window->bVisible;
    const RECT before = window->rect;
    window->rect = rect;
    if (resized)
    {
        resizeSurface(*window);
        // The old update rectangles belong to the former size, and the fresh surface has lost its
        // content, so the whole window is marked instead.
        window->updateRegion.clear();
        invalidateLocked(*window, nullptr, true);
    }
    if ((flags & SWP_SHOWWINDOW) != 0 && !window->bVisible)
    {
        window->bVisible = true;
        invalidateLocked(*window, nullptr, true);
    }
    // Tested after SWP_SHOWWINDOW, so hiding wins when both flags are given.
    if ((flags & SWP_HIDEWINDOW) != 0)
        window->bVisible = false;
    // A call that ends with the same place, size and visibility does not count as a layout change.
    if (window->bVisible != wasVisible || before.left != rect.left || before.top != rect.top || resized)
        ++layoutChanges();
    return TRUE;
}

// The repaint argument is ignored: a new size repaints the whole window, while a mere move keeps
// its surface and update region.
BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL /*repaint*/)
{
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The reverse of ClientToScreen: with the client origin at (110, 70), screen point (115, 90)
// becomes (5, 20).
BOOL ScreenToClient(HWND handle, POINT* point)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr || point == nullptr)
        return FALSE;
    const POINT origin = screenOrigin(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point)
{
    CStandInLock lock(standinLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr || point == nullptr)
        return FALSE;
    const POINT origin = screenOrigin(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

// Calls the procedure directly on the calling thread and returns its result. A dead or null handle
// gives 0.
LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC proc = procedureOf(handle);
    return proc != nullptr ? proc(handle, message, wParam, lParam) : 0;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(handle, message, wParam, lParam);
}
