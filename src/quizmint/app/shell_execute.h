#pragma once
// Running another program (the database converter, the update installer). The program
// gets its arguments as a vector, never through a shell. Administrator rights are asked
// for (through pkexec) only when `elevate` is set and the program does not already run
// as root; otherwise the program runs as the user.
#include <vector>
#include <wx/string.h>

class wxWindow;

// `parent` is taken for the callers' sake: the launcher shows no window of its own.
// Answers true when the program was started; with `noWait` false it waits (blocking,
// without processing events) until the program ends, and stores its exit code in
// `exitCode` when given (-1 when it did not exit normally). A failure to start is logged
// as an error: "Failed to run '%s' as privileged user. (%s)".
bool ShellExecuteElevated(wxWindow* parent, const wxString& program, const std::vector<wxString>& arguments,
                          bool noWait, bool elevate = false, int* exitCode = nullptr);

// ShellExecuteElevated without a parent window.
bool RunProgramElevated(const wxString& program, const std::vector<wxString>& arguments, bool noWait,
                        bool elevate = false, int* exitCode = nullptr);
