// The real program, started on a display of its own: splash screen first, then an
// enabled main window; closing it ends the program and writes "prefs.dat". The test runs
// its own X server so that the keys it sends reach no other test's windows.
#include "platform/user_paths.h"
#include "test_environment.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The program as a child process whose output goes to a file.
qmtest::ChildOptions program_options(const fs::path& cwd, const fs::path& logFile)
{
    qmtest::ChildOptions options;
    options.cwd = cwd;
    options.log_file = logFile;
    return options;
}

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

// An Xvfb server for this test alone; DISPLAY points at it while it lives. It is told to
// keep running when its last client leaves: by default an X server resets then, and a
// program connecting during the reset (the one started right after xdotool looked at the
// display) is refused and ends with "Unable to initialize GTK+". The display outlives
// every program the test starts on it, each within its own deadline, hence its longer one.
class PrivateDisplay {
public:
    PrivateDisplay()
        : m_server({"Xvfb", "-displayfd", "1", "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                   server_options())
    {
        // Xvfb writes its display number to descriptor 1 once it accepts clients.
        if (!m_server.wait_for_output("\n", qmtest::kChildDeadline))
            return;
        const std::string output = m_server.output();
        const std::string number = output.substr(0, output.find('\n'));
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
        m_server.stop();
    }
    bool ok() const { return m_ok; }

private:
    static qmtest::ChildOptions server_options()
    {
        qmtest::ChildOptions options;
        options.quiet = true;
        options.deadline = 300s;
        return options;
    }

    qmtest::ChildProcess m_server;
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

    qmtest::ChildProcess program({exe.string()}, program_options(elsewhere, errors));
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
    ASSERT_TRUE(program.running()) << qmtest::read_file(errors);

    // Exit through the window's own Alt+F4 accelerator; a disabled window ignores keys,
    // so the program only ends when the main window was enabled.
    int status = -1;
    for (int attempt = 0; attempt < 10 && status == -1; ++attempt) {
        // A first run opens the test wizard over the window: Escape cancels it.
        qmtest::run_program({"xdotool", "key", "Escape"});
        qmtest::run_program({"xdotool", "mousemove", "--window", window, "300", "300", "click", "1"});
        qmtest::run_program({"xdotool", "key", "alt+F4"});
        status = program.wait_for(3s).value_or(-1);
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
