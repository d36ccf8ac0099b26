#include "platform/program_launcher.h"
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
    request.argv = {"/bin/sh", "-c", "for a in \"$@\"; do printf '%s\\n' \"[$a]\"; done > \"$0\"", out.string()};
    request.argv.insert(request.argv.end(), tricky.begin(), tricky.end());
    const auto result = platform::launch_program(request);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exit_status, 0);
    std::string expected;
    for (const auto& a : tricky)
        expected += "[" + a + "]\n";
    EXPECT_EQ(qmtest::read_file(out), expected);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(ProgramLauncher, ReportsExitCodeAndStartFailures)
{
    platform::LaunchRequest request;
    request.argv = {"/bin/sh", "-c", "exit 7"};
    auto result = platform::launch_program(request);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exit_status, 7);

    request.argv = {"/nonexistent/converter", "x"};
    result = platform::launch_program(request);
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.error.empty());

    request.argv = {};
    EXPECT_FALSE(platform::launch_program(request).started);
}

TEST(ProgramLauncher, NoWaitReturnsWhileProgramRuns)
{
    const fs::path marker = qmtest::make_temp_dir("nowait") / "done";
    platform::LaunchRequest request;
    request.argv = {"/bin/sh", "-c", "sleep 1; : > \"$0\"", marker.string()};
    request.wait = false;
    const auto start = std::chrono::steady_clock::now();
    const auto result = platform::launch_program(request);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(result.started);
    EXPECT_LT(elapsed, std::chrono::milliseconds(900));
    EXPECT_FALSE(fs::exists(marker));
    for (int i = 0; i < 100 && !fs::exists(marker); ++i)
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
