/*
 * Starts other programs from an argument vector, either beside this process with posix_spawnp or
 * in its place with execv. launch_program can put pkexec in front when elevation is asked and the
 * process is not root. It then either waits for the child and reports its exit code, or leaves
 * reaping to a detached thread and returns at once. find_pkexec checks a fixed list of install
 * places for an executable pkexec.
 */
#include "platform/program_launcher.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

std::string find_pkexec()
{
    for (const char* candidate : {"/usr/bin/pkexec", "/bin/pkexec", "/usr/local/bin/pkexec"})
        if (access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

std::string replace_process(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv.front().empty())
        return "no program given";
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] must already be a path; on success this call never
    // returns.
    execv(args[0], args.data());
    return std::strerror(errno);
}

LaunchResult launch_program(const LaunchRequest& request)
{
    LaunchResult result;
    if (request.argv.empty() || request.argv.front().empty()) {
        result.error = "no program given";
        return result;
    }
    std::vector<std::string> args = request.argv;
    if (request.elevate && geteuid() != 0) {
        const std::string pkexec = find_pkexec();
        if (pkexec.empty()) {
            result.error = "administrator rights need pkexec, which is not installed";
            return result;
        }
        // pkexec becomes argv[0] and the requested program its first argument, e.g. {"app", "-x"}
        // turns into {"/usr/bin/pkexec", "app", "-x"}.
        args.insert(args.begin(), pkexec);
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp looks argv[0] up in PATH when it has no slash, and returns an error number
    // rather than setting errno.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        result.error = std::strerror(rc);
        return result;
    }
    result.started = true;
    if (!request.wait) {
        // Reap the child when it ends, so that it leaves no zombie behind.
        std::thread([pid] {
            int ignored = 0;
            while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return result;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.error = std::strerror(errno);
            return result;
        }
    }
    // A child ended by a signal leaves exit_status at -1.
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return result;
}

} // namespace platform
