#pragma once
// Starting another program: always an argument vector handed to the kernel, never a
// command line for a shell, so no file name can change what is run.
#include <string>
#include <vector>

namespace platform {

struct LaunchRequest {
    // argv[0] is the program: an absolute path, or a name looked up in PATH.
    std::vector<std::string> argv;
    bool wait = true;     // wait for the program to end (blocks the caller)
    bool elevate = false; // run with administrator rights through pkexec (only when not root already)
};

struct LaunchResult {
    bool started = false;
    int exit_status = -1; // the program's exit code when waited for and it exited normally
    std::string error;    // why it could not be started
};

LaunchResult launch_program(const LaunchRequest& request);

// Runs another program in place of this process (same process, standard streams and
// environment): argv[0] is an absolute path. Returns only when that fails, with the
// reason.
std::string replace_process(const std::vector<std::string>& argv);

// Absolute path of pkexec, or empty when it is not installed.
std::string find_pkexec();

} // namespace platform
