#pragma once
// GTK gives a scrolled area the page keys (PgUp, PgDn) of the control in it that has the
// focus, and scrolls by a page with them, before the window's menu accelerators see them.
// An area whose page keys belong to the window's commands lets them pass.
class wxWindow;

namespace platform {

// The scrolled window (one made with wxVSCROLL or wxHSCROLL) no longer scrolls a page for
// PgUp and PgDn: they go on to the window's accelerators. The scroll bars still page.
void LetPageKeysPassScrolling(wxWindow* scrolled);

} // namespace platform
