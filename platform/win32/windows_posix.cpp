// Stand-in of the Win32 windows the product uses: windows hold their state in memory and draw
// nothing; windows of registered classes get their messages through their window procedure.
// Handles are pointers to the records below, checked against the live set on every call.
// Window procedures are called without the stand-in's lock held, so they may call back.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/win32/win32_api.h"

namespace
{

// Decides who answers a message in SendMessageW: buttons and tooltips are handled by code here,
// registered windows by their own procedure.
enum class EWindowKind
{
    kButton,
    kTooltips,
    kRegistered
};

// Names are unique without regard to ASCII case and pfnProc is never null, because registerClass
// refuses anything else.
struct CRegisteredClass
{
    std::u16string name;
    WNDPROC pfnProc;
};

// The address of a record is the handle callers get. createWindow fills the first nine fields by
// position, so a field added or moved among them must be matched there. A record lives until
// DestroyWindow has sent its last message.
struct CStandInWindow
{
    EWindowKind eKind;
    std::u16string className;
    WNDPROC pfnProc; // registered classes only
    DWORD dwStyle;
    std::string title;
    // The owner, if any, for a window without WS_CHILD; collectTree follows both links alike, so
    // owned windows go down with their owner.
    HWND hParent;
    int nId;
    // The window's own flag only; IsWindowVisible also asks the parents.
    bool bVisible;
    bool bEnabled;
    LONG_PTR nUserData = 0;
    WPARAM nCheck = BST_UNCHECKED;
    bool bPushed = false;
    WPARAM hFont = 0;
    int nTools = 0;
    // Set on a whole tree before its first WM_DESTROY, so a second DestroyWindow on the same
    // window returns FALSE.
    bool bDestroying = false;
};

// Guards the variables below and the fields of the records. It is not recursive, so calling a
// window procedure, or a function here that locks, while holding it would deadlock.
std::mutex g_mutex;
std::unordered_set<const CStandInWindow*> g_windows;
std::vector<CRegisteredClass> g_classes;
HWND g_hFocus = nullptr;

// The caller holds g_mutex. The pointer is only looked up, not followed, so null or a stale handle
// gives null. Use the result only under the same lock, since DestroyWindow on another thread
// deletes records.
CStandInWindow* windowOf(HWND handle)
{
    auto* window = reinterpret_cast<CStandInWindow*>(handle);
    return g_windows.count(window) != 0 ? window : nullptr;
}

HWND handleOf(const CStandInWindow* window)
{
    return reinterpret_cast<HWND>(const_cast<CStandInWindow*>(window));
}

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Only ASCII letters ignore case, so "button" matches BUTTON while accented letters must be
// identical.
bool sameClass(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return lowerAscii(x) == lowerAscii(y); });
}

// Each byte becomes the code unit of the same number, and null gives an empty name. The cast keeps
// byte 0xE9 as 0x00E9, where a signed char would be extended to 0xFFE9.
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
    // With length -1 the size counts the terminating zero: "abc" gives 4 and the last resize
    // leaves 3. A failed conversion gives 0, which max raises to 1, so the resize cannot go below
    // zero and the result is empty.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

// The caller holds g_mutex. The result points into g_classes and goes stale at the next
// registration or removal.
const CRegisteredClass* findClass(const std::u16string& name)
{
    for (const CRegisteredClass& entry : g_classes)
    {
        if (sameClass(entry.name, name))
            return &entry;
    }
    return nullptr;
}

// The procedure of a live window of a registered class, or null.
WNDPROC procedureOf(HWND handle)
{
    // The lock ends on return, so the caller can run the procedure without it. Reading the field
    // for each message lets a procedure replaced through SetWindowLongPtr take effect at the next
    // one.
    std::lock_guard<std::mutex> lock(g_mutex);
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

// Adds the record under the lock, then sends the creation messages without it. The window is live
// before WM_NCCREATE, so its procedure can already use the handle, for example to store user data.
HWND createWindow(const CCreation& creation)
{
    HWND handle = nullptr;
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        EWindowKind kind = EWindowKind::kRegistered;
        // Registered names cannot hide the built-in ones, since registerClass refuses those. For
        // buttons and tooltips proc stays null, so they get no creation messages.
        if (const CRegisteredClass* registered = findClass(creation.className))
            proc = registered->pfnProc;
        else if (sameClass(creation.className, u"BUTTON"))
            kind = EWindowKind::kButton;
        else if (sameClass(creation.className, TOOLTIPS_CLASSW))
            kind = EWindowKind::kTooltips;
        else
            return nullptr; // no such class
        const bool child = (creation.dwStyle & WS_CHILD) != 0;
        // Null is not in the live set, so a WS_CHILD window without a parent fails here. A
        // top-level window may pass null, but an owner it names must be live.
        if ((child || creation.hParent != nullptr) && windowOf(creation.hParent) == nullptr)
            return nullptr; // a child needs a live parent
        // For a child the menu argument carries the control id that later goes into WM_COMMAND;
        // for other windows it is a menu and the id stays 0.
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
        g_windows.insert(window);
        handle = handleOf(window);
    }
    // WM_CREATE is sent only if WM_NCCREATE returned nonzero. A refusal at either step goes
    // through DestroyWindow, so the procedure still gets WM_DESTROY and WM_NCDESTROY and can free
    // what it has set up.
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
    // The list grows while it is walked: each window found is appended and later searched for
    // children of its own. A dialog with a panel holding a button adds the panel, then the button,
    // then nothing. Indices are used because push_back may move the elements. The caller holds
    // g_mutex.
    for (std::size_t i = tree.size() - 1; i < tree.size(); ++i)
    {
        for (const CStandInWindow* other : g_windows)
        {
            if (other->hParent == handleOf(tree[i]))
                tree.push_back(const_cast<CStandInWindow*>(other));
        }
    }
}

// The highest check value a style accepts, to which BM_SETCHECK clamps: 2 sent to a
// BS_AUTOCHECKBOX is stored as 1, and to a push button as 0.
WPARAM maxCheck(DWORD style)
{
    switch (style & BS_TYPEMASK)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED; // push buttons show no check
    }
}

// A click as the button's own mouse handling makes it: focus, the automatic kinds' new check,
// then BN_CLICKED to the parent (sent by the caller, without the lock).
void clickLocked(CStandInWindow& window)
{
    g_hFocus = handleOf(&window);
    switch (window.dwStyle & BS_TYPEMASK)
    {
    case BS_AUTOCHECKBOX:
        window.nCheck = window.nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTORADIOBUTTON:
        window.nCheck = BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        // Steps from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
        window.nCheck = (window.nCheck + 1) % 3;
        break;
    default:
        break;
    }
}

// Runs under the lock SendMessageW holds, so it must not send messages itself.
LRESULT buttonMessage(CStandInWindow& window, UINT message, WPARAM wParam)
{
    switch (message)
    {
    case BM_GETCHECK:
        return static_cast<LRESULT>(window.nCheck);
    case BM_SETCHECK:
        window.nCheck = std::min(wParam, maxCheck(window.dwStyle));
        return 0;
    case BM_GETSTATE:
        // The check value and BST_PUSHED use different bits, so a checked button held down gives 1
        // | 4 = 5.
        return static_cast<LRESULT>(window.nCheck | (window.bPushed ? BST_PUSHED : 0));
    case BM_SETSTATE:
        window.bPushed = wParam != 0;
        return 0;
    default:
        return 0;
    }
}

LRESULT tooltipMessage(CStandInWindow& window, UINT message, LPARAM lParam)
{
    switch (message)
    {
    case TTM_ADDTOOLW:
    {
        const auto* tool = reinterpret_cast<const TOOLINFOW*>(lParam);
        // The oldest, shortest TOOLINFOW layout is accepted as well as longer ones. Only the
        // number of tools is kept, not their contents.
        if (tool == nullptr || tool->cbSize < TTTOOLINFOW_V1_SIZE)
            return FALSE;
        ++window.nTools;
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return window.nTools;
    default:
        return 0;
    }
}

// The atom comes from the number of registered classes, the first being 0xC001, and 0 means
// refused. createWindow finds classes by name, not by atom.
ATOM registerClass(std::u16string name, WNDPROC proc)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A null procedure must be refused here, because SendMessageW calls the procedure of a
    // registered window without testing it.
    if (name.empty() || proc == nullptr || findClass(name) != nullptr ||
        sameClass(name, u"BUTTON") || sameClass(name, TOOLTIPS_CLASSW))
    {
        return 0;
    }
    g_classes.push_back({std::move(name), proc});
    return static_cast<ATOM>(0xC000 + g_classes.size());
}

BOOL unregisterClass(const std::u16string& name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto found =
        std::find_if(g_classes.begin(), g_classes.end(),
                     [&](const CRegisteredClass& c) { return sameClass(c.name, name); });
    if (found == g_classes.end())
        return FALSE;
    // A window in the middle of DestroyWindow is still in the set, so unregistering its class from
    // its own WM_NCDESTROY handler fails.
    for (const CStandInWindow* window : g_windows)
    {
        if (sameClass(window->className, name))
            return FALSE; // windows of the class still exist
    }
    g_classes.erase(found);
    return TRUE;
}

// A result of 0 can mean a dead handle, an unsupported index or a stored 0; callers cannot tell
// these apart.
LONG_PTR getLongPtr(HWND handle, int index)
{
    std::lock_guard<std::mutex> lock(g_mutex);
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
    std::lock_guard<std::mutex> lock(g_mutex);
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    if (index == GWLP_USERDATA)
        return std::exchange(window->nUserData, value);
    // Only registered windows can have their procedure replaced, and null is refused so that
    // pfnProc stays callable. The change applies to this window, not to its class.
    if (index == GWLP_WNDPROC && window->eKind == EWindowKind::kRegistered && value != 0)
    {
        return reinterpret_cast<LONG_PTR>(
            std::exchange(window->pfnProc, reinterpret_cast<WNDPROC>(value)));
    }
    return 0;
}

} // namespace

// Only the name and the procedure are kept; the other fields of the structure are ignored.
ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr)
        return 0;
    return registerClass(windowClass->lpszClassName, windowClass->lpfnWndProc);
}

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr)
        return 0;
    return registerClass(widen(windowClass->lpszClassName), windowClass->lpfnWndProc);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE /*instance*/)
{
    return className != nullptr ? unregisterClass(className) : FALSE;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE /*instance*/)
{
    return className != nullptr ? unregisterClass(widen(className)) : FALSE;
}

// A procedure that passes its messages on here lets creation succeed: createWindow needs nonzero
// for WM_NCCREATE and anything but -1 for WM_CREATE.
LRESULT DefWindowProcW(HWND /*window*/, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return message == WM_NCCREATE ? TRUE : 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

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
    // Filled by position in the field order of CREATESTRUCTA, which differs from the parameter
    // order. It lives in this stack frame, so a procedure must not keep the pointer after the
    // creation messages.
    CREATESTRUCTA create{param, instance, menu,        parent,     height,    width,
                         y,     x,        LONG(style), windowName, className, exStyle};
    // Position, size and extended style reach only the creation messages; the record does not hold
    // them.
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
    // A null window name becomes an empty title in the record, while the procedure still sees the
    // null in the CREATESTRUCTW.
    return createWindow(
        {className, narrow(windowName), style, parent, menu, reinterpret_cast<LPARAM>(&create)});
}

BOOL DestroyWindow(HWND handle)
{
    std::vector<CStandInWindow*> tree;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        CStandInWindow* window = windowOf(handle);
        if (window == nullptr || window->bDestroying)
            return FALSE;
        // Collecting and marking happen in one locked step, so no other thread can begin
        // destroying a member in between.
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
    // Records are freed only after both rounds, so a handler can still call GetParent or read its
    // user data during WM_NCDESTROY.
    std::lock_guard<std::mutex> lock(g_mutex);
    for (CStandInWindow* member : tree)
    {
        // The focus must not keep the address of a freed record, which a later window could be
        // given as its handle.
        if (g_hFocus == handleOf(member))
            g_hFocus = nullptr;
        g_windows.erase(member);
        delete member;
    }
    return TRUE;
}

BOOL IsWindow(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return windowOf(handle) != nullptr ? TRUE : FALSE;
}

HWND GetParent(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->hParent : nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr ? window->nId : 0;
}

int GetWindowTextA(HWND handle, LPSTR text, int capacity)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const CStandInWindow* window = windowOf(handle);
    if (window == nullptr || text == nullptr || capacity <= 0)
        return 0;
    // One byte is kept for the terminating zero: "Volume" with capacity 4 gives "Vol" and returns
    // 3, and capacity 1 gives an empty string.
    const int length = std::min(static_cast<int>(window->title.size()), capacity - 1);
    std::memcpy(text, window->title.data(), static_cast<std::size_t>(length));
    text[length] = 0;
    return length;
}

BOOL ShowWindow(HWND handle, int command)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    const bool wasVisible = window->bVisible;
    // Any command other than SW_HIDE shows the window. The result tells whether it was visible
    // before, not whether the call worked.
    window->bVisible = command != SW_HIDE;
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Walks up until a hidden window or the first one without WS_CHILD, so a hidden panel hides
    // its visible button. An owner is not asked.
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
    std::lock_guard<std::mutex> lock(g_mutex);
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    // The result is the earlier state: TRUE means the window was disabled before, and FALSE also
    // stands for a dead handle.
    const bool wasDisabled = !window->bEnabled;
    window->bEnabled = enable != FALSE;
    if (!window->bEnabled && g_hFocus == handle)
        g_hFocus = nullptr;
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const CStandInWindow* window = windowOf(handle);
    return window != nullptr && window->bEnabled ? TRUE : FALSE;
}

// Null clears the focus, and a dead handle leaves it as it was. A null result means failure or
// that nothing had the focus. No focus messages are sent.
HWND SetFocus(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (handle != nullptr && windowOf(handle) == nullptr)
        return nullptr;
    return std::exchange(g_hFocus, handle);
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_hFocus;
}

BOOL InvalidateRect(HWND handle, const RECT* /*rect*/, BOOL /*erase*/)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // A null handle, which stands for all windows, succeeds; another handle must be live.
    return handle == nullptr || windowOf(handle) != nullptr ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return windowOf(handle) != nullptr ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND notify = nullptr;
    WPARAM command = 0;
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        CStandInWindow* window = windowOf(handle);
        if (window == nullptr)
            return 0;
        if (window->eKind == EWindowKind::kRegistered)
        {
            // Copied before unlocking, since another thread may then change or delete the record.
            const WNDPROC proc = window->pfnProc;
            lock.unlock();
            return proc(handle, message, wParam, lParam);
        }
        // The font messages are handled alike for buttons and tooltips, so they come before the
        // split by kind.
        if (message == WM_SETFONT)
        {
            window->hFont = wParam;
            return 0;
        }
        if (message == WM_GETFONT)
            return static_cast<LRESULT>(window->hFont);
        if (window->eKind == EWindowKind::kTooltips)
            return tooltipMessage(*window, message, lParam);
        if (message != BM_CLICK)
            return buttonMessage(*window, message, wParam);
        clickLocked(*window);
        notify = window->hParent;
        // The id goes into the low word, cut to 16 bits, and BN_CLICKED, which is 0, into the high
        // word: a button with id 7 sends 7. Parent and command are copied out because the record
        // is not touched after unlocking.
        command = MAKEWPARAM(static_cast<WORD>(window->nId), static_cast<WORD>(BN_CLICKED));
    }
    // The lock is released by now, since the parent's procedure may call back into these functions
    // or even destroy the button.
    if (notify != nullptr)
        SendMessageW(notify, WM_COMMAND, command, reinterpret_cast<LPARAM>(handle));
    return 0;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(handle, message, wParam, lParam);
}
