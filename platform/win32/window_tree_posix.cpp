// Stand-in of the Win32 window tree: windows hold their state in memory; windows of registered
// classes get their messages through their window procedure, the predefined controls answer
// their own. Handles are pointers to the records, checked against the live set on every call.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/window_records_posix.h"

namespace platform::standin
{

std::mutex& windowLock()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_set<const CStandInWindow*>& liveWindows()
{
    static std::unordered_set<const CStandInWindow*> windows;
    return windows;
}

HWND& focusWindow()
{
    static HWND focus = nullptr;
    return focus;
}

CStandInWindow* windowOf(HWND handle)
{
    auto* window = reinterpret_cast<CStandInWindow*>(handle);
    return liveWindows().count(window) != 0 ? window : nullptr;
}

HWND handleOf(const CStandInWindow* window)
{
    return reinterpret_cast<HWND>(const_cast<CStandInWindow*>(window));
}

namespace
{

std::u16string widen(LPCSTR text)
{
    std::u16string wide;
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

// Titles are kept in the ANSI code page, as the A functions hand them out.
std::string narrow(LPCWSTR text)
{
    if (text == nullptr || *text == 0)
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

// The procedure of a live window of a registered class, or null.
WNDPROC procedureOf(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->pfnProc : nullptr;
}

// What CreateWindowExA or CreateWindowExW was given, for the record and the creation messages.
struct CCreation
{
    std::u16string className;
    std::string title;
    DWORD dwStyle;
    HWND hParent;
    HMENU hMenu;
    LPARAM nCreateStruct; // a CREATESTRUCTA or CREATESTRUCTW of the caller's arguments
};

HWND createWindow(const CCreation& creation)
{
    HWND handle = nullptr;
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(windowLock());
        EWindowKind kind = EWindowKind::kRegistered;
        if (WNDPROC registered = registeredProcedure(creation.className))
            proc = registered;
        else if (sameClass(creation.className, u"BUTTON"))
            kind = EWindowKind::kButton;
        else if (sameClass(creation.className, TOOLTIPS_CLASSW))
            kind = EWindowKind::kTooltips;
        else
            return nullptr; // no such class
        const bool child = (creation.dwStyle & WS_CHILD) != 0;
        if ((child || creation.hParent != nullptr) && windowOf(creation.hParent) == nullptr)
            return nullptr; // a child needs a live parent
        const int id = child ? static_cast<int>(reinterpret_cast<INT_PTR>(creation.hMenu)) : 0;
        auto* window = new CStandInWindow{kind,
                                          creation.className,
                                          proc,
                                          creation.dwStyle,
                                          creation.title,
                                          creation.hParent,
                                          id,
                                          (creation.dwStyle & WS_VISIBLE) != 0,
                                          (creation.dwStyle & WS_DISABLED) == 0};
        liveWindows().insert(window);
        handle = handleOf(window);
    }
    if (proc != nullptr && (!proc(handle, WM_NCCREATE, 0, creation.nCreateStruct) ||
                            proc(handle, WM_CREATE, 0, creation.nCreateStruct) == -1))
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
    for (std::size_t i = tree.size() - 1; i < tree.size(); ++i)
    {
        for (const CStandInWindow* other : liveWindows())
        {
            if (other->hParent == handleOf(tree[i]))
                tree.push_back(const_cast<CStandInWindow*>(other));
        }
    }
}

LONG_PTR getLongPtr(HWND handle, int index)
{
    std::lock_guard<std::mutex> lock(windowLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    if (index == GWLP_USERDATA)
        return window->nUserData;
    if (index == GWLP_WNDPROC)
        return reinterpret_cast<LONG_PTR>(window->pfnProc);
    return 0;
}

LONG_PTR setLongPtr(HWND handle, int index, LONG_PTR value)
{
    std::lock_guard<std::mutex> lock(windowLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    if (index == GWLP_USERDATA)
        return std::exchange(window->nUserData, value);
    if (index == GWLP_WNDPROC && window->eKind == EWindowKind::kRegistered && value != 0)
    {
        return reinterpret_cast<LONG_PTR>(
            std::exchange(window->pfnProc, reinterpret_cast<WNDPROC>(value)));
    }
    return 0;
}

} // namespace
} // namespace platform::standin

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

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param)
{
    if (className == nullptr || IS_INTRESOURCE(className))
        return nullptr; // class atoms are not kept
    CREATESTRUCTA create{param, instance, menu,        parent,     height,    width,
                         y,     x,        LONG(style), windowName, className, exStyle};
    return createWindow({widen(className), windowName != nullptr ? windowName : "", style, parent,
                         menu, reinterpret_cast<LPARAM>(&create)});
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param)
{
    if (className == nullptr || IS_INTRESOURCE(className))
        return nullptr; // class atoms are not kept
    CREATESTRUCTW create{param, instance, menu,        parent,     height,    width,
                         y,     x,        LONG(style), windowName, className, exStyle};
    return createWindow(
        {className, narrow(windowName), style, parent, menu, reinterpret_cast<LPARAM>(&create)});
}

BOOL DestroyWindow(HWND handle)
{
    std::vector<CStandInWindow*> tree;
    {
        std::lock_guard<std::mutex> lock(windowLock());
        CStandInWindow* window = windowOf(handle);
        if (window == nullptr || window->bDestroying)
            return FALSE;
        collectTree(window, tree);
        for (CStandInWindow* member : tree)
            member->bDestroying = true;
    }
    // WM_DESTROY from the window down, WM_NCDESTROY from the innermost children up.
    for (CStandInWindow* member : tree)
    {
        if (WNDPROC proc = procedureOf(handleOf(member)))
            proc(handleOf(member), WM_DESTROY, 0, 0);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    {
        if (WNDPROC proc = procedureOf(handleOf(*it)))
            proc(handleOf(*it), WM_NCDESTROY, 0, 0);
    }
    std::lock_guard<std::mutex> lock(windowLock());
    for (CStandInWindow* member : tree)
    {
        if (focusWindow() == handleOf(member))
            focusWindow() = nullptr;
        liveWindows().erase(member);
        delete member;
    }
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    return windowOf(handle) != nullptr ? TRUE : FALSE;
}

HWND GetParent(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->hParent : nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->nId : 0;
}

int GetWindowTextA(HWND handle, LPSTR text, int capacity)
{
    std::lock_guard<std::mutex> lock(windowLock());
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr || text == nullptr || capacity <= 0)
        return 0;
    const int length = std::min(static_cast<int>(window->title.size()), capacity - 1);
    std::memcpy(text, window->title.data(), static_cast<std::size_t>(length));
    text[length] = 0;
    return length;
}

BOOL ShowWindow(HWND handle, int command)
{
    std::lock_guard<std::mutex> lock(windowLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    const bool wasVisible = window->bVisible;
    window->bVisible = command != SW_HIDE;
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    for (const CStandInWindow* window = windowOf(handle); window != nullptr;
         window = windowOf(window->hParent))
    {
        if (!window->bVisible)
            return FALSE;
        if ((window->dwStyle & WS_CHILD) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    std::lock_guard<std::mutex> lock(windowLock());
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    const bool wasDisabled = !window->bEnabled;
    window->bEnabled = enable != FALSE;
    if (!window->bEnabled && focusWindow() == handle)
        focusWindow() = nullptr;
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr && window->bEnabled ? TRUE : FALSE;
}

HWND SetFocus(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    if (handle != nullptr && windowOf(handle) == nullptr)
        return nullptr;
    return std::exchange(focusWindow(), handle);
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> lock(windowLock());
    return focusWindow();
}

BOOL InvalidateRect(HWND handle, const RECT* /*rect*/, BOOL /*erase*/)
{
    std::lock_guard<std::mutex> lock(windowLock());
    return handle == nullptr || windowOf(handle) != nullptr ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle)
{
    std::lock_guard<std::mutex> lock(windowLock());
    return windowOf(handle) != nullptr ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND notify = nullptr;
    WPARAM command = 0;
    LRESULT result = 0;
    {
        std::unique_lock<std::mutex> lock(windowLock());
        CStandInWindow* window = windowOf(handle);
        if (window == nullptr)
            return 0;
        if (window->eKind == EWindowKind::kRegistered)
        {
            const WNDPROC proc = window->pfnProc;
            lock.unlock();
            return proc(handle, message, wParam, lParam);
        }
        result = controlMessage(*window, message, wParam, lParam, notify, command);
    }
    if (notify != nullptr)
        SendMessageW(notify, WM_COMMAND, command, reinterpret_cast<LPARAM>(handle));
    return result;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(handle, message, wParam, lParam);
}
