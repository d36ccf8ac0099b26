/*
 * Restarts the program with root rights through pkexec. elevated_restart_argv builds the command;
 * start_elevated spawns it and polls it every 50 ms, calling the caller's idle function between
 * polls, until pkexec ends or HandoverWatch sees from /proc that the process now runs under
 * another name.
 */
#include "platform/elevated_restart.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp so that the child gets this process's environment.
extern char** environ;

namespace platform {

bool process_is_root()
{
    return geteuid() == 0;
}

bool folder_is_writable(const std::filesystem::path& folder)
{
    std::error_code ec;
    // A folder that is unnamed or not an existing directory counts as writable; for a directory,
    // access must grant both writing and searching.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return true;
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

std::vector<std::string> elevated_restart_argv(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {"pkexec", "env"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // Example: program "/usr/bin/app" with argument "-x" and DISPLAY ":0" gives pkexec env
        // DISPLAY=:0 /usr/bin/app -x; unset or empty variables are left out.
        if (value != nullptr && value[0] != '\0')
            argv.push_back(std::string(name) + "=" + value);
    }
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

namespace {

// The name the kernel shows for the process: pkexec's own until it starts the program.
std::string process_name(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

} // namespace

bool HandoverWatch::handed_over(const std::string& name)
{
    // An empty name (process gone or file unreadable) or the launcher's name resets the count; two
    // other names in a row mean handover.
    if (name.empty() || name == m_launcher)
        m_othersInRow = 0;
    else
        ++m_othersInRow;
    return m_othersInRow >= 2;
}

ElevatedStart start_elevated(const std::vector<std::string>& args, const std::function<void()>& idle,
                             std::string& error)
{
    if (args.empty()) {
        error = "no program given";
        return ElevatedStart::Failed;
    }
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = args[0] + ": " + std::strerror(rc);
        return ElevatedStart::Failed;
    }
    // The kernel keeps at most 15 characters of a process name, so the launcher's name is cut the
    // same way before comparing.
    HandoverWatch watch(std::filesystem::path(args[0]).filename().string().substr(0, 15));
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return ElevatedStart::Started;
            error = WIFEXITED(status) ? "pkexec ended with status " + std::to_string(WEXITSTATUS(status))
                                      : std::string("pkexec was stopped");
            return ElevatedStart::Refused;
        }
        if (done < 0 && errno != EINTR) {
            error = std::strerror(errno);
            return ElevatedStart::Failed;
        }
        if (watch.handed_over(process_name(pid)))
            return ElevatedStart::Started; // authenticated: pkexec has become the program
        if (idle)
            idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace platform
