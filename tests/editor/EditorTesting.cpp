/*
 * Builds an invisible top-level window for the editor tests to open their frame in.
 */
#include "EditorTesting.h"

#include "platform/win32/module_handle.h"

HWND makeParentWindow()
{
    // Runs on the first call only, as registering the same class name twice would fail.
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = platform::moduleInstance();
        windowClass.lpszClassName = WIDE_TEXT("SorvaneEditorTestParent");
        return RegisterClassW(&windowClass);
    }();
    if (registered == 0)
        return nullptr;
    return CreateWindowExW(0, WIDE_TEXT("SorvaneEditorTestParent"), WIDE_TEXT(""), WS_POPUP, 0, 0, 600, 600, nullptr,
                           nullptr, platform::moduleInstance(), nullptr);
}
