// qmtool online: the update check, downloads, merges and reports without windows, with
// the same code as the program's dialogs.
#include "command_registry.h"

#include "quizmint/app/online/bug_report_attachment.h"
#include "quizmint/app/online/database_update_merge.h"
#include "quizmint/app/online/report_body.h"
#include "quizmint/app/online/report_transport.h"
#include "quizmint/app/online/update_check_run.h"
#include "quizmint/app/online/update_download.h"
#include "quizmint/app/online/usage_statistics.h"
#include "util/version_number.h"

#include <cstdio>
#include <map>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

const char* const kOnlineUsage =
    "online check|download|merge|feedback|bugreport ... - the online services:\n"
    "      online check [--force] [--db-folder DIR]      offered updates, one a line\n"
    "      online download URL SHA256                     download and verify; prints the file's path\n"
    "      online merge DATABASE.qmx UPDATE.zip           merge a database update\n"
    "      online feedback --message TEXT [--email E]     send customer feedback\n"
    "      online bugreport --description TEXT [--email E] [--related general|database]\n"
    "    options of all: --server URL (web and report server), --ca PEM, --key HEX (updates list key);\n"
    "    left out, they come from the \"online\" settings of prefs.dat, as in the program";

// Holds the parsed arguments. values is keyed by the flag with its "--", and positional keeps the
// remaining words in order after the action.
struct Options {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    bool force = false;
};

// Starts at index 2 because args[1] is the action. Every "--" word except --force takes the next
// word as its value, even one starting with "--". A repeated flag keeps its last value, so
// "--email a --email b" gives "b". Unknown flags are accepted.
bool parse(const std::vector<std::string>& args, Options& options)
{
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--force") {
            options.force = true;
        } else if (a.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "qmtool online: %s needs a value\n", a.c_str());
                return false;
            }
            options.values[a] = args[++i];
        } else {
            options.positional.push_back(a);
        }
    }
    return true;
}

wxString text(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

// Returns fallback when the flag is absent. An empty fallback makes missing text fields empty.
std::string value(const Options& options, const std::string& name, const std::string& fallback = {})
{
    const auto found = options.values.find(name);
    return found != options.values.end() ? found->second : fallback;
}

// Starts from the saved online settings and overrides only the fields whose flags were given.
// --server sets both the web server and the report server.
OnlineSettings settings_from(const Options& options)
{
    OnlineSettings settings = LoadOnlineSettings();
    if (options.values.count("--server")) {
        settings.serverUrl = text(value(options, "--server"));
        settings.reportServerUrl = settings.serverUrl;
    }
    if (options.values.count("--ca"))
        settings.caFile = text(value(options, "--ca"));
    if (options.values.count("--key"))
        settings.updatesPublicKey = text(value(options, "--key"));
    return settings;
}

// Prints each offered update on one line as seven tab-separated fields. With no --db-folder, the
// folder passed to list_installed_databases is empty.
int check(const Options& options, const OnlineSettings& settings)
{
    UpdatesListInput input;
    input.programVersion = ProgramVersion();
    input.force = options.force;
    const wxString folder = text(value(options, "--db-folder"));
    input.listDatabases = [folder] { return list_installed_databases(folder); };
    const UpdateCheckResult result = run_update_check(settings, input);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.utf8_str().data());
        return 1;
    }
    for (const UpdateEntry& e : result.offered)
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", e.GetType().utf8_str().data(), e.GetId().utf8_str().data(),
                    e.GetVersion().utf8_str().data(), e.GetDesc().utf8_str().data(), e.GetLink().utf8_str().data(),
                    e.GetSha256().utf8_str().data(), e.GetLocalPath().utf8_str().data());
    return 0;
}

// Needs exactly the URL and the checksum. Only a Downloaded status counts as success, and then the
// path of the file is printed.
int download(const Options& options, const OnlineSettings& settings)
{
    if (options.positional.size() != 2) {
        std::fprintf(stderr, "usage: qmtool online download URL SHA256\n");
        return 2;
    }
    DownloadRequest request;
    request.url = text(options.positional[0]);
    request.sha256 = text(options.positional[1]);
    request.namePrefix = "update";
    const DownloadResult result = DownloadFile(settings, request);
    if (result.status != DownloadStatus::Downloaded) {
        std::fprintf(stderr, "%s\n", result.error.utf8_str().data());
        return 1;
    }
    std::printf("%s\n", result.path.utf8_str().data());
    return 0;
}

// Exits 0 only when the merge was committed. Otherwise its error is printed and it exits 1.
int merge(const Options& options)
{
    if (options.positional.size() != 2) {
        std::fprintf(stderr, "usage: qmtool online merge DATABASE.qmx UPDATE.zip\n");
        return 2;
    }
    const MergeResult result = MergeDatabaseUpdate(text(options.positional[0]), text(options.positional[1]));
    if (!result.committed) {
        std::fprintf(stderr, "%s\n", result.error.utf8_str().data());
        return 1;
    }
    return 0;
}

// Shared by feedback and bugreport. It prints "Report Sent" or the failure with its error.
int send(const OnlineSettings& settings, const wxString& path, const wxString& body)
{
    const ReportSendResult result = SendReport(settings, path, body);
    if (!result.sent) {
        std::fprintf(stderr, "Report Sending Failed: %s\n", result.error.utf8_str().data());
        return 1;
    }
    std::printf("Report Sent\n");
    return 0;
}

// An empty message exits 2 before anything is sent.
int feedback(const Options& options, const OnlineSettings& settings)
{
    FeedbackFields fields;
    fields.date = wxDateTime::Now();
    fields.email = text(value(options, "--email"));
    fields.message = text(value(options, "--message"));
    if (fields.message.empty()) {
        std::fprintf(stderr, "Message must not be empty!\n");
        return 2;
    }
    // No screen here: the size is written as 0x0.
    fields.statistics = UsageStatistics::Global().ToXml(wxGetOsDescription(), 0, 0, {});
    return send(settings, "/feedback.php", FeedbackBody(fields));
}

// The description is checked first. --related defaults to "general", and any value other than
// "general" or "database" exits 2.
int bugreport(const Options& options, const OnlineSettings& settings)
{
    BugReportSource source;
    source.description = text(value(options, "--description"));
    source.email = text(value(options, "--email"));
    const std::string related = value(options, "--related", "general");
    if (source.description.empty()) {
        std::fprintf(stderr, "Description must not be empty!\n");
        return 2;
    }
    // Without windows there is no shown question and no current test: the report goes
    // with an empty test, as the dialog's does for these subjects.
    source.subject = related == "general" ? kSubjectGeneral : related == "database" ? kSubjectDatabase : kSubjectNone;
    wxString body;
    if (source.subject == kSubjectNone) {
        std::fprintf(stderr, "Please select what the problem is related to.\n");
        return 2;
    }
    // Only a body built without error is sent. Otherwise the command exits 1 without sending.
    if (!MakeBugReportBody(source, body)) {
        std::fprintf(stderr, "The test could not be attached to the report.\n");
        return 1;
    }
    return send(settings, "/bugreport.php", body);
}

// An action is required. Settings are loaded for every action before dispatch, merge included, and
// an unknown action prints the usage and exits 2.
int run_online(const std::vector<std::string>& args)
{
    Options options;
    if (args.size() < 2 || !parse(args, options)) {
        std::fprintf(stderr, "usage: qmtool %s\n", kOnlineUsage);
        return 2;
    }
    wxLogNull quiet;
    const OnlineSettings settings = settings_from(options);
    const std::string& action = args[1];
    if (action == "check")
        return check(options, settings);
    if (action == "download")
        return download(options, settings);
    if (action == "merge")
        return merge(options);
    if (action == "feedback")
        return feedback(options, settings);
    if (action == "bugreport")
        return bugreport(options, settings);
    std::fprintf(stderr, "usage: qmtool %s\n", kOnlineUsage);
    return 2;
}

} // namespace

// Registers "online" with its usage text as help and its handler.
QMTOOL_COMMAND("online", kOnlineUsage, run_online);
