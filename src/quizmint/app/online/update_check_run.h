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

// Downloads the list and its signature (list URL + ".sig"), verifies the signature and
// walks the list. input.scriptUrl is taken from the settings.
UpdateCheckResult run_update_check(const OnlineSettings& settings, UpdatesListInput input);

// The installed archives of a database folder, as the check compares them.
std::vector<InstalledArchive> list_installed_databases(const wxString& folder);
