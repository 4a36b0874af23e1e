#pragma once
// Inside the seam: how each platform shows a box that no recorder took.

namespace platform::detail
{

int showMessageBox(const char* text, const char* title, unsigned style);
// The stderr form of a box: one line "title: text"; answers IDOK.
int printMessageBox(const char* text, const char* title);

}  // namespace platform::detail
