#pragma once
// The application-wide key filter: Delete and Insert remove and insert questions
// wherever the focus is in the main window (except in text entries), and F1 shows the
// context help of the focused window outside the main window (GTK makes no help event of
// it). Both filters answer -1 (process the key normally) or 1 (consumed).
class wxEvent;
class wxWindow;

namespace Quizmint {

// The command a key makes (Delete, Insert with Shift, Ctrl or nothing), or 0 for none.
int KeyFilterCommand(int keyCode, int modifiers);
// The navigation and shift accelerators that the browser's own controls would otherwise
// take for scrolling (PgUp, PgDn, with Ctrl, and Ctrl+Up/Down), or 0 for another key.
int NavigationKeyCommand(int keyCode, int modifiers);
// True for the controls that take text: Delete and Insert are theirs.
bool IsTextEntry(const wxWindow* window);

// F1 only; installed by the main window for the whole run.
int HelpKeyFilter(wxEvent& event);
// F1, Delete and Insert; installed by the main window's start-up hook.
int MainKeyFilter(wxEvent& event);

} // namespace Quizmint
