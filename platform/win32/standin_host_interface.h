#pragma once
// The C interface through which a host on Linux drives the window stand-in inside a module
// built on it: the stand-in's windows live in the module, so the host makes the editor's parent
// there, runs the module's message loop, sends it mouse input and reads the pixels back. A
// module that exports no such interface draws into real X11 windows, which such a host cannot
// give. GUI thread; every window is a stand-in handle of that module.

#include <cstdint>

extern "C"
{
    struct StandInHostInterface
    {
        std::uint32_t nVersion;  // kStandInHostInterfaceVersion
        // A visible top-level window whose client area is width x height; null on failure.
        void* (*createParent)(int width, int height);
        void (*destroyWindow)(void* window);
        // Dispatches posted messages, paints, then due timers; answers how many were dispatched.
        int (*runMessages)();
        // WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, ... at a client point of the window, routed
        // as the system routes the pointer's input.
        void (*injectMouse)(void* window, unsigned message, int x, int y);
        // The window's pixels with its children (32-bit BGRA, rows top-down) into a buffer of
        // capacity pixels; answers whether they fit. width and height are set in any case.
        int (*readPixels)(void* window, std::uint32_t* pixels, int capacity, int* width, int* height);
        // Live windows, GDI objects (bitmaps, fonts, brushes) and GDI+ objects of the module, for
        // leak checks.
        void (*liveCounts)(int* windows, int* gdiObjects, int* gdiplusObjects);
    };

    inline constexpr std::uint32_t kStandInHostInterfaceVersion = 1;

// The name the module exports its interface under.
#define STANDIN_HOST_INTERFACE_NAME "Win32StandInHostInterface"
    using StandInHostInterfaceProc = const StandInHostInterface* (*)();
}
