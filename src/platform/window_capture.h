#pragma once
// A picture of what a window shows on the screen, for the GUI harness and GUI tests.
#include <string>

class wxWindow;

namespace platform {

// Writes the window's current on-screen contents (its whole area, menus and toolbars of
// a frame included) to a PNG file. False, with `error` telling why, when the window is
// not shown or the file cannot be written.
bool capture_window_png(wxWindow* window, const std::string& path, std::string* error = nullptr);

} // namespace platform
