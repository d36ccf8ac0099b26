/*
 * The constructor saves the toolkit's log level and sets another; the destructor restores the
 * saved one.
 */
#include "util/log_level_scope.h"

LogLevelScope::LogLevelScope(wxLogLevel level) : m_saved(wxLog::GetLogLevel())
{
    wxLog::SetLogLevel(level);
}

LogLevelScope::~LogLevelScope()
{
    wxLog::SetLogLevel(m_saved);
}

void LogLevelScope::SetLevel(wxLogLevel level)
{
    wxLog::SetLogLevel(level);
}

void SetErrorLogLevel()
{
    // Global and not undone by itself.
    wxLog::SetLogLevel(wxLOG_Error);
    wxLog::SetVerbose(false);
}
