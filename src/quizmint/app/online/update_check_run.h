#pragma once
// Fetching the signed updates list and finding the offers in it, without any window:
// shared by the "Check For Updates..." command and the command line.
#include "quizmint/app/online/online_settings.h"
#include "quizmint/app/online/updates_list.h"

struct UpdateCheckResult {
    bool ok = false;
    wxString error; // the message for the user when not ok
    std::vector<UpdateEntry> offered;
};

// How long the check may wait on the server: a transfer that moves fewer than
// stallBytesPerSecond for stallSeconds is given up, and the list and its signature
// together get totalSeconds.
struct UpdateCheckTimes {
    long stallBytesPerSecond = 256;
    long stallSeconds = 5;
    long totalSeconds = 20;
};

// The most the list may hold: bytes, and elements the walk looks at (sections, database
// elements, entries); a real list holds a few dozen.
inline constexpr std::size_t kMaxUpdatesListBytes = std::size_t(4) << 20;
inline constexpr std::size_t kMaxUpdatesListElements = 10000;

// Downloads the list and its signature (list URL + ".sig"), verifies the signature and
// walks the list. input.scriptUrl is taken from the settings.
UpdateCheckResult run_update_check(const OnlineSettings& settings, UpdatesListInput input,
                                   const UpdateCheckTimes& times = UpdateCheckTimes());

// The installed archives of a database folder, as the check compares them.
std::vector<InstalledArchive> list_installed_databases(const wxString& folder);
