#pragma once
// Starting the program again with administrator rights through pkexec. The new instance
// gets an argument vector (never a shell line); the display it needs is handed over as
// `env` arguments, since pkexec clears the environment.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

bool process_is_root();

// True when the process may create files in folder; also true when that cannot be told
// (no folder given, or it does not exist), so that the caller goes on and a missing
// right shows as a failure of the write itself.
bool folder_is_writable(const std::filesystem::path& folder);

// "pkexec env [DISPLAY=...] [XAUTHORITY=...] [WAYLAND_DISPLAY=...] PROGRAM ARGUMENT...",
// with the variables taken from this process's environment when they are set.
std::vector<std::string> elevated_restart_argv(const std::string& program, const std::vector<std::string>& arguments);

enum class ElevatedStart { Started, Refused, Failed };

// Tells from the names the kernel shows for the started process, read poll after poll,
// when pkexec has handed over to the program. Just after the start the process may still
// show this program's own name for a moment, until its exec is through; so a name other
// than the launcher's counts only when it is seen at two polls in a row.
class HandoverWatch {
public:
    explicit HandoverWatch(std::string launcher) : m_launcher(std::move(launcher)) {}
    bool handed_over(const std::string& name);

private:
    std::string m_launcher;
    int m_othersInRow = 0;
};

// Runs argv (argv[0] looked up in PATH) and waits until pkexec has either handed over to
// the program (Started) or ended: with status 0 (Started: the program ran) or another
// status (Refused: authentication was refused or failed). Failed when it could not be
// run at all. idle is called about every 50 ms while waiting.
ElevatedStart start_elevated(const std::vector<std::string>& argv, const std::function<void()>& idle,
                             std::string& error);

} // namespace platform
