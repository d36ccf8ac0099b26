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
    {
        // The second counts from "started": how long the shell takes to start is no part of it.
        qmtest::ChildOptions options;
        options.deadline = 1s;
        options.deadline_from_output = "started\n";
        qmtest::ChildProcess child({"sh", "-c", script}, options);
        try {
            child.wait();
            ADD_FAILURE() << "a hung child was waited for past its deadline";
        } catch (const qmtest::ChildDeadlineExceeded& error) {
            report = error.what();
        }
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
        ASSERT_TRUE(server.wait_for_output("ready\n", qmtest::kChildDeadline));
        EXPECT_TRUE(server.running());
        EXPECT_EQ(server.stop(), 128 + SIGTERM);
    }
    // One that nobody waits for fails its test when it goes, with what it wrote.
    EXPECT_NONFATAL_FAILURE(
        {
            qmtest::ChildOptions options;
            options.deadline = 1s;
            options.deadline_from_output = "serving\n";
            qmtest::ChildProcess server({"sh", "-c", "echo serving; exec sleep 60"}, options);
            while (!server.wait_for(100ms))
                ;
            EXPECT_TRUE(server.deadline_passed());
        },
        "output so far:\nserving");
}

// However a child ends (by itself, stopped, or at its deadline), nothing it left in its
// group outlives it; and a child that moved to another group is ended all the same. Each
// child writes the processes it leaves behind to a file and then says "ready", from which
// its deadline counts: a loaded machine may take seconds to start an interpreter.
TEST(ChildProcess, NothingOfAChildOutlivesItsEnd)
{
    if (qmtest::run_shell("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 missing";
    enum class End { ByItself, Stopped, AtTheDeadline };
    // It joins its parent's group, leaving its own empty; and ends by itself after 20 s, so
    // that a child left running fails the test rather than hanging it.
    const std::string moves = "import os, sys, time\n"
                              "os.setpgid(0, os.getpgid(os.getppid()))\n"
                              "open(sys.argv[1], 'w').write(str(os.getpid()))\n"
                              "print('ready', flush=True)\n"
                              "time.sleep(20)\n";
    struct Case {
        std::string name;
        std::vector<std::string> argv;
        End end;
    };
    const fs::path dir = qmtest::make_temp_dir("ends");
    const std::string pids = (dir / "pids").string();
    const Case cases[] = {
        {"leaves a grandchild and exits", {"sh", "-c", "sleep 20 & echo $! > \"$0\"; echo ready", pids}, End::ByItself},
        {"leaves a grandchild and is stopped",
         {"sh", "-c", "sleep 20 & echo $! > \"$0\"; echo ready; wait", pids},
         End::Stopped},
        {"moved to another group and is stopped", {"python3", "-c", moves, pids}, End::Stopped},
        {"moved to another group and hangs", {"python3", "-c", moves, pids}, End::AtTheDeadline},
    };
    for (const Case& c : cases) {
        fs::remove(pids);
        std::chrono::steady_clock::time_point ready;
        {
            qmtest::ChildOptions options;
            options.deadline = c.end == End::AtTheDeadline ? 1s : 30s;
            options.deadline_from_output = "ready\n";
            qmtest::ChildProcess child(c.argv, options);
            ASSERT_TRUE(child.wait_for_output("ready\n", qmtest::kChildDeadline)) << c.name << ": " << child.output();
            ready = std::chrono::steady_clock::now();
            switch (c.end) {
            case End::ByItself: EXPECT_EQ(child.wait(), 0) << c.name; break;
            case End::Stopped: EXPECT_EQ(child.stop(), 128 + SIGTERM) << c.name; break;
            case End::AtTheDeadline: EXPECT_THROW(child.wait(), qmtest::ChildDeadlineExceeded) << c.name; break;
            }
        }
        EXPECT_LT(std::chrono::steady_clock::now() - ready, 10s) << c.name << ": the child was not ended";
        const pid_t left = std::stoi(qmtest::read_file(pids));
        for (int i = 0; i < 100 && process_runs(left); ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(process_runs(left)) << c.name << ": process " << left << " outlived the child";
    }
}

TEST(ChildProcess, ADeadlineFromReadinessLeavesTheStartItsOwnTime)
{
    // Slower to get ready than its deadline, which counts only from "ready".
    qmtest::ChildOptions options;
    options.deadline = 1s;
    options.deadline_from_output = "ready\n";
    qmtest::ChildProcess child({"sh", "-c", "sleep 2; echo ready; exec sleep 60"}, options);
    ASSERT_TRUE(child.wait_for_output("ready\n", qmtest::kChildDeadline)) << child.output();
    try {
        child.wait();
        ADD_FAILURE() << "a hung child was waited for past its deadline";
    } catch (const qmtest::ChildDeadlineExceeded& error) {
        EXPECT_NE(std::string(error.what()).find("deadline of 1 s"), std::string::npos) << error.what();
    }
}

TEST(ChildProcess, AChildThatNeverStartedAnswersAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    qmtest::ChildProcess missing({"qm-no-such-program"});
    EXPECT_FALSE(missing.started());
    EXPECT_FALSE(missing.wait_for_output("anything", 30s));
    EXPECT_EQ(missing.wait_for(30s), 127);
    EXPECT_FALSE(missing.running());
    EXPECT_EQ(missing.wait(), 127);
    // Any of the waits above, had it waited, would have taken 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 25s);
}

} // namespace
