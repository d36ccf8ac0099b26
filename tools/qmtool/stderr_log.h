#pragma once
// A log target that prints warnings and errors to stderr, each on a line of its own.
#include <cstdio>
#include <wx/log.h>

class StderrLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            std::fprintf(stderr, "%s%s\n", level <= wxLOG_Error ? "error: " : "warning: ", msg.utf8_str().data());
    }
};
