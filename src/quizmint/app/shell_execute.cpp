/*
 * Turns the program and its arguments into a UTF-8 argument vector and hands it to the platform
 * launcher, along with whether to wait and whether to elevate; the parent window is not used.
 */
#include "quizmint/app/shell_execute.h"

#include "platform/program_launcher.h"

#include <wx/log.h>

bool ShellExecuteElevated(wxWindow*, const wxString& program, const std::vector<wxString>& arguments, bool noWait,
                          bool elevate, int* exitCode)
{
    platform::LaunchRequest request;
    // The program is the vector's first element, followed by each argument in its given order.
    request.argv.push_back(std::string(program.utf8_str()));
    for (const wxString& argument : arguments)
        request.argv.push_back(std::string(argument.utf8_str()));
    request.wait = !noWait;
    request.elevate = elevate;
    const platform::LaunchResult result = platform::launch_program(request);
    if (!result.started) {
        wxLogError("Failed to run '%s' as privileged user. (%s)", program, wxString::FromUTF8(result.error.c_str()));
        return false;
    }
    // The exit status is reported only when the caller gave somewhere to store it.
    if (exitCode != nullptr)
        *exitCode = result.exit_status;
    return true;
}

bool RunProgramElevated(const wxString& program, const std::vector<wxString>& arguments, bool noWait, bool elevate,
                        int* exitCode)
{
    return ShellExecuteElevated(nullptr, program, arguments, noWait, elevate, exitCode);
}
