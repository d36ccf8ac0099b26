// The feedback and problem-report dialogs against a local report server, and the
// updater dialog installing a database update from a local server. Screenshots are
// kept in the build folder.
#include "local_http_server.h"
#include "test_environment.h"

#include "app/db_fixtures.h"
#include "platform/window_capture.h"
#include "quizmint/app/online/updates_list.h"
#include "quizmint/ui/online/bug_report_dialog.h"
#include "quizmint/ui/online/feedback_dialog.h"
#include "quizmint/ui/online/updater_dialog.h"
#include "util/xml_reader.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace {

// Answers message boxes with OK (or Yes) and records their captions and texts.
class MessageRecorder : public wxModalDialogHook {
public:
    // As a fixture member the hook is registered for the whole test, and the destructor
    // unregisters it.
    MessageRecorder() { Register(); }
    ~MessageRecorder() override { Unregister(); }
    std::vector<wxString> captions;
    std::vector<wxString> messages;

protected:
    // Any value other than wxID_NONE ends the dialog without showing it; a box that asks Yes or No
    // gets Yes, so a second question in the same flow is also accepted.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            captions.push_back(box->GetTitle());
            messages.push_back(box->GetMessage());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        // Other dialogs, including the report dialogs under test, are shown normally.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The event carries the button as its object and is processed at once, so the handler, and any
// message box it raises, finishes before click returns.
void click(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}

// The dialog is shown without a modal loop and events are yielded twenty times so it is laid out
// and painted before capture; it is hidden again so ShowModal can run later.
void screenshot(wxDialog& dialog, const std::string& name)
{
    dialog.Show();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    std::string error;
    EXPECT_TRUE(platform::capture_window_png(&dialog, (qmtest::binary_dir() / ("tests/" + name)).string(), &error))
        << error;
    dialog.Hide();
}

// Runs the dialog modally; `act` runs inside the modal loop, then the dialog is
// cancelled if it is still open. Answers the modal result.
template <typename Act>
int run_modal(Quizmint::ReportDialog& dialog, Act act)
{
    // CallAfter queues act so it runs inside the modal loop ShowModal starts below; capturing by
    // reference works because ShowModal does not return before the lambda has run.
    dialog.CallAfter([&] {
        act();
        // When act left the dialog open it is cancelled, so ShowModal always returns and the test
        // cannot hang.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    return dialog.ShowModal();
}

class ReportDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        settings.reportServerUrl = server.url();
        settings.caFile = server.caFile();
        qmtest::write_file(server.root() / "feedback.php", "<ok/>");
        qmtest::write_file(server.root() / "bugreport.php", "<ok/>");
    }
    qmtest::LocalHttpServer server{true};
    OnlineSettings settings;
    MessageRecorder recorder;
};

TEST_F(ReportDialogs, FeedbackIsSentOnlyWithAMessage)
{
    Quizmint::FeedbackDialog dialog(nullptr, settings);
    screenshot(dialog, "feedback_dialog.png");
    const int result = run_modal(dialog, [&] {
        // The first send has an empty message and must be refused with "Missing field"; the fields
        // are filled only before the second send.
        click(dialog, Quizmint::ReportDialog::kIdSend);
        dialog.GetMessageField()->SetValue("Works well.\nThanks");
        dialog.GetEmailField()->SetValue("me&you@example.org");
        click(dialog, Quizmint::ReportDialog::kIdSend);
    });
    EXPECT_EQ(result, Quizmint::ReportDialog::kSent);
    EXPECT_EQ(recorder.messages,
              (std::vector<wxString>{"Message must not be empty!", "Your report has been sent. Thank you."}));
    EXPECT_EQ(recorder.captions, (std::vector<wxString>{"Missing field", "Report Sent"}));
    const std::string log = server.requests();
    // rfind with start 0 checks the log begins with this POST, so no earlier request reached the
    // server.
    EXPECT_EQ(log.rfind("POST /feedback.php\n", 0), 0u) << log;
    EXPECT_NE(log.find("<email>me&amp;you@example.org</email>\r\n"), std::string::npos);
    // The message is sent encoded, line feed included, while the e-mail is escaped and sent as
    // typed.
    EXPECT_NE(log.find("<text>V29ya3Mgd2VsbC4KVGhhbmtz</text>\r\n"), std::string::npos);
}

TEST_F(ReportDialogs, FailedReportKeepsTheDialogOpen)
{
    // Every report from this dialog goes to a path the server answers with status 500.
    settings.reportServerUrl = server.url() + "/status/500";
    Quizmint::FeedbackDialog dialog(nullptr, settings);
    bool keptOpen = false;
    bool sendEnabled = false;
    const int result = run_modal(dialog, [&] {
        dialog.GetMessageField()->SetValue("x");
        click(dialog, Quizmint::ReportDialog::kIdSend);
        // Both are read inside the modal loop right after the failed send: the dialog must still
        // be modal and Send enabled again, ready for another try.
        keptOpen = dialog.IsModal();
        sendEnabled = dialog.GetSendButton()->IsEnabled();
    });
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(sendEnabled);
    // The dialog only ends because run_modal cancels it afterwards.
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(recorder.captions, (std::vector<wxString>{"Report Sending Failed"}));
    EXPECT_EQ(recorder.messages,
              (std::vector<wxString>{
                  "Your message could not be sent.\nPlease check your internet connection and try again."}));
}

TEST_F(ReportDialogs, ProblemReportNeedsDescriptionAndSubject)
{
    Quizmint::BugReportDialog dialog(nullptr, settings);
    // No database open: only the general items.
    ASSERT_EQ(dialog.GetRelatedChoice()->GetCount(), 2u);
    // Item 0 is not a subject: sending while it is selected brings the "Please select" message, as
    // the second send below shows.
    EXPECT_EQ(dialog.GetRelatedChoice()->GetString(1), "CORVANTA Quizmint (General)");
    screenshot(dialog, "bug_report_dialog.png");
    // Three sends: the first lacks a description, the second a subject, only the third goes out.
    const int result = run_modal(dialog, [&] {
        click(dialog, Quizmint::ReportDialog::kIdSend);
        dialog.GetDescriptionField()->SetValue("y");
        click(dialog, Quizmint::ReportDialog::kIdSend);
        dialog.GetRelatedChoice()->SetSelection(1);
        click(dialog, Quizmint::ReportDialog::kIdSend);
    });
    EXPECT_EQ(result, Quizmint::ReportDialog::kSent);
    EXPECT_EQ(recorder.messages,
              (std::vector<wxString>{"Description must not be empty!", "Please select what the problem is related to.",
                                     "Your report has been sent. Thank you."}));
    const std::string log = server.requests();
    EXPECT_EQ(log.rfind("POST /bugreport.php\n", 0), 0u) << log;
    EXPECT_NE(log.find("<related>general</related>\r\n"), std::string::npos);
    // With no database open, both id and version are empty.
    EXPECT_NE(log.find("<database> [v]</database>\r\n"), std::string::npos);
}

UpdateEntry offered(const std::string& type, const std::string& link, const std::string& sha256,
                    const std::string& localPath)
{
    // The entry is built from a list element; type and local path are set afterwards, so the same
    // element serves databases and executables.
    const qmutil::XmlTree tree = qmutil::read_xml("<e desc=\"Update\" id=\"alg\" link=\"" + link + "\" sha256=\"" +
                                                  sha256 + "\"/>");
    UpdateEntry entry(tree.GetRoot(), "https://unused/?File=");
    entry.SetType(type);
    entry.SetLocalPath(localPath);
    return entry;
}

int run_install(Quizmint::UpdaterDialog& dialog)
{
    // The click runs inside the modal loop; if the dialog is still open afterwards it is ended
    // with kCancelled, so that value shows nothing closed it.
    dialog.CallAfter([&] {
        click(dialog, 5100);
        if (dialog.IsModal())
            dialog.EndModal(Quizmint::UpdaterDialog::kCancelled);
    });
    return dialog.ShowModal();
}

class UpdaterInstall : public ::testing::Test {
protected:
    // Each test gets an existing database archive with a catalogue and "old.txt", and downloads go
    // to a cache folder inside the temporary directory.
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        settings.caFile = server.caFile();
        dir = qmtest::make_temp_dir("install");
        database = dir / "alg.qmx";
        dbtest::write_archive(database, {dbtest::entry("database.xml", dbtest::catalogue("alg", "<questions/>")),
                                         dbtest::entry("old.txt", std::string("old"))});
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    }
    std::string url(const std::string& name) const { return server.url() + "/" + name; }

    qmtest::LocalHttpServer server{true};
    OnlineSettings settings;
    std::filesystem::path dir;
    std::filesystem::path database;
    MessageRecorder recorder;
};

TEST_F(UpdaterInstall, VerifiedDatabaseUpdateIsMerged)
{
    // The digest is taken from the archive's actual bytes, so verification passes and the merge
    // runs.
    dbtest::write_archive(server.root() / "alg-update.zip", {dbtest::entry("new.txt", std::string("new"))});
    const std::string bytes = qmtest::read_file(server.root() / "alg-update.zip");
    Quizmint::UpdaterDialog dialog(
        nullptr, {offered("database", url("alg-update.zip"), sha256_hex(bytes), database.string())}, settings);
    screenshot(dialog, "updater_dialog_database.png");
    EXPECT_EQ(run_install(dialog), Quizmint::UpdaterDialog::kFinished);
    const std::string merged = qmtest::read_file(database);
    EXPECT_NE(merged.find("new.txt"), std::string::npos);
    EXPECT_NE(merged.find("old.txt"), std::string::npos);
    EXPECT_LT(merged.find("new.txt"), merged.find("old.txt")); // the update's entries first
    // The download is removed after the merge.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cache/quizmint/updates"));
}

TEST_F(UpdaterInstall, TamperedUpdateChangesNothing)
{
    dbtest::write_archive(server.root() / "alg-update.zip", {dbtest::entry("new.txt", std::string("new"))});
    const std::string before = qmtest::read_file(database);
    // The offered digest belongs to other bytes, so the download fails verification and the
    // database must stay byte for byte the same, even though the dialog still returns kFinished.
    Quizmint::UpdaterDialog dialog(
        nullptr, {offered("database", url("alg-update.zip"), sha256_hex("something else"), database.string())},
        settings);
    EXPECT_EQ(run_install(dialog), Quizmint::UpdaterDialog::kFinished);
    EXPECT_EQ(qmtest::read_file(database), before);
}

TEST_F(UpdaterInstall, VerifiedInstallerIsStartedAndATamperedOneIsNot)
{
    const auto marker = dir / "installer-ran";
    // The script writes its arguments to the marker file, so its existence shows the installer
    // ran.
    const std::string installer = "#!/bin/sh\necho \"$@\" > '" + marker.string() + "'\n";
    qmtest::write_file(server.root() / "setup.sh", installer);
    {
        Quizmint::UpdaterDialog dialog(
            nullptr, {offered("executable", url("setup.sh"), sha256_hex(installer + " "), "")}, settings);
        EXPECT_EQ(run_install(dialog), Quizmint::UpdaterDialog::kFinished);
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
    // Starting a verified installer goes through pkexec, which would ask for a password unless the
    // test already runs as root.
    if (geteuid() != 0)
        GTEST_SKIP() << "starting the installer asks pkexec for administrator rights";
    Quizmint::UpdaterDialog dialog(nullptr, {offered("executable", url("setup.sh"), sha256_hex(installer), "")},
                                   settings);
    EXPECT_EQ(run_install(dialog), Quizmint::UpdaterDialog::kFinished);
    // The installer runs on its own: however long the machine takes to start it.
    const auto end = std::chrono::steady_clock::now() + qmtest::kChildDeadline;
    // Polls every 20 ms until the marker appears or the shared child deadline passes.
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < end)
        wxMilliSleep(20);
    EXPECT_TRUE(std::filesystem::exists(marker));
    // Both questions were asked and answered Yes.
    EXPECT_NE(std::find(recorder.captions.begin(), recorder.captions.end(), "Updating executable"),
              recorder.captions.end());
}

TEST_F(UpdaterInstall, NothingTickedKeepsTheDialogOpen)
{
    // An empty offer list leaves nothing ticked, so the install button only raises the message,
    // and run_install then cancels the still open dialog.
    Quizmint::UpdaterDialog dialog(nullptr, {}, settings);
    EXPECT_EQ(run_install(dialog), Quizmint::UpdaterDialog::kCancelled);
    EXPECT_EQ(recorder.captions, (std::vector<wxString>{"No updates selected"}));
}

} // namespace
