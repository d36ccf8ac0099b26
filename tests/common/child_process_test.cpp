// The runner every test starts its children with: exit statuses and output as a shell
// would give them, and the deadline that ends a hung child with its whole process group.
#include "child_process.h"
#include "test_environment.h"

#include <csignal>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Running, not merely waiting to be collected (an orphan killed is a zombie until whoever
// adopted it collects it).
bool process_runs(pid_t pid)
{
    if (kill(pid, 0) != 0)
        return false;
    try {
        const std::string stat = qmtest::read_file("/proc/" + std::to_string(pid) + "/stat");
        const size_t state = stat.rfind(')');
        return state == std::string::npos || stat.compare(state, 3, ") Z") != 0;
    } catch (const std::exception&) {
        return false;
    }
}

TEST(ChildProcess, StatusAndOutputAsAShellGivesThem)
{
    const fs::path dir = qmtest::make_temp_dir("child");
    struct Case {
        std::vector<std::string> argv;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {{"sh", "-c", "echo out; echo err >&2; exit 3"}, 3, "out\n"},
        {{"sh", "-c", "pwd"}, 0, dir.string() + "\n"},
        {{"sh", "-c", "kill -9 $$"}, 128 + 9, ""},
        {{"qm-no-such-program"}, 127, ""},
    };
    for (const Case& c : cases) {
        const qmtest::RunResult result = qmtest::run_program(c.argv, dir);
        EXPECT_EQ(result.status, c.status) << c.argv.back();
        EXPECT_EQ(result.output, c.output) << c.argv.back();
    }
    EXPECT_EQ(qmtest::run_program({"pwd"}, dir / "missing").status, 127);
    EXPECT_EQ(qmtest::run_shell("exit 5"), 5);
}

TEST(ChildProcess, AGrandchildHoldingTheOutputOpenDoesNotHoldTheRun)
{
    const qmtest::RunResult result = qmtest::run_program({"sh", "-c", "sleep 3 & echo done"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "done\n");
}

TEST(ChildProcess, PastItsDeadlineTheWholeGroupIsKilledAndNamed)
{
    const fs::path pidFile = qmtest::make_temp_dir("deadline") / "grandchild";
    // The child starts a grandchild and then hangs.
    const std::string script = "sleep 60 & echo $! > '" + pidFile.string() + "'; echo started; wait";
    std::string report;
    try {
        qmtest::run_program({"sh", "-c", script}, {}, 1s);
        ADD_FAILURE() << "a hung child was waited for past its deadline";
    } catch (const qmtest::ChildDeadlineExceeded& error) {
        report = error.what();
    }
    EXPECT_NE(report.find("deadline of 1 s"), std::string::npos) << report;
    EXPECT_NE(report.find("sh -c 'sleep 60 &"), std::string::npos) << report;
    EXPECT_NE(report.find("output so far:\nstarted\n"), std::string::npos) << report;
    const pid_t grandchild = std::stoi(qmtest::read_file(pidFile));
    for (int i = 0; i < 100 && process_runs(grandchild); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(process_runs(grandchild)) << "the grandchild outlived the deadline";
}

TEST(ChildProcess, AServerIsStoppedByItsTestOrFailsItPastTheDeadline)
{
    {
        qmtest::ChildProcess server({"sh", "-c", "echo ready; exec sleep 60"});
        ASSERT_TRUE(server.wait_for_output("ready\n", 30s));
        EXPECT_TRUE(server.running());
        EXPECT_EQ(server.stop(), 128 + SIGTERM);
    }
    // One that nobody waits for fails its test when it goes, with what it wrote.
    EXPECT_NONFATAL_FAILURE(
        {
            qmtest::ChildOptions options;
            options.deadline = 1s;
            qmtest::ChildProcess server({"sh", "-c", "echo serving; exec sleep 60"}, options);
            while (!server.wait_for(100ms))
                ;
            EXPECT_TRUE(server.deadline_passed());
        },
        "output so far:\nserving");
}

} // namespace
