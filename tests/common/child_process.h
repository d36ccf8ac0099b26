#pragma once
// The programs that tests start (tools, the program itself, X servers, window managers,
// helpers such as xdotool or pdftotext). Each child runs in a process group of its own
// under a deadline: past it the whole group is killed and the child counts as failed.
// When the child ends, whatever it left in its group is killed. A child that moved to
// another group is signalled by its own number as well (what it started there, or what
// left for a session of its own, is beyond reach).
// Waiting for it then throws ChildDeadlineExceeded, which names the command line and the
// output read so far, so a program that hangs ends its test within the deadline, named,
// rather than at ctest's timeout in silence.
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace qmtest {

// How long a child may run unless its test says otherwise (and why).
inline constexpr std::chrono::seconds kChildDeadline{120};

class ChildDeadlineExceeded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChildOptions {
    // The folder the child starts in (empty: this process's own).
    std::filesystem::path cwd;
    std::chrono::seconds deadline = kChildDeadline;
    // When set, the deadline counts from the moment standard output first holds this text
    // (the child says it is ready), not from the start, which a loaded machine can make as
    // slow as it likes; until then the child has kChildDeadline. Needs capture.
    std::string deadline_from_output;
    // Standard output is read into output(); without it, it goes to /dev/null.
    bool capture = true;
    // Standard error goes to /dev/null; otherwise it is the test's own.
    bool quiet = false;
    // When set, standard output and standard error are both written to this file.
    std::filesystem::path log_file;
};

class ChildProcess {
public:
    // Starts argv[0] (looked up in PATH) at once; started() says whether it could be.
    explicit ChildProcess(std::vector<std::string> argv, ChildOptions options = {});
    // Kills what is left of the group. A child that the deadline ended, and whose end no
    // wait() reported, is reported as a test failure here.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // The exit status (128 + the signal when a signal ended it), once it ended within
    // `timeout`; nothing while it still runs.
    std::optional<int> wait_for(std::chrono::milliseconds timeout);
    // The exit status, waiting as long as the deadline allows. Throws
    // ChildDeadlineExceeded when the deadline ended the child.
    int wait();
    bool running() { return !wait_for(std::chrono::milliseconds(0)).has_value(); }
    // True once the standard output read so far holds `text`; false when the child ended
    // or `timeout` passed first, and at once for a child that never started.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout);
    // Sends `signal` to the whole group and waits for the child (no longer than its deadline).
    int stop(int signal = SIGTERM);

    // Standard output read so far.
    std::string output() const;
    std::string command_line() const;
    bool deadline_passed() const;

private:
    void monitor(int outputFd);
    std::string deadline_report() const;

    std::vector<std::string> m_argv;
    std::chrono::seconds m_deadline;
    std::string m_readyText;
    // The deadline that applies now: kChildDeadline until the ready text came, if one is awaited.
    std::chrono::seconds m_currentDeadline;
    pid_t m_pid = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_output;
    std::optional<int> m_status;
    bool m_timedOut = false;
    bool m_reported = false;
    std::thread m_monitor;
};

struct RunResult {
    int status = -1;
    std::string output;
};

// Runs an argument vector (no shell) to its end: its exit status (127 when it could not
// be started) and standard output. Throws ChildDeadlineExceeded past the deadline.
RunResult run_program(const std::vector<std::string>& argv, const std::filesystem::path& cwd = {},
                      std::chrono::seconds deadline = kChildDeadline);

// A command line run by sh, as std::system would, under the same deadline; its exit status.
int run_shell(const std::string& command, std::chrono::seconds deadline = kChildDeadline);

} // namespace qmtest
