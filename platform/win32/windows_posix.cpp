// Stand-in of the Win32 child windows and common controls the product uses: windows hold their
// state in memory and draw nothing. Handles are pointers to the records below, checked against
// the live set on every call.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/win32/win32_api.h"

namespace
{

enum class EWindowClass
{
    kButton,
    kTooltips
};

struct CStandInWindow
{
    EWindowClass eClass;
    DWORD dwStyle;
    std::string title;
    HWND hParent;
    int nId;
    bool bVisible;
    bool bEnabled;
    WPARAM nCheck = BST_UNCHECKED;
    bool bPushed = false;
    WPARAM hFont = 0;
    int nTools = 0;
};

std::mutex g_mutex;
std::unordered_set<const CStandInWindow*> g_windows;
HWND g_hFocus = nullptr;

CStandInWindow* windowOf(HWND handle)
{
    auto* window = reinterpret_cast<CStandInWindow*>(handle);
    return g_windows.count(window) != 0 ? window : nullptr;
}

bool sameClass(const std::u16string& a, const char16_t* b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    std::size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i)
    {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return i == a.size() && b[i] == 0;
}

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

HWND createWindow(const std::u16string& className, std::string title, DWORD style, HWND parent,
                  HMENU menu)
{
    EWindowClass windowClass;
    if (sameClass(className, u"BUTTON"))
        windowClass = EWindowClass::kButton;
    else if (sameClass(className, TOOLTIPS_CLASSW))
        windowClass = EWindowClass::kTooltips;
    else
        return nullptr; // not a registered class

    std::lock_guard<std::mutex> lock(g_mutex);
    const bool child = (style & WS_CHILD) != 0;
    if (child && windowOf(parent) == nullptr)
        return nullptr; // a child needs a live parent
    if (parent != nullptr && windowOf(parent) == nullptr)
        return nullptr;
    auto* window = new CStandInWindow{windowClass,
                                      style,
                                      std::move(title),
                                      parent,
                                      child ? static_cast<int>(reinterpret_cast<INT_PTR>(menu)) : 0,
                                      (style & WS_VISIBLE) != 0,
                                      (style & WS_DISABLED) == 0};
    g_windows.insert(window);
    return reinterpret_cast<HWND>(window);
}

void destroyLocked(CStandInWindow* window)
{
    std::vector<CStandInWindow*> children;
    for (const CStandInWindow* other : g_windows)
    {
        if (other->hParent == reinterpret_cast<HWND>(window))
            children.push_back(const_cast<CStandInWindow*>(other));
    }
    for (CStandInWindow* child : children)
        destroyLocked(child);
    if (g_hFocus == reinterpret_cast<HWND>(window))
        g_hFocus = nullptr;
    g_windows.erase(window);
    delete window;
}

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

HRESULT standInDllGetVersion(DLLVERSIONINFO* info)
{
    if (info == nullptr || info->cbSize < sizeof(DLLVERSIONINFO))
        return E_INVALIDARG;
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 82;
    info->dwBuildNumber = 0;
    info->dwPlatformID = 2; // DLLVER_PLATFORM_NT
    return S_OK;
}

// The address of this object stands for the common-controls module.
const char kCommonControlsModule = 0;

HMODULE commonControlsHandle()
{
    return reinterpret_cast<HMODULE>(const_cast<char*>(&kCommonControlsModule));
}

} // namespace

HWND CreateWindowExA(DWORD /*exStyle*/, LPCSTR className, LPCSTR windowName, DWORD style, int /*x*/,
                     int /*y*/, int /*width*/, int /*height*/, HWND parent, HMENU menu,
                     HINSTANCE /*instance*/, LPVOID /*param*/)
{
    return createWindow(widen(className), windowName != nullptr ? windowName : "", style, parent,
                        menu);
}

HWND CreateWindowExW(DWORD /*exStyle*/, LPCWSTR className, LPCWSTR windowName, DWORD style,
                     int /*x*/, int /*y*/, int /*width*/, int /*height*/, HWND parent, HMENU menu,
                     HINSTANCE /*instance*/, LPVOID /*param*/)
{
    return createWindow(className != nullptr ? className : u"", narrow(windowName), style, parent,
                        menu);
}

BOOL DestroyWindow(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return FALSE;
    destroyLocked(window);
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
    window->bVisible = command != SW_HIDE;
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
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

HWND SetFocus(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (handle != nullptr && windowOf(handle) == nullptr)
        return nullptr;
    const HWND previous = g_hFocus;
    g_hFocus = handle;
    return previous;
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_hFocus;
}

BOOL InvalidateRect(HWND handle, const RECT* /*rect*/, BOOL /*erase*/)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return handle == nullptr || windowOf(handle) != nullptr ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return windowOf(handle) != nullptr ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    CStandInWindow* window = windowOf(handle);
    if (window == nullptr)
        return 0;
    if (message == WM_SETFONT)
    {
        window->hFont = wParam;
        return 0;
    }
    if (message == WM_GETFONT)
        return static_cast<LRESULT>(window->hFont);
    return window->eClass == EWindowClass::kButton ? buttonMessage(*window, message, wParam)
                                                   : tooltipMessage(*window, message, lParam);
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(handle, message, wParam, lParam);
}

void InitCommonControls() {}

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return lower == "comctl32.dll" || lower == "comctl32" ? commonControlsHandle() : nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (module != commonControlsHandle() || name == nullptr ||
        std::strcmp(name, "DllGetVersion") != 0)
        return nullptr;
    // Through void (*)(), the generic function pointer type.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&standInDllGetVersion));
}
