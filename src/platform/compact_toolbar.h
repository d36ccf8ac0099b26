#pragma once
// Tighter spacing for a toolbar that holds many tools and controls: GTK's theme gives
// every tool button and choice a wide padding, so that a long toolbar is wider than a
// small screen and its last controls (which GTK cannot fold into its overflow menu) are
// out of reach. Also the width that shows a toolbar whole.
class wxWindow;

namespace platform {

// Call before the toolbar is realized, so that its size is measured with the spacing.
void MakeToolBarCompact(wxWindow* toolBar);

// The width in pixels that shows every tool and control of a realized toolbar: GTK
// reports a toolbar that folds tools into its overflow menu as needing little more than
// that menu's button. 0 when the toolbar is no GTK widget.
int ToolBarFullWidth(wxWindow* toolBar);

} // namespace platform
