#pragma once
// The Linux stand-in's window records, shared by its class registry, its window tree and the
// messages of its predefined controls. Every record lives in the one live set and is reached
// only with the store's lock held; window procedures are called without it, so they may call
// back. GUI thread.

#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/win32/win32_api.h"

namespace platform::standin
{

enum class EWindowKind
{
    kButton,
    kTooltips,
    kRegistered
};

struct CStandInWindow
{
    EWindowKind eKind;
    std::u16string className;
    WNDPROC pfnProc; // registered classes only
    DWORD dwStyle;
    std::string title;
    HWND hParent;
    int nId;
    bool bVisible;
    bool bEnabled;
    LONG_PTR nUserData = 0;
    WPARAM nCheck = BST_UNCHECKED;
    bool bPushed = false;
    WPARAM hFont = 0;
    int nTools = 0;
    bool bDestroying = false;
};

// The lock of every window record and of the class registry.
std::mutex& windowLock();
// The live windows; with the lock held.
std::unordered_set<const CStandInWindow*>& liveWindows();

// The live record of a handle, or null; with the lock held.
CStandInWindow* windowOf(HWND handle);
HWND handleOf(const CStandInWindow* window);

// Class names compare ignoring ASCII case.
bool sameClass(const std::u16string& a, const std::u16string& b);
// The window procedure of a registered class, or null; with the lock held.
WNDPROC registeredProcedure(const std::u16string& className);
// Whether a class name is one of the predefined controls ("BUTTON", "tooltips_class32").
bool isPredefinedClass(const std::u16string& className);

// The messages of the predefined controls; with the lock held. A click that must notify the
// parent sets notifyTo and command: the caller sends WM_COMMAND after releasing the lock.
LRESULT controlMessage(CStandInWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                       HWND& notifyTo, WPARAM& command);

// Focus of the whole stand-in; with the lock held.
HWND& focusWindow();

} // namespace platform::standin
