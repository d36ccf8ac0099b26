/*
 * Checks that LogLevelScope sets the wx log level for its lifetime and puts back the level it
 * found, and that SetErrorLogLevel leaves only errors enabled.
 */
#include "util/log_level_scope.h"

#include <gtest/gtest.h>

TEST(LogLevelScope, NestedScopesRestoreInReverseOrder)
{
    // Starts from a known level so the final check does not depend on earlier tests.
    wxLog::SetLogLevel(wxLOG_Message);
    {
        LogLevelScope outer(wxLOG_Error);
        EXPECT_EQ(wxLog::GetLogLevel(), wxLOG_Error);
        {
            LogLevelScope inner(wxLOG_FatalError);
            EXPECT_EQ(wxLog::GetLogLevel(), wxLOG_FatalError);
            // SetLevel changes the level inside the scope, yet leaving it still brings back Error,
            // the level found when inner was made.
            inner.SetLevel(wxLOG_Warning);
            EXPECT_EQ(wxLog::GetLogLevel(), wxLOG_Warning);
        }
        EXPECT_EQ(wxLog::GetLogLevel(), wxLOG_Error);
    }
    EXPECT_EQ(wxLog::GetLogLevel(), wxLOG_Message);
}

TEST(LogLevelScope, ErrorLevelDropsWarnings)
{
    SetErrorLogLevel();
    EXPECT_EQ(wxLog::GetLogLevel(), wxLOG_Error);
    EXPECT_FALSE(wxLog::GetVerbose());
    EXPECT_FALSE(wxLog::IsLevelEnabled(wxLOG_Warning, wxLOG_COMPONENT));
    EXPECT_TRUE(wxLog::IsLevelEnabled(wxLOG_Error, wxLOG_COMPONENT));
}
