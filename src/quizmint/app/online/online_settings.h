#pragma once
// Where the online services live and what they trust. Each value can be changed in the
// program's configuration (group "Online"); the defaults are used otherwise.
#include <wx/string.h>

struct OnlineSettings {
    // The maker's web server, scheme and host (and a port when it is not the scheme's).
    wxString serverUrl = "https://www.quizmint.com";
    // The report server that receives feedback and problem reports.
    wxString reportServerUrl = "https://reports.quizmint.com";
    // Ed25519 public key (64 hex digits) that signs the updates list. Empty: no list is
    // trusted, so the check reports an invalid signature.
    wxString updatesPublicKey;
    // Extra certificate authorities (PEM file) trusted for the server; empty for the
    // system's only.
    wxString caFile;

    wxString UpdatesListUrl() const { return serverUrl + "/downloads/quizmint/qmupdates.xml"; }
    wxString DownloadScriptUrl() const { return serverUrl + "/downloads/quizmint/dbdownloader.asp?File="; }
    wxString WebsiteUrl() const { return serverUrl + "/"; }
    wxString DownloadsPageUrl() const { return serverUrl + "/downloads.asp?product=quizmint"; }
};

// The settings from the program's configuration, defaults where a value is missing.
OnlineSettings LoadOnlineSettings();
