#pragma once
// The host's parent window for a plug-in's editor: a real top-level window on Windows; on Linux
// a window of the module's own Win32 stand-in, reached through the interface such a module
// exports, or (asked for) a real top-level X11 window, the parent any Linux VST editor takes. The
// host sends it mouse input in editor coordinates (real X events in an X11 window) and reads its
// pixels back with the editor's windows in them. GUI thread only; the loader must outlive it.

#include "tools/vsthost/CPluginLoader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEditorWindow
{
public:
    enum class EMouse
    {
        kMove,
        kDown,
        kUp
    };

    CEditorWindow();
    ~CEditorWindow();
    CEditorWindow(const CEditorWindow&) = delete;
    CEditorWindow& operator=(const CEditorWindow&) = delete;

    // Whether this host can show the module's editor, in an X11 window when x11; false with a
    // message when not. Asked before the editor is (a module needing X11 may not survive even
    // the size request).
    bool bind(const CPluginLoader& loader, bool x11, std::string& error);
    // Makes the window with a client area of width x height; false with a message on failure.
    bool create(int width, int height, std::string& error);
    // The handle the editor's open request is given.
    void* parentHandle() const noexcept;
    // Runs the window system's pending messages (paints, timers, posted messages).
    void runMessages();
    // The left button's input at an editor point, routed to the window under it.
    void mouse(EMouse what, int x, int y);
    // The window's pixels, 32-bit BGRA (alpha 255), rows top-down.
    bool readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height);
    void destroy() noexcept;

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
