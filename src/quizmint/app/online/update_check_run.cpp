#include "quizmint/app/online/update_check_run.h"

#include "platform/http_client.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "util/xml_reader.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

const char* const kDownloadFailed =
    "Could not download list of available updates.\nPlease check your internet connection and try again.";
const char* const kBadSignature = "Could not download list of available updates (invalid signature).";
const char* const kNoSignature = "Could not download list of available updates (missing signature).";
const char* const kParseFailed = "Could not download list of available updates (unable to parse XML).";
const char* const kBadKeySetting =
    "Could not check for updates: the setting UpdatesPublicKey is not a key of 64 hex digits.";

// The list is small; anything far larger is not a list of ours.
constexpr std::size_t kMaxListBytes = std::size_t(4) << 20;

platform::HttpResponse get(const OnlineSettings& settings, const wxString& url, std::size_t maxBytes)
{
    platform::HttpRequest request;
    request.url = url.ToStdString(wxConvUTF8);
    request.maxBodyBytes = maxBytes;
    request.caFile = settings.caFile.ToStdString(wxConvUTF8);
    return platform::http_request(request);
}

} // namespace

UpdateCheckResult run_update_check(const OnlineSettings& settings, UpdatesListInput input)
{
    UpdateCheckResult result;
    // A key pasted into prefs.dat on a line of its own keeps its line breaks: they are
    // not part of it. A key that is there but malformed is the settings' fault, not the
    // list's.
    wxString publicKey = settings.updatesPublicKey;
    publicKey.Trim(true).Trim(false);
    if (!publicKey.empty() && !is_updates_public_key(publicKey.ToStdString(wxConvUTF8))) {
        result.error = kBadKeySetting;
        return result;
    }
    const wxString listUrl = settings.UpdatesListUrl();
    const platform::HttpResponse list = get(settings, listUrl, kMaxListBytes);
    if (!list.ok()) {
        result.error = kDownloadFailed;
        return result;
    }
    const platform::HttpResponse signature = get(settings, listUrl + ".sig", 1024);
    if (!signature.ok()) {
        // The server answered but holds no signature: the list is not trusted, which no
        // new try of the connection would change.
        result.error = signature.status != 0 ? kNoSignature : kDownloadFailed;
        return result;
    }
    if (!verify_updates_signature(list.body, signature.body, publicKey.ToStdString(wxConvUTF8))) {
        result.error = kBadSignature;
        return result;
    }
    const qmutil::XmlTree tree = qmutil::read_xml(list.body, qmutil::XmlLimits::SmallFile());
    if (!tree) {
        result.error = kParseFailed;
        return result;
    }
    input.scriptUrl = settings.DownloadScriptUrl();
    result.offered = collect_offered_updates(tree.GetRoot(), input);
    result.ok = true;
    return result;
}

std::vector<InstalledArchive> list_installed_databases(const wxString& folder)
{
    std::vector<InstalledArchive> installed;
    wxDir dir;
    wxLogNull quiet;
    if (folder.empty() || !wxDir::Exists(folder) || !dir.Open(folder))
        return installed;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.qmx", wxDIR_FILES); more; more = dir.GetNext(&name)) {
        const wxString path = wxFileName(folder, name).GetFullPath();
        QuestionDatabase header;
        if (!AppState::ReadDatabaseHeader(header, path))
            continue;
        installed.push_back({path, header.GetId(), header.GetTitle(), header.GetVersion()});
    }
    return installed;
}
