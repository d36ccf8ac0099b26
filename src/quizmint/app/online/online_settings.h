#pragma once
// Where the online services live and what they trust. The values are kept with the
// program's preferences ("prefs.dat": an installer's in the program folder, a teacher's
// in the user's data folder, element "online"); the defaults are used otherwise.
#include <string>
#include <wx/string.h>

class wxXmlNode;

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

    bool operator==(const OnlineSettings&) const = default;

    wxString UpdatesListUrl() const { return serverUrl + "/downloads/quizmint/qmupdates.xml"; }
    wxString DownloadScriptUrl() const { return serverUrl + "/downloads/quizmint/dbdownloader.asp?File="; }
    wxString WebsiteUrl() const { return serverUrl + "/"; }
    wxString DownloadsPageUrl() const { return serverUrl + "/downloads.asp?product=quizmint"; }
};

// The preferences element that holds the settings, and the names of its children.
inline constexpr const char* kOnlinePrefsElement = "online";

// Takes the values the "online" element of a preferences file names; the others stay.
void ReadOnlineSettings(const wxXmlNode& online, OnlineSettings& settings);

// The "online" element for the user's preferences file, holding the values that differ
// from `inherited` (what the defaults and the program folder's file give), each line
// ended by eol; empty when nothing differs, so that such a file is written as before.
std::string OnlineSettingsElement(const OnlineSettings& settings, const OnlineSettings& inherited, const char* eol);

// The settings in effect: the application state's when the program runs, else read
// from the two preferences files the way the program reads them (the command line).
OnlineSettings LoadOnlineSettings();
