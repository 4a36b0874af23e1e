#pragma once

// Shows an error box (error icon, topmost, no owner) with text and title ("Assertion" when
// title is null) when condition is false, and returns once it is closed. GUI or set-up thread.
void assertBox(bool condition, const char* text, const char* title = nullptr);
