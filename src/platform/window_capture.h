#pragma once
// A picture of what a window shows on the screen, for the GUI harness and GUI tests.
#include <string>

class wxWindow;

namespace platform {

// Writes the window's current on-screen contents (its whole area, menus and toolbars of
// a frame included) to a PNG file. False, with `error` telling why, when the window is
// not shown or the file cannot be written.
bool capture_window_png(wxWindow* window, const std::string& path, std::string* error = nullptr);
// The same area as the screen shows it: popups and drop-down lists open over the window
// are in the picture (the window's own contents may be read without them).
bool capture_screen_area_png(wxWindow* window, const std::string& path, std::string* error = nullptr);

} // namespace platform
