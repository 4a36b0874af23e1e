#pragma once
// The editor inside a host's window of another window system than the one it draws with (on
// Linux the host gives an X11 window, while the editor draws with the Win32 stand-in): the
// editor's windows go into a stand-in window of the editor's size, whose pixels a presenter puts
// into a child window of the host's, and whose mouse and keyboard messages it makes of that
// window system's input. Made, idled and released on the editor's thread (the one that opened
// it); its idle calls from another thread do nothing.

#include "platform/win32/win32_api.h"

#include <memory>

namespace platform
{

class CHostWindow
{
public:
    virtual ~CHostWindow() = default;
    // The stand-in window the editor's windows go into; alive as long as this object.
    virtual HWND window() const noexcept = 0;
    // Whether the caller runs on the thread that opened the editor, the only one that may idle it.
    virtual bool isEditorThread() const noexcept = 0;
    // Reads the pending input and sends it to the editor's windows as the stand-in's messages;
    // does nothing when called again from inside that dispatch.
    virtual void dispatchInput() = 0;
    // Runs the stand-in's messages for the editor's windows (posted, paints, timers; not from
    // inside the input's dispatch) and puts what changed on the screen.
    virtual void present() = 0;
};

// The presenter of an editor of width x height inside parent, a handle that is no window of
// the window system here; null when it is no window of a window system presented here, that
// system cannot be reached, or any step fails. Never on Windows.
std::unique_ptr<CHostWindow> attachHostWindow(void* parent, int width, int height);

}  // namespace platform
