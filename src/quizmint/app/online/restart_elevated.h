#pragma once
// Making sure the program may rewrite the installed databases before an update: when it
// may not, it offers to start itself again with administrator rights (through pkexec),
// handing the new instance a command-line switch that resumes the operation.
#include <functional>
#include <wx/string.h>

// True when the process runs as root or may write to the database folder (or when that
// cannot be told).
bool IsProcessElevated();

// True: the caller may go on. False: the user declined or the restart failed. When the
// restart succeeds the process ends here without saving anything.
bool RestartElevated(const wxString& switchText);

// Starts this program again with administrator rights and the one argument switchText;
// true once the new instance has been started. error says why not. idle is called now
// and then while the system asks for authentication.
bool StartElevatedInstance(const wxString& switchText, wxString& error, const std::function<void()>& idle = {});
