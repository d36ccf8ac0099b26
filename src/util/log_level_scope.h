#pragma once
// Changes the toolkit's log level for the duration of a scope. Levels are the toolkit's:
// 0 fatal errors only, 1 errors; messages above the current level are dropped.
#include <wx/log.h>

class LogLevelScope {
public:
    explicit LogLevelScope(wxLogLevel level);
    ~LogLevelScope();
    LogLevelScope(const LogLevelScope&) = delete;
    LogLevelScope& operator=(const LogLevelScope&) = delete;

    // Sets another level; the destructor still restores the level saved at construction.
    void SetLevel(wxLogLevel level);

private:
    wxLogLevel m_saved;
};

// Log level 1 (errors only) and verbose logging off; the main window calls it while it
// builds its controls.
void SetErrorLogLevel();
