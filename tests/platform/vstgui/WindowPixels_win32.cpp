/*
 * Brings the window up to date synchronously, then copies its client area through a memory context
 * into a 32-bit section and from there into out.
 */
#include "WindowPixels.h"

#include <cstring>

bool paintAndRead(HWND window, CPixels& out)
{
    UpdateWindow(window);
    RECT client{};
    if (!GetClientRect(window, &client))
        return false;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC windowDc = GetDC(window);
    const HDC memory = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (section != nullptr && bits != nullptr)
    {
        const HGDIOBJ old = SelectObject(memory, section);
        ok = BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch the blit, so it is flushed before the section's memory is read directly.
        GdiFlush();
        out.nWidth = width;
        out.nHeight = height;
        out.bgra.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        std::memcpy(out.bgra.data(), bits, out.bgra.size() * 4);
        // The section's memory goes with the bitmap, so the pixels are copied out before this, and
        // the bitmap is deselected before it is deleted.
        SelectObject(memory, old);
        DeleteObject(section);
    }
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
    return ok;
}
