// The folders the test mains give a run: its own, shared with no other run.
#include "test_environment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Where tests leave pictures to look at lies in this run's own folder, so that two runs of
// one test at once (two checkouts) never read each other's half-written files.
TEST(TestEnvironment, TempDirIsThisRunsOwn)
{
    const fs::path dir = testing::TempDir();
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    const std::string root = (qmtest::temp_root() / "").string();
    EXPECT_EQ(dir.string().rfind(root, 0), 0u) << dir << " is not under " << root;
}
