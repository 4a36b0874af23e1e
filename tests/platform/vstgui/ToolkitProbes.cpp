/*
 * Creates and destroys the plain top-level window in which the tests put their frames, using a
 * window class of its own whose messages all go to DefWindowProcW.
 */
#include "ToolkitProbes.h"

#include "platform/win32/module_handle.h"

namespace
{
const WCHAR* const kParentClass = WIDE_TEXT("ToolkitTestParent");
}

CTestParentWindow::CTestParentWindow(int width, int height)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = platform::moduleInstance();
    windowClass.lpszClassName = kParentClass;
    RegisterClassW(&windowClass);  // fails harmlessly when another test registered it
    // A popup window without a border has a client area of the full width and height, so frame
    // coordinates start at its corner. If creation fails, the handle stays null.
    m_hWnd = CreateWindowExW(0, kParentClass, WIDE_TEXT("toolkit test"), WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                             nullptr, nullptr, platform::moduleInstance(), nullptr);
}

CTestParentWindow::~CTestParentWindow()
{
    // Destroying the window takes its child windows with it, frames included.
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}
