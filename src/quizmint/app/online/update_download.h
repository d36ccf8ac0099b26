#pragma once
// Downloading one update into a private file and checking it against the hash that the
// signed updates list states for it. Shared by the updater dialog and the command line.
#include "quizmint/app/online/online_settings.h"

#include <cstddef>
#include <functional>
#include <wx/string.h>

enum class DownloadStatus { Failed = 0, Downloaded = 1, Cancelled = 2 };

struct DownloadResult {
    DownloadStatus status = DownloadStatus::Failed;
    wxString path;           // the verified file (only when Downloaded); the caller removes it
    wxString error;          // why it failed, for the log
    bool unverified = false; // it came, but is not the update the list describes
};

struct DownloadRequest {
    wxString url;
    wxString sha256;     // lower- or upper-case hex the contents must hash to
    wxString namePrefix; // start of the file's name (the entry's id)
    wxString folder;     // where the file is made; empty for the updates cache folder
    // Told the bytes received so far; returning false cancels the download.
    std::function<bool(std::size_t received)> progress;
};

// Downloads url into a new file of mode 0600 in a folder of mode 0700. Downloaded only
// for a 2xx answer with the whole body whose SHA-256 matches; anything else removes the
// file again and answers Failed (or Cancelled).
DownloadResult DownloadFile(const OnlineSettings& settings, const DownloadRequest& request);

// The user's message for a download that failed.
extern const char* const kUpdateDownloadFailed;
