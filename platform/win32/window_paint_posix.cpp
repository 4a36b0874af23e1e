// Stand-in of the Win32 calls still to draw: answering failure or doing nothing.
#include "platform/win32/window_records_posix.h"

int GetWindowTextW(HWND, LPWSTR text, int capacity)
{
    if (text != nullptr && capacity > 0)
        text[0] = 0;
    return 0;
}
int GetWindowTextLengthW(HWND)
{
    return 0;
}
BOOL SetWindowTextW(HWND, LPCWSTR)
{
    return FALSE;
}
BOOL SetWindowTextA(HWND, LPCSTR)
{
    return FALSE;
}
BOOL GetClientRect(HWND, RECT*)
{
    return FALSE;
}
BOOL GetWindowRect(HWND, RECT*)
{
    return FALSE;
}
BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT)
{
    return FALSE;
}
BOOL MoveWindow(HWND, int, int, int, int, BOOL)
{
    return FALSE;
}
BOOL ScreenToClient(HWND, POINT*)
{
    return FALSE;
}
BOOL ClientToScreen(HWND, POINT*)
{
    return FALSE;
}
BOOL GetCursorPos(POINT*)
{
    return FALSE;
}
SHORT GetKeyState(int)
{
    return 0;
}
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR)
{
    return nullptr;
}
HCURSOR SetCursor(HCURSOR)
{
    return nullptr;
}
BOOL ValidateRect(HWND, const RECT*)
{
    return FALSE;
}
BOOL RedrawWindow(HWND, const RECT*, void*, UINT)
{
    return FALSE;
}
BOOL GetUpdateRect(HWND, RECT*, BOOL)
{
    return FALSE;
}
HDC BeginPaint(HWND, PAINTSTRUCT*)
{
    return nullptr;
}
BOOL EndPaint(HWND, const PAINTSTRUCT*)
{
    return FALSE;
}
HDC GetDC(HWND)
{
    return nullptr;
}
int ReleaseDC(HWND, HDC)
{
    return 0;
}
HWND SetCapture(HWND)
{
    return nullptr;
}
BOOL ReleaseCapture()
{
    return FALSE;
}
HWND GetCapture()
{
    return nullptr;
}
BOOL TrackMouseEvent(TRACKMOUSEEVENT*)
{
    return FALSE;
}
UINT_PTR SetTimer(HWND, UINT_PTR, UINT, TIMERPROC)
{
    return 0;
}
BOOL KillTimer(HWND, UINT_PTR)
{
    return FALSE;
}
DWORD GetTickCount()
{
    return 0;
}
DWORD GetSysColor(int)
{
    return 0;
}
BOOL PostMessageW(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
BOOL PeekMessageW(MSG*, HWND, UINT, UINT, UINT)
{
    return FALSE;
}
BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}
LRESULT DispatchMessageW(const MSG*)
{
    return 0;
}
HFONT CreateFontW(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  LPCWSTR)
{
    return nullptr;
}
HBRUSH CreateSolidBrush(COLORREF)
{
    return nullptr;
}
HGDIOBJ GetStockObject(int)
{
    return nullptr;
}
int FillRect(HDC, const RECT*, HBRUSH)
{
    return 0;
}
COLORREF SetTextColor(HDC, COLORREF)
{
    return 0;
}
COLORREF SetBkColor(HDC, COLORREF)
{
    return 0;
}
int SetBkMode(HDC, int)
{
    return 0;
}
int DrawTextW(HDC, LPCWSTR, int, RECT*, UINT)
{
    return 0;
}
BOOL GetTextExtentPoint32W(HDC, LPCWSTR, int, SIZE*)
{
    return FALSE;
}
