/*
 * Checks that ShellExecuteElevated runs a program with separate arguments, passing quotes and
 * non-ASCII text unchanged and returning the exit code. It also checks that RunProgramElevated,
 * given a program that does not exist, returns false and logs a message that names it.
 */
#include "quizmint/app/shell_execute.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/log.h>

namespace fs = std::filesystem;

TEST(ShellExecute, RunsWithArgumentVectorAndReportsFailure)
{
    const fs::path out = qmtest::make_temp_dir("shell") / "out.txt";
    int exitCode = -1;
    // $0 receives the output path and $1 the file name, so the file must hold exactly that name;
    // exit 4 comes back through exitCode.
    EXPECT_TRUE(ShellExecuteElevated(nullptr, "/bin/sh",
                                     {"-c", "printf '%s' \"$1\" > \"$0\"; exit 4", wxString(out.string()),
                                      wxString::FromUTF8("Pr\xc3\xbc"
                                                         "fung \"A\".tst")},
                                     false, false, &exitCode));
    EXPECT_EQ(exitCode, 4);
    EXPECT_EQ(qmtest::read_file(out), "Pr\xc3\xbc"
                                      "fung \"A\".tst");

    // The buffer collects log messages, with the level raised so that nothing is filtered out; the
    // level and the previous target are restored before the buffer is deleted.
    wxLogBuffer* buffer = new wxLogBuffer;
    wxLog* previous = wxLog::SetActiveTarget(buffer);
    const wxLogLevel level = wxLog::GetLogLevel();
    wxLog::SetLogLevel(wxLOG_Max);
    EXPECT_FALSE(RunProgramElevated("/no/such/Vormlift", {"a.mdb"}, false));
    wxLog::SetLogLevel(level);
    const wxString logged = buffer->GetBuffer();
    wxLog::SetActiveTarget(previous);
    delete buffer;
    EXPECT_NE(logged.find("Failed to run '/no/such/Vormlift' as privileged user."), wxString::npos) << logged;
}
