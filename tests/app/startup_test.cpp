// The real program, started on a display of its own: splash screen first, then an
// enabled main window; closing it ends the program and writes "prefs.dat". The test runs
// its own X server so that the keys it sends reach no other test's windows.
#include "platform/user_paths.h"
#include "test_environment.h"

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The program as a child process whose standard error goes to a file.
class Program {
public:
    Program(const fs::path& exe, const std::vector<std::string>& args, const fs::path& cwd, const fs::path& errFile)
    {
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(cwd.c_str()) != 0)
                _exit(126);
            int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            std::vector<std::string> all{exe.string()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Program()
    {
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Exit status, or -1 when still running after `timeout`.
    int Wait(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    bool Running() { return Wait(0ms) == -1; }

private:
    pid_t m_pid = -1;
    bool m_done = false;
};

// The ids of the windows with this title, or nothing when the search itself failed: a
// window that goes away while xdotool walks the tree ends the search with an X error
// (BadWindow), which says nothing about the windows looked for.
std::optional<std::vector<std::string>> find_windows(const std::string& title, bool visibleOnly)
{
    // Through sh only to see xdotool's errors beside its output.
    std::vector<std::string> argv{"sh", "-c", "exec xdotool \"$@\" 2>&1", "sh", "search"};
    if (visibleOnly)
        argv.push_back("--onlyvisible");
    argv.insert(argv.end(), {"--name", "^" + title + "$"});
    const auto result = qmtest::run_program(argv);
    std::vector<std::string> ids;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        if (line.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        ids.push_back(line);
    }
    return ids;
}

bool window_shown(const std::string& title)
{
    const auto ids = find_windows(title, true);
    return ids && !ids->empty();
}

bool window_gone(const std::string& title)
{
    const auto ids = find_windows(title, true);
    return ids && ids->empty();
}

// An Xvfb server for this test alone; DISPLAY points at it while it lives.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;
        if (const char* old = std::getenv("DISPLAY"))
            m_oldDisplay = old;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        m_ok = true;
    }
    ~PrivateDisplay()
    {
        if (m_ok) {
            if (m_oldDisplay.empty())
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool ok() const { return m_ok; }

private:
    pid_t m_pid = -1;
    bool m_ok = false;
    std::string m_oldDisplay;
};

template <typename Pred>
bool wait_for(Pred pred, std::chrono::milliseconds timeout, std::chrono::milliseconds step = 100ms)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(step);
    }
    return pred();
}

} // namespace

TEST(Startup, SplashThenEnabledMainWindowAndCleanExitWritesPrefs)
{
    const fs::path exe = qmtest::binary_dir() / "bin" / "quizmint";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    PrivateDisplay display;
    if (!display.ok())
        GTEST_SKIP() << "Xvfb is not installed";
    if (qmtest::run_program({"xdotool", "getdisplaygeometry"}).status != 0)
        GTEST_SKIP() << "xdotool is not installed";
    const fs::path prefs = platform::user_data_dir() / "prefs.dat";
    fs::remove(prefs);
    // The test wizard would open over the main window at start-up: keep it off here.
    fs::create_directories(prefs.parent_path());
    qmtest::write_file(prefs,
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n<wizard>0</wizard>\r\n</config>\r\n");
    const fs::path elsewhere = qmtest::make_temp_dir("cwd"); // data must not depend on the working folder
    const fs::path errors = elsewhere / "stderr.txt";

    Program program(exe, {}, elsewhere, errors);
    // The splash screen ("Loading") comes up first.
    ASSERT_TRUE(wait_for([] { return window_shown("Loading"); }, 90s)) << "no splash screen; program output:\n"
                                                                       << qmtest::read_file(errors);
    const auto splashSeen = std::chrono::steady_clock::now();
    // Then the main window, and the splash goes away (after at least 1.5 s).
    std::string window;
    ASSERT_TRUE(wait_for(
        [&] {
            const auto ids = find_windows("CORVANTA: Lessavant", true);
            if (!ids || ids->empty())
                return false;
            window = ids->front();
            return true;
        },
        90s));
    ASSERT_TRUE(wait_for([] { return window_gone("Loading"); }, 90s));
    EXPECT_GE(std::chrono::steady_clock::now() - splashSeen, 1200ms);
    ASSERT_TRUE(program.Running()) << qmtest::read_file(errors);

    // Exit through the window's own Alt+F4 accelerator; a disabled window ignores keys,
    // so the program only ends when the main window was enabled.
    int status = -1;
    for (int attempt = 0; attempt < 10 && status == -1; ++attempt) {
        // A first run opens the test wizard over the window: Escape cancels it.
        qmtest::run_program({"xdotool", "key", "Escape"});
        qmtest::run_program({"xdotool", "mousemove", "--window", window, "300", "300", "click", "1"});
        qmtest::run_program({"xdotool", "key", "alt+F4"});
        status = program.Wait(3s);
    }
    ASSERT_EQ(status, 0) << "program did not end cleanly; output:\n" << qmtest::read_file(errors);

    const std::string output = qmtest::read_file(errors);
    EXPECT_EQ(output.find("Can't load"), std::string::npos) << output;
    ASSERT_TRUE(fs::exists(prefs));
    const std::string written = qmtest::read_file(prefs);
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("<zoom>1.300000</zoom>"), std::string::npos) << written;
    EXPECT_NE(written.find("<windowSize>"), std::string::npos);
    EXPECT_EQ(written.find("<windowSize>0,0,0,0</windowSize>"), std::string::npos) << "window geometry not stored";
}
