#pragma once
// Whether the handle a host gives for the editor's parent is a window this module can make its
// child windows in: a live window on Windows; on Linux a window of the module's own stand-in (a
// Linux host passes an X11 window, which the stand-in cannot draw into, so the editor declines).
// GUI thread.

namespace platform
{

bool isUsableParentWindow(void* parent) noexcept;

} // namespace platform
