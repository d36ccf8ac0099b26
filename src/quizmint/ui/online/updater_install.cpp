// "Download and install updates": each ticked update is downloaded and verified, then a
// database update is merged into its installed archive and a program update's installer
// is started with administrator rights while the program closes.
#include "quizmint/ui/online/updater_dialog.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/online/database_update_merge.h"
#include "quizmint/app/online/update_download.h"
#include "quizmint/app/shell_execute.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/quizmint_frame.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <wx/checklst.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

namespace Quizmint {
namespace {

// Asked when a ticked database update has the same id as the open database; a yes closes that
// database before anything is downloaded.
const char* const kCurrentDatabaseQuestion =
    "You have selected to update the current open database.\nBefore updating the database needs to be closed. Any\n"
    "unsaved changes will be lost. Do you wish to continue?";
// Asked when any ticked entry is a program update.
const char* const kExecutableQuestion =
    "You have selected to update CORVANTA executable.\nTo do this CORVANTA needs to be closed. Any\n"
    "unsaved changes will be lost. Do you wish to continue?";

// The installation's progress window; positions stay inside its range, where the
// toolkit asserts, and just below the end, where it would hide itself.
class InstallProgress {
public:
    // A total below 2 is raised to 2, so the clamp in Set always has a range of at least 0 ... 1.
    InstallProgress(wxWindow* owner, int total) : m_total(std::max(total, 2))
    {
        m_window = std::make_unique<wxProgressDialog>(
            "Updating CORVANTA", "Please wait while CORVANTA is updating selected updates...", m_total, owner,
            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    }
    // False once the user cancelled.
    bool Set(int value, const wxString& message = wxString())
    {
        // Once cancelled, every later call answers false without touching the window, so the
        // download callback can stop at once.
        if (m_cancelled)
            return false;
        // Example: with a range of 104, a position of 500 is shown as 103, one short of the end
        // that would auto-hide the window.
        const int clamped = std::clamp(value, 0, m_total - 1);
        if (!m_window->Update(clamped, message))
            m_cancelled = true;
        return !m_cancelled;
    }
    void Pulse() { m_window->Pulse(); }
    // Only here does the bar reach its full range, showing "Finished" for half a second before the
    // window is hidden.
    void Finish()
    {
        m_window->Update(m_total, "Finished");
        wxMilliSleep(500);
        m_window->Hide();
    }
    // Destroys the window; Set, Pulse and Finish must not be called after this.
    void Close() { m_window.reset(); }
    bool Cancelled() const { return m_cancelled; }

private:
    int m_total;
    bool m_cancelled = false;
    std::unique_ptr<wxProgressDialog> m_window;
};

// Empties the main window's question list, resets the test and closes the database; does nothing
// without application state.
void close_open_database()
{
    AppState* state = GetAppState();
    if (state == nullptr)
        return;
    if (PlenkApp* app = GetPlenkApp())
        if (auto* frame = dynamic_cast<QuizmintFrame*>(app->GetMainFrame()))
            frame->ClearQuestionList();
    state->GetTest().Reset();
    state->GetDatabase()->Close();
}

} // namespace

// Shows a 0 ... 100 window only when not quiet, with the merge's positions clamped to 99 so it
// never auto-hides mid-merge; the window is destroyed before any error is logged, and the answer
// is whether the merge was committed.
bool UpdaterDialog::MergeDatabaseUpdate(const wxString& databasePath, const wxString& updatePath, bool quiet)
{
    std::unique_ptr<wxProgressDialog> progress;
    if (!quiet) {
        progress = std::make_unique<wxProgressDialog>(
            "Updating Test Database", "Please wait while updating database...", 100, nullptr,
            wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
        progress->SetFocus();
    }
    const MergeResult result = ::MergeDatabaseUpdate(databasePath, updatePath, [&](const wxString& name, int position) {
        if (progress)
            progress->Update(std::clamp(position, 0, 99), name);
    });
    progress.reset();
    if (!result.committed)
        wxLogError("%s", result.error);
    return result.committed;
}

void UpdaterDialog::OnInstall(wxCommandEvent&)
{
    // Indexes are limited by both the list and the entries, so a list longer than m_updates never
    // reads past it.
    std::vector<unsigned int> ticked;
    for (unsigned int i = 0; i < m_list->GetCount() && i < m_updates.size(); ++i)
        if (m_list->IsChecked(i))
            ticked.push_back(i);

    AppState* state = GetAppState();
    const wxString openId = state != nullptr ? state->GetDatabase()->GetId() : wxString();
    bool currentDatabase = false;
    bool executable = false;
    // The progress range: two steps per entry (download, run) plus its size, negatives counted as
    // 0; e.g. sizes 100 and -1 give 102 + 2 = 104.
    long long total = 0;
    for (unsigned int i : ticked) {
        const UpdateEntry& entry = m_updates[i];
        if (entry.GetType() == "database" && !openId.empty() && entry.GetId() == openId)
            currentDatabase = true;
        if (entry.GetType() == "executable")
            executable = true;
        total += std::max(entry.GetSize(), 0) + 2LL;
    }
    // Declining here leaves everything untouched and the dialog open.
    if (currentDatabase) {
        if (wxMessageBox(kCurrentDatabaseQuestion, "Updating current database", wxYES_NO | wxICON_EXCLAMATION, this) !=
            wxYES)
            return;
        close_open_database();
    }
    if (executable &&
        wxMessageBox(kExecutableQuestion, "Updating executable", wxYES_NO | wxICON_EXCLAMATION, this) != wxYES)
        return;

    // Created at the first ticked entry, so with nothing ticked no window appears and the "No
    // updates selected" message is shown instead.
    std::unique_ptr<InstallProgress> progress;
    int counter = 0;
    bool applied = false;
    bool aborted = false;
    for (unsigned int i : ticked) {
        const UpdateEntry& entry = m_updates[i];
        wxLogVerbose("%s", "Processing '" + entry.GetDesc() + "' [" + entry.GetLink() + "]");
        if (!progress)
            progress = std::make_unique<InstallProgress>(this, int(std::min<long long>(total, 1 << 30)));
        ++counter;
        if (!progress->Set(counter, "Downloading update '" + entry.GetDesc() + "'...")) {
            aborted = true;
            break;
        }
        DownloadRequest request;
        request.url = entry.GetLink();
        request.sha256 = entry.GetSha256();
        request.namePrefix = entry.GetId();
        // The callback moves the counter on from base by one per 1024 bytes received, e.g. base 1
        // and 3000 bytes give 3, and answers false once the user cancelled.
        const int base = counter;
        request.progress = [&](std::size_t received) {
            counter = base + int(std::min<std::size_t>(received / 1024, 1 << 30));
            return progress->Set(counter);
        };
        const DownloadResult download = DownloadFile(m_settings, request);
        // A cancel is caught from the download's own status or from the progress window, whichever
        // saw it.
        if (download.status == DownloadStatus::Cancelled || progress->Cancelled()) {
            aborted = true;
            break;
        }
        const bool downloaded = download.status == DownloadStatus::Downloaded;
        // A failed or unverified download is logged, not fatal: the loop goes on, and the entry
        // still counts as applied.
        if (!downloaded) {
            if (!download.unverified)
                wxLogError("%s", kUpdateDownloadFailed);
            wxLogError("%s", "'" + entry.GetDesc() + "': " + download.error);
        }
        ++counter;
        // A cancel at this step comes after the download, so its file is removed before leaving.
        if (!progress->Set(counter, "Running update '" + entry.GetDesc() + "'...")) {
            if (downloaded)
                wxRemoveFile(download.path);
            aborted = true;
            break;
        }
        // A database entry without a local archive path is downloaded but not merged.
        if (entry.GetType() == "database" && !entry.GetLocalPath().empty() && downloaded) {
            MergeDatabaseUpdate(entry.GetLocalPath(), download.path, false);
        } else if (entry.GetType() == "executable" && downloaded) {
            for (int pulse = 0; pulse < 10; ++pulse) {
                progress->Pulse();
                wxMilliSleep(50);
            }
            progress->Close();
            wxLogVerbose("%s", download.path);
            // The verified installer is ours alone (mode 0700 in a private folder).
            chmod(download.path.utf8_str(), 0700);
            // Close(false) asks the main window to close and lets it refuse; the installer then
            // starts, and entries ticked after this one are not processed.
            if (wxWindow* owner = GetParent())
                owner->Close(false);
            RunProgramElevated(download.path, {}, true, true);
            EndModal(kFinished);
            return;
        }
        // The download is deleted once merged, or when no branch used it.
        if (downloaded) {
            wxLogVerbose("%s", "Removing temp file: " + download.path);
            wxRemoveFile(download.path);
        }
        applied = true;
    }
    // After an abort the dialog still ends with a result, since earlier updates may be in place;
    // the message says whether any were.
    if (aborted) {
        wxMessageBox(applied ? "Aborted installation of updates. Some updates have already been applied."
                             : "Aborted installation of updates.",
                     "Aborted", wxOK | wxICON_INFORMATION);
        applied = true;
    }
    if (progress) {
        progress->Finish();
        progress->Close();
    }
    if (applied) {
        // kUpdatedOpenDatabase tells the caller the open database was closed for this install.
        EndModal(currentDatabase ? kUpdatedOpenDatabase : kFinished);
        return;
    }
    wxMessageBox("No updates have been selected for installation.", "No updates selected", wxOK | wxICON_EXCLAMATION);
}

} // namespace Quizmint
