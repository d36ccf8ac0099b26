#pragma once
// GTK passes a widget's resize up to its top-level window only through parents that are
// not still waiting for their own size request to be asked. A window that was hidden and
// shown again (the main window behind the print preview) can keep such parents; a child
// added under them afterwards is then never given a size, and does not show.
class wxWindow;

namespace platform {

// Asks the window and each of its parents up to the top-level window for its size, so that
// the window's next resize reaches the top and is laid out.
void RefreshSizeRequests(wxWindow* window);

} // namespace platform
