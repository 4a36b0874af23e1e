// Stand-in of the Win32 class registry: classes registered by the program with their window
// procedures, beside the predefined controls' classes, which cannot be registered again.
// DefWindowProc validates a window that is asked to paint, keeps the title for the text
// messages and passes the wheel up to the parent.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/window_records_posix.h"

namespace platform::standin
{
namespace
{

struct CRegisteredClass
{
    std::u16string name;
    WNDPROC pfnProc;
};

std::vector<CRegisteredClass>& registeredClasses()
{
    static std::vector<CRegisteredClass> classes;
    return classes;
}

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Each byte becomes one UTF-16 unit, and null gives an empty name, which registerClass refuses.
// The unsigned cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
std::u16string widen(LPCSTR text)
{
    std::u16string wide;
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

ATOM registerClass(std::u16string name, WNDPROC proc)
{
    CStandInLock lock(standinLock());
    EWindowKind kind;
    WNDPROC predefined;
    // Null procedures must stay out of the list, because registeredProcedure answers null for "not
    // registered".
    if (name.empty() || proc == nullptr || registeredProcedure(name) != nullptr ||
        predefinedClass(name, kind, predefined))
    {
        return 0;
    }
    registeredClasses().push_back({std::move(name), proc});
    // The size is taken after the push, so the first class gets 0xC001 and 0 remains the mark of
    // failure.
    return static_cast<ATOM>(0xC000 + registeredClasses().size());
}

BOOL unregisterClass(const std::u16string& name)
{
    CStandInLock lock(standinLock());
    std::vector<CRegisteredClass>& classes = registeredClasses();
    const auto found = std::find_if(classes.begin(), classes.end(),
                                    [&](const CRegisteredClass& c) { return sameClass(c.name, name); });
    if (found == classes.end())
        return FALSE;
    // The lock is held from the search to the erase, so the iterator found above stays valid
    // during this scan.
    for (const CStandInWindow* window : liveWindows())
    {
        if (sameClass(window->className, name))
            return FALSE;  // windows of the class still exist
    }
    classes.erase(found);
    return TRUE;
}

}  // namespace

bool sameClass(const std::u16string& a, const std::u16string& b)
{
    // The sizes must be compared first: this form of std::equal reads as many units from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return lowerAscii(x) == lowerAscii(y); });
}

// Takes no lock itself; registerClass calls it with the lock already held.
WNDPROC registeredProcedure(const std::u16string& className)
{
    for (const CRegisteredClass& entry : registeredClasses())
    {
        if (sameClass(entry.name, className))
            return entry.pfnProc;
    }
    return nullptr;
}

}  // namespace platform::standin

using namespace platform::standin;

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

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
        // Answering 0 here would refuse the window's creation.
        return TRUE;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        // BeginPaint empties the update region; without it the message loop would keep finding the
        // window in need of painting.
        if (BeginPaint(window, &paint) != nullptr)
            EndPaint(window, &paint);
        return 0;
    }
    case WM_SETTEXT:
        return SetWindowTextW(window, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return GetWindowTextW(window, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLengthW(window);
    case WM_MOUSEWHEEL:
    {
        // An unhandled wheel goes up to the parent, as in Win32.
        HWND parent = GetParent(window);
        // The parameters pass unchanged because the wheel position is in screen coordinates. The
        // climb ends at a procedure that handles the message or at a window without a parent.
        return parent != nullptr ? SendMessageW(parent, message, wParam, lParam) : 0;
    }
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}
