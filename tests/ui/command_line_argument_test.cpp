// The program's file argument, made absolute before start-up changes the working folder.
#include "quizmint/ui/plenk_app.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CommandLineArgument, RelativePathsBecomeAbsoluteAgainstTheStartFolder)
{
    struct Case {
        const char* argument;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"test.tst", "/home/t/work/test.tst"},
        {"sub/dir/x.tst", "/home/t/work/sub/dir/x.tst"},
        {"../up.tst", "/home/t/up.tst"},
        {"/abs/x.tst", "/abs/x.tst"},
        {"/UPDATE", "/UPDATE"}, // the switch is handed over unchanged
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeArgumentAbsolute(c.argument, "/home/t/work"), c.expected) << c.argument;
}
