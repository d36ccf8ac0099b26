/*
 * Checks platform::launch_program, which starts a program from an argument vector, not a shell
 * line. The tests show that arguments reach the child unchanged, that exit status and start
 * failures are reported, that a no-wait launch returns while the child still runs, and that
 * elevation depends on the effective user id. Each test runs /bin/sh -c with its script as the
 * first argument, so "$0" and "$@" inside the script name the arguments that follow.
 */
#include "platform/program_launcher.h"
#include "child_process.h"
#include "test_environment.h"

#include <chrono>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(ProgramLauncher, ArgumentsArriveUnchangedWithoutShell)
{
    const fs::path dir = qmtest::make_temp_dir("launch");
    const fs::path out = dir / "args.txt";
    // Arguments a shell command line would split, expand or run.
    const std::vector<std::string> tricky = {"a b", "c\"d", "$(touch " + (dir / "pwned").string() + ")",
                                             "e;f", "*",    ""};
    platform::LaunchRequest request;
    // sh -c takes the next argument as $0 (the output file) and the rest as $@. Each argument is
    // printed in brackets on its own line, so an empty one shows as [] and any splitting would
    // show as extra lines.
    request.argv = {"/bin/sh", "-c", "for a in \"$@\"; do printf '%s\\n' \"[$a]\"; done > \"$0\"", out.string()};
    request.argv.insert(request.argv.end(), tricky.begin(), tricky.end());
    const auto result = platform::launch_program(request);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exit_status, 0);
    std::string expected;
    for (const auto& a : tricky)
        expected += "[" + a + "]\n";
    EXPECT_EQ(qmtest::read_file(out), expected);
    // This file would appear only if some shell had run the $(...) text as a command.
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(ProgramLauncher, ReportsExitCodeAndStartFailures)
{
    platform::LaunchRequest request;
    request.argv = {"/bin/sh", "-c", "exit 7"};
    auto result = platform::launch_program(request);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exit_status, 7);

    // A path that does not exist yields started false with a message, not a run with a failing
    // status.
    request.argv = {"/nonexistent/converter", "x"};
    result = platform::launch_program(request);
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.error.empty());

    // An empty argument vector cannot start anything.
    request.argv = {};
    EXPECT_FALSE(platform::launch_program(request).started);
}

TEST(ProgramLauncher, NoWaitReturnsWhileProgramRuns)
{
    // The program waits for the test's word (or at most 60 s) and then leaves its mark: a
    // launch that waited for it would return only with the mark made.
    const fs::path dir = qmtest::make_temp_dir("nowait");
    const fs::path go = dir / "go", marker = dir / "done";
    platform::LaunchRequest request;
    // The script polls up to 600 times, 0.1 s apart, for the go file, then creates the marker with
    // ": >".
    request.argv = {"/bin/sh", "-c", "for i in $(seq 600); do [ -e \"$0\" ] && break; sleep 0.1; done; : > \"$1\"",
                    go.string(), marker.string()};
    request.wait = false;
    const auto result = platform::launch_program(request);
    ASSERT_TRUE(result.started);
    // The launch has returned before go exists, so the child cannot have made the marker yet;
    // finding none shows the launch did not wait.
    EXPECT_FALSE(fs::exists(marker));
    qmtest::write_file(go, "");
    // However slowly the machine starts the shell.
    const auto end = std::chrono::steady_clock::now() + qmtest::kChildDeadline;
    // Polls every 50 ms until the marker appears or kChildDeadline passes.
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < end)
        usleep(50 * 1000);
    EXPECT_TRUE(fs::exists(marker));
}

TEST(ProgramLauncher, ElevationOnlyWhenNotRoot)
{
    platform::LaunchRequest request;
    request.argv = {"/bin/sh", "-c", "exit 3"};
    request.elevate = true;
    const auto result = platform::launch_program(request);
    if (geteuid() == 0) {
        // Already root: runs directly, no pkexec involved.
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exit_status, 3);
    } else if (platform::find_pkexec().empty()) {
        EXPECT_FALSE(result.started);
        EXPECT_NE(result.error.find("pkexec"), std::string::npos);
    } else {
        GTEST_SKIP() << "pkexec would ask for a password";
    }
}
