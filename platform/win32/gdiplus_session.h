#pragma once
// Process-wide GDI+ life, counted: the first acquire starts GDI+, the last
// release shuts it down. Called by the editor's frame on open and close (GUI
// thread), never from DllMain.

namespace platform
{

// Answers whether GDI+ is running after the call.
bool acquireGdiplus();
void releaseGdiplus();

}  // namespace platform
