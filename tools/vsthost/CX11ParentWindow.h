#pragma once
// A top-level X11 window as a plug-in editor's parent (vsthost editor --x11 on Linux), on its own
// connection to the display: the pointer's input reaches it as real X events made by the XTest
// extension (the pointer moved to the window's point, the left button pressed and released), and
// its pixels, the editor's child windows in them, are read back from the server. GUI thread.

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

class CX11ParentWindow
{
public:
    CX11ParentWindow() = default;
    ~CX11ParentWindow();
    CX11ParentWindow(const CX11ParentWindow&) = delete;
    CX11ParentWindow& operator=(const CX11ParentWindow&) = delete;

    // Opens the display and maps a window of width x height at its origin; false with a message.
    bool create(int width, int height, std::string& error);
    // The window's id, as a Linux host hands it to effEditOpen.
    void* handle() const noexcept;
    // Waits until the server has handled every request and made event so far.
    void sync();
    // The pointer to a window point; the left button pressed or released there.
    void move(int x, int y);
    void button(bool down);
    // The window's pixels from the server, 32-bit BGRA (alpha 255), rows top-down.
    bool readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height);
    void destroy() noexcept;

private:
    Display* m_pDisplay = nullptr;
    Window m_nWindow = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
