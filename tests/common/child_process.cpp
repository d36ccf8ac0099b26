#include "child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qmtest {

namespace {

using Clock = std::chrono::steady_clock;

int exit_status(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A descriptor that becomes readable when the process ends (-1 where the kernel has none).
int open_pid_fd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Appends what can be read without waiting; false at the end of the stream.
bool read_available(int fd, std::string& into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == EAGAIN;
    }
}

// Sends the signal to the child's group and, when the child has moved to another group
// (which its own number no longer names), to the child as well. Only while the child has
// not been collected: until then its number, and its group's, name nobody else.
void signal_child(pid_t pid, int signal)
{
    kill(-pid, signal);
    if (getpgid(pid) != pid)
        kill(pid, signal);
}

// True once the child has ended, which leaves it to be collected still.
bool has_ended(pid_t pid)
{
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD;
    return info.si_pid == pid;
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, ChildOptions options)
    : m_argv(std::move(argv)),
      m_deadline(options.deadline),
      m_readyText(options.deadline_from_output),
      m_currentDeadline(m_readyText.empty() ? m_deadline : kChildDeadline)
{
    if (m_argv.empty())
        return;
    int fds[2] = {-1, -1};
    const bool piped = options.capture && options.log_file.empty();
    if (piped && pipe2(fds, O_CLOEXEC) != 0)
        return;
    // posix_spawn starts the program without copying this process's page tables, as a
    // fork would: a sanitized test maps a great deal of memory, and tests start tools
    // hundreds of times.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.log_file.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, options.log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        if (piped)
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (options.quiet)
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (!options.cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    // A group of its own, so that the deadline ends whatever the child started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    for (auto& a : m_argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (piped)
        close(fds[1]);
    if (spawned != 0) {
        if (piped)
            close(fds[0]);
        return;
    }
    m_pid = pid;
    if (piped)
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    m_monitor = std::thread([this, fd = fds[0]] { monitor(fd); });
}

ChildProcess::~ChildProcess()
{
    if (m_pid <= 0)
        return;
    stop(SIGKILL);
    m_monitor.join();
    std::lock_guard lock(m_mutex);
    if (m_timedOut && !m_reported)
        ADD_FAILURE() << deadline_report();
}

// Reads the child's output, ends its group at the deadline and collects its exit status.
void ChildProcess::monitor(int outputFd)
{
    auto deadline = Clock::now() + m_currentDeadline;
    bool ready = m_readyText.empty();
    const int pidFd = open_pid_fd(m_pid);
    bool killed = false;
    for (;;) {
        const auto now = Clock::now();
        if (!killed && now >= deadline) {
            signal_child(m_pid, SIGKILL);
            killed = true;
            std::lock_guard lock(m_mutex);
            m_timedOut = true;
        }
        pollfd watched[2];
        nfds_t count = 0;
        if (outputFd >= 0)
            watched[count++] = {outputFd, POLLIN, 0};
        if (pidFd >= 0)
            watched[count++] = {pidFd, POLLIN, 0};
        // Without a process descriptor the end is looked for every few milliseconds.
        auto wait = killed ? std::chrono::milliseconds(100)
                           : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                                 std::chrono::milliseconds(1);
        if (pidFd < 0)
            wait = std::min(wait, std::chrono::milliseconds(10));
        poll(watched, count, static_cast<int>(wait.count()));
        if (outputFd >= 0) {
            std::string chunk;
            const bool open = read_available(outputFd, chunk);
            std::lock_guard lock(m_mutex);
            m_output += chunk;
            if (!open) {
                close(outputFd);
                outputFd = -1;
            }
            if (!chunk.empty())
                m_changed.notify_all();
            if (!ready && !killed && m_output.find(m_readyText) != std::string::npos) {
                ready = true;
                m_currentDeadline = m_deadline;
                deadline = Clock::now() + m_deadline;
            }
        }
        if (has_ended(m_pid)) {
            // What it left in its group goes with it, while the child, not yet collected,
            // keeps the group's number from being given to another.
            kill(-m_pid, SIGKILL);
            // What the child wrote before it ended is in the pipe still; a grandchild that
            // keeps the pipe open is not waited for.
            std::string rest;
            if (outputFd >= 0) {
                read_available(outputFd, rest);
                close(outputFd);
            }
            // Collected under the lock, so that stop() signals only a child not collected.
            std::lock_guard lock(m_mutex);
            int status = 0;
            const pid_t collected = waitpid(m_pid, &status, 0);
            m_output += rest;
            m_status = collected == m_pid ? exit_status(status) : -1;
            m_changed.notify_all();
            break;
        }
    }
    if (pidFd >= 0)
        close(pidFd);
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0)
        return 127;
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, timeout, [this] { return m_status.has_value(); });
    return m_status;
}

int ChildProcess::wait()
{
    if (m_pid <= 0)
        return 127;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_status.has_value(); });
    if (m_timedOut) {
        m_reported = true;
        throw ChildDeadlineExceeded(deadline_report());
    }
    return *m_status;
}

bool ChildProcess::wait_for_output(const std::string& text, std::chrono::milliseconds timeout)
{
    if (m_pid <= 0)
        return false;
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, timeout, [&] { return m_output.find(text) != std::string::npos || m_status.has_value(); });
    return m_output.find(text) != std::string::npos;
}

int ChildProcess::stop(int signal)
{
    if (m_pid <= 0)
        return 127;
    {
        std::lock_guard lock(m_mutex);
        if (!m_status)
            signal_child(m_pid, signal);
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_status.has_value(); });
    return *m_status;
}

std::string ChildProcess::output() const
{
    std::lock_guard lock(m_mutex);
    return m_output;
}

bool ChildProcess::deadline_passed() const
{
    std::lock_guard lock(m_mutex);
    return m_timedOut;
}

std::string ChildProcess::command_line() const
{
    std::string line;
    for (const std::string& a : m_argv) {
        if (!line.empty())
            line += ' ';
        const bool plain = !a.empty() && a.find_first_of(" \t\n'\"\\$;&|<>()*?") == std::string::npos;
        if (plain) {
            line += a;
            continue;
        }
        line += '\'';
        for (char c : a)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
    }
    return line;
}

// Called with m_mutex held.
std::string ChildProcess::deadline_report() const
{
    return "killed after its deadline of " + std::to_string(m_currentDeadline.count()) + " s: " + command_line() +
           "\noutput so far:\n" + m_output;
}

RunResult run_program(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                      std::chrono::seconds deadline)
{
    ChildOptions options;
    options.cwd = cwd;
    options.deadline = deadline;
    ChildProcess child(argv, options);
    RunResult result;
    // Like a shell, a program that could not be started (or whose folder could not be
    // entered) ends with 127.
    result.status = child.wait();
    result.output = child.output();
    return result;
}

int run_shell(const std::string& command, std::chrono::seconds deadline)
{
    ChildOptions options;
    options.capture = false;
    options.deadline = deadline;
    ChildProcess child({"sh", "-c", command}, options);
    return child.wait();
}

} // namespace qmtest
