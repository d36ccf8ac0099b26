// Restarting with administrator rights: pkexec gets an argument vector with the display
// handed over through env, and its outcome decides whether the old instance may end.
// A fake pkexec on PATH records what it was given.
#include "test_environment.h"

#include "platform/elevated_restart.h"
#include "platform/user_paths.h"
#include "quizmint/app/online/restart_elevated.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Puts a script named pkexec first on PATH for one test.
class FakePkexec {
public:
    // The script writes each argument on its own line to argv.txt and then runs body, so its exit
    // status or exec decides the outcome; its folder goes first on PATH and the destructor
    // restores the old PATH.
    explicit FakePkexec(const std::string& body)
    {
        dir = qmtest::make_temp_dir("pkexec");
        log = dir / "argv.txt";
        const auto script = dir / "pkexec";
        qmtest::write_file(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.string() +
                                       "'\n" + body + "\n");
        // Without the execute bits the script would not be found as a program on PATH.
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        oldPath = path != nullptr ? path : "";
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    ~FakePkexec() { setenv("PATH", oldPath.c_str(), 1); }
    // No log means the fake never ran, which gives an empty list; printf ends every argument with
    // a line feed, so each one comes back as a line.
    std::vector<std::string> recorded() const
    {
        std::vector<std::string> lines;
        std::string text = std::filesystem::exists(log) ? qmtest::read_file(log) : std::string();
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    std::filesystem::path dir;
    std::filesystem::path log;
    std::string oldPath;
};

// Sets a variable, or unsets it when value is null, and restores the earlier state on destruction,
// including absence; the name pointer is kept, so it must outlive the object, as string literals
// do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = m_had ? old : "";
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(ElevatedRestart, DisplayGoesThroughEnvArguments)
{
    struct Case {
        const char* display;
        const char* xauthority;
        std::vector<std::string> argv;
    };
    // XAUTHORITY appears only when set, and with no DISPLAY no assignment is passed to env.
    const Case cases[] = {
        {":7",
         "/home/t/.Xauthority",
         {"pkexec", "env", "DISPLAY=:7", "XAUTHORITY=/home/t/.Xauthority", "/opt/qm/quizmint", "/UPDATE"}},
        {":7", nullptr, {"pkexec", "env", "DISPLAY=:7", "/opt/qm/quizmint", "/UPDATE"}},
        {nullptr, nullptr, {"pkexec", "env", "/opt/qm/quizmint", "/UPDATE"}},
        // A value is one argument whatever it holds; no shell ever reads it.
        {":7; rm -rf ~", nullptr, {"pkexec", "env", "DISPLAY=:7; rm -rf ~", "/opt/qm/quizmint", "/UPDATE"}},
    };
    // Unset for all cases, so only DISPLAY and XAUTHORITY vary from case to case.
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    for (const Case& c : cases) {
        // Declared inside the loop, so each case's values are restored before the next one sets
        // its own.
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv xauthority("XAUTHORITY", c.xauthority);
        EXPECT_EQ(platform::elevated_restart_argv("/opt/qm/quizmint", {"/UPDATE"}), c.argv);
    }
}

TEST(ElevatedRestart, OutcomeOfPkexecDecides)
{
    struct Case {
        const char* what;
        std::string body;
        platform::ElevatedStart expected;
    };
    // Exit 0 counts as started, exit 126 and 127 as refused; "exec sleep 2" replaces the script
    // with a program that is still running, which must also count as started.
    const Case cases[] = {
        {"program ran", "exit 0", platform::ElevatedStart::Started},
        {"authentication dismissed", "exit 126", platform::ElevatedStart::Refused},
        {"not authorised", "exit 127", platform::ElevatedStart::Refused},
        // After authentication pkexec becomes the program, which keeps running.
        {"handed over", "exec sleep 2", platform::ElevatedStart::Started},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePkexec fake(c.body);
        std::string error;
        int idles = 0;
        const auto started = platform::start_elevated(
            {"pkexec", "env", "/bin/true", "/UPDATE"}, [&] { ++idles; }, error);
        EXPECT_EQ(started, c.expected) << error;
        // pkexec receives everything after its own name, in order.
        EXPECT_EQ(fake.recorded(), (std::vector<std::string>{"env", "/bin/true", "/UPDATE"}));
    }
    std::string error;
    // A launcher that cannot be found gives Failed together with an error text; no idle callback
    // is passed.
    EXPECT_EQ(platform::start_elevated({"no-such-launcher-qm"}, {}, error), platform::ElevatedStart::Failed);
    EXPECT_FALSE(error.empty());
}

// The names read at successive polls, and at which poll (from 1) the handover is seen; 0: never.
TEST(ElevatedRestart, HandoverIsANameOtherThanPkexecsAtTwoPollsInARow)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::size_t handedOverAt;
    };
    const Case cases[] = {
        // The first read may come before the new process's exec is through.
        {"our own name, then pkexec", {"online_tests", "pkexec", "pkexec"}, 0},
        {"pkexec, then the program", {"pkexec", "pkexec", "quizmint", "quizmint"}, 4},
        {"through env to the program", {"pkexec", "env", "quizmint"}, 3},
        {"the program straight away", {"quizmint", "quizmint"}, 2},
        {"gone between reads", {"pkexec", "", "quizmint", "", "quizmint"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The watch keeps what it saw at earlier polls, so each case needs a new one.
        platform::HandoverWatch watch("pkexec");
        std::size_t at = 0;
        // Polling stops at the first handover; for example "pkexec", "env", "quizmint" is seen at
        // 3, as two names other than pkexec in a row, while an empty name between reads breaks the
        // run.
        for (std::size_t i = 0; i < c.names.size() && at == 0; ++i)
            if (watch.handed_over(c.names[i]))
                at = i + 1;
        EXPECT_EQ(at, c.handedOverAt);
    }
}

TEST(ElevatedRestart, NewInstanceGetsOnlyTheSwitch)
{
    // The fake exits 0, so the start counts as successful and only its recorded arguments are
    // checked.
    FakePkexec fake("exit 0");
    ScopedEnv display("DISPLAY", ":3");
    ScopedEnv xauthority("XAUTHORITY", "/tmp/xauth-test");
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    wxString error;
    ASSERT_TRUE(StartElevatedInstance("/UPDATE", error)) << error;
    // After env and the display values comes this test program's own path followed by just the
    // switch.
    EXPECT_EQ(fake.recorded(), (std::vector<std::string>{"env", "DISPLAY=:3", "XAUTHORITY=/tmp/xauth-test",
                                                         platform::executable_path().string(), "/UPDATE"}));
}

TEST(ElevatedRestart, WritableOrUnknownFolderCountsAsElevated)
{
    const auto dir = qmtest::make_temp_dir("dbdir");
    // A writable folder, a missing one and an empty path all count as writable.
    EXPECT_TRUE(platform::folder_is_writable(dir));
    EXPECT_TRUE(platform::folder_is_writable(dir / "missing"));
    EXPECT_TRUE(platform::folder_is_writable({}));
    // Root may write whatever the mode, so the read-only case is checked only for other users.
    if (!platform::process_is_root()) {
        // Mode 0500 allows reading and entering but not writing; 0700 is set back afterwards so
        // the folder can be removed later.
        chmod(dir.c_str(), 0500);
        EXPECT_FALSE(platform::folder_is_writable(dir));
        chmod(dir.c_str(), 0700);
    }
}

} // namespace
