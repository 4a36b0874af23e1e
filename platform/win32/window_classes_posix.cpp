// Stand-in of the Win32 class registry: classes registered by the program with their window
// procedures, beside the predefined controls' classes, which cannot be registered again.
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

std::u16string widen(LPCSTR text)
{
    std::u16string wide;
    for (; text != nullptr && *text != 0; ++text)
        wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

ATOM registerClass(std::u16string name, WNDPROC proc)
{
    std::lock_guard<std::mutex> lock(windowLock());
    if (name.empty() || proc == nullptr || registeredProcedure(name) != nullptr ||
        isPredefinedClass(name))
    {
        return 0;
    }
    registeredClasses().push_back({std::move(name), proc});
    return static_cast<ATOM>(0xC000 + registeredClasses().size());
}

BOOL unregisterClass(const std::u16string& name)
{
    std::lock_guard<std::mutex> lock(windowLock());
    std::vector<CRegisteredClass>& classes = registeredClasses();
    const auto found = std::find_if(classes.begin(), classes.end(), [&](const CRegisteredClass& c) {
        return sameClass(c.name, name);
    });
    if (found == classes.end())
        return FALSE;
    for (const CStandInWindow* window : liveWindows())
    {
        if (sameClass(window->className, name))
            return FALSE; // windows of the class still exist
    }
    classes.erase(found);
    return TRUE;
}

} // namespace

bool sameClass(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return lowerAscii(x) == lowerAscii(y); });
}

WNDPROC registeredProcedure(const std::u16string& className)
{
    for (const CRegisteredClass& entry : registeredClasses())
    {
        if (sameClass(entry.name, className))
            return entry.pfnProc;
    }
    return nullptr;
}

bool isPredefinedClass(const std::u16string& className)
{
    return sameClass(className, u"BUTTON") || sameClass(className, TOOLTIPS_CLASSW);
}

} // namespace platform::standin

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

LRESULT DefWindowProcW(HWND /*window*/, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return message == WM_NCCREATE ? TRUE : 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}
