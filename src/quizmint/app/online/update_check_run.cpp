#include "quizmint/app/online/update_check_run.h"

#include "platform/http_client.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "util/xml_reader.h"

#include <algorithm>
#include <chrono>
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
const char* const kListTooLarge = "Could not download list of available updates (the list is larger than 4 MB).";
const char* const kTooManyEntries =
    "Could not download list of available updates (the list has more than 10000 entries).";

// Requests of one check, all within its time.
class CheckTransfers {
public:
    CheckTransfers(const OnlineSettings& settings, const UpdateCheckTimes& times)
        : m_settings(settings),
          m_times(times),
          m_end(std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1L, times.totalSeconds)))
    {
    }

    platform::HttpResponse get(const wxString& url, std::size_t maxBytes) const
    {
        const auto left = std::chrono::ceil<std::chrono::seconds>(m_end - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            platform::HttpResponse late;
            late.error = "The update check took too long.";
            return late;
        }
        platform::HttpRequest request;
        request.url = url.ToStdString(wxConvUTF8);
        request.maxBodyBytes = maxBytes;
        request.caFile = m_settings.caFile.ToStdString(wxConvUTF8);
        request.timeoutSeconds = long(left);
        request.stallBytesPerSecond = m_times.stallBytesPerSecond;
        request.stallSeconds = m_times.stallSeconds;
        return platform::http_request(request);
    }

private:
    const OnlineSettings& m_settings;
    UpdateCheckTimes m_times;
    std::chrono::steady_clock::time_point m_end;
};

} // namespace

UpdateCheckResult run_update_check(const OnlineSettings& settings, UpdatesListInput input,
                                   const UpdateCheckTimes& times)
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
    const CheckTransfers transfers(settings, times);
    const wxString listUrl = settings.UpdatesListUrl();
    const platform::HttpResponse list = transfers.get(listUrl, kMaxUpdatesListBytes);
    if (!list.ok()) {
        result.error = list.tooLarge ? kListTooLarge : kDownloadFailed;
        return result;
    }
    const platform::HttpResponse signature = transfers.get(listUrl + ".sig", 1024);
    if (!signature.ok()) {
        // The server answered that it holds no signature: the list is not trusted, which no
        // new try of the connection would change. A signature that stalled or was cut
        // short is a connection problem.
        result.error = signature.status >= 400 ? kNoSignature : kDownloadFailed;
        return result;
    }
    if (!verify_updates_signature(list.body, signature.body, publicKey.ToStdString(wxConvUTF8))) {
        result.error = kBadSignature;
        return result;
    }
    // Every node takes at least one byte of the list: only a list that is not XML fails
    // here (one of too many entries is told as such below).
    qmutil::XmlLimits limits = qmutil::XmlLimits::SmallFile();
    limits.maxNodes = kMaxUpdatesListBytes;
    const qmutil::XmlTree tree = qmutil::read_xml(list.body, limits);
    if (!tree) {
        result.error = kParseFailed;
        return result;
    }
    if (count_list_elements(tree.GetRoot()) > kMaxUpdatesListElements) {
        result.error = kTooManyEntries;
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
