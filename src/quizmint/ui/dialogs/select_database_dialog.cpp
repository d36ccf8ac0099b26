/*
 * Builds the database picker. Before the list is made, old-format databases are converted, then
 * the database folder is scanned, with fallbacks to the program's db folder or to a folder the
 * user picks. Each row starts as "... [file name]", and a background TitleGrabberThread later
 * retitles or drops rows through events that carry a row index, so m_paths must stay aligned with
 * the list's rows. The dialog ends with wxID_OK (from OK or a double click), with wxID_CANCEL, or
 * with ID_BROWSE_DATABASE, in which case m_browsedPath holds the chosen file. The thread is
 * stopped and joined when it reports done or when the dialog is destroyed.
 */
#include "quizmint/ui/dialogs/select_database_dialog.h"

#include "quizmint/app/app_state.h"
#include "quizmint/ui/dialogs/title_grabber_thread.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace Quizmint {

namespace {

// The extension is compared without regard to case: "Maths.QMX" and "old.mdb" count, while
// "notes.qmx.bak" does not.
bool is_database_name(const wxString& name)
{
    const wxString extension = wxFileName(name).GetExt().Lower();
    return extension == "qmx" || extension == "mdb";
}

} // namespace

wxArrayString SelectDatabaseDialog::ListDatabases(const wxString& folder)
{
    wxArrayString paths;
    // Suppresses wx log messages during the scan, so an unreadable folder just gives an empty
    // list.
    wxLogNull quiet;
    if (folder.empty() || !wxDir::Exists(folder))
        return paths;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return paths;
    wxString name;
    // Only plain files are listed, not subfolders; full paths are kept in the order the directory
    // yields them.
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name))
        if (is_database_name(name))
            paths.Add(wxFileName(folder, name).GetFullPath());
    return paths;
}

SelectDatabaseDialog::SelectDatabaseDialog(const wxString& databaseDir, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Select Question Database", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Select Database");
    auto* buttons = new wxBoxSizer(wxVERTICAL);

    RunDatabaseConversions();
    FindDatabases(databaseDir);

    wxArrayString rows;
    // Row i shows m_paths[i]; the title thread later rewrites rows by this same index.
    for (const wxString& path : m_paths)
        rows.Add("... [" + wxFileName(path).GetFullName() + "]");
    m_list = new wxListBox(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, rows,
                           wxLB_SINGLE | wxLB_ALWAYS_SB, wxDefaultValidator, "listBox");
    m_list->SetMinSize(wxSize(250, 200));
    box->Add(m_list, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 4);

    auto* ok = new wxButton(box->GetStaticBox(), wxID_OK, "&OK", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    ok->SetDefault();
    buttons->Add(ok, 0, wxTOP | wxBOTTOM, 4);
    buttons->Add(new wxButton(box->GetStaticBox(), wxID_CANCEL, "&Cancel", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button"),
                 0, wxTOP | wxBOTTOM, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(box->GetStaticBox(), ID_BROWSE_DATABASE, "&Browse...", wxDefaultPosition, wxDefaultSize,
                              0, wxDefaultValidator, "button"),
                 0, wxTOP | wxBOTTOM, 4);
    box->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    top->Add(box, 1, wxEXPAND | wxALL, 4);
    SetAffirmativeId(wxID_OK);
    SetSizerAndFit(top);
    Layout();

    Bind(wxEVT_BUTTON, &SelectDatabaseDialog::OnBrowse, this, ID_BROWSE_DATABASE);
    Bind(wxEVT_LISTBOX_DCLICK, &SelectDatabaseDialog::OnListDoubleClick, this);
    Bind(QM_EVT_DATABASE_TITLE, &SelectDatabaseDialog::OnTitle, this);
    Bind(QM_EVT_DATABASE_DROPPED, &SelectDatabaseDialog::OnDropped, this);
    Bind(QM_EVT_DATABASE_TITLES_DONE, &SelectDatabaseDialog::OnTitlesDone, this);

    // Started last, once the rows and the handlers for its events are in place.
    StartTitleThread();
    SetHelpText("database.htm");
}

SelectDatabaseDialog::~SelectDatabaseDialog()
{
    // Stops and joins the thread before the dialog it reports to is destroyed.
    StopTitleThread();
}

void SelectDatabaseDialog::FindDatabases(const wxString& databaseDir)
{
    AppState* state = GetAppState();
    m_paths = ListDatabases(databaseDir);
    // The fallbacks run only when the folder gave nothing and there is app state to update.
    if (!m_paths.empty() || state == nullptr)
        return;

    const wxString defaultDir = state->GetProgramDir() + wxFileName::GetPathSeparator() + "db";
    m_paths = ListDatabases(defaultDir);
    if (!m_paths.empty()) {
        const int answer = wxMessageBox(wxString::Format("No databases found in your database directory,\nbut found "
                                                         "databases at the default location:\n\n%s\n\nWould you like "
                                                         "to change your database directory to this location?",
                                                         defaultDir),
                                        "No Databases Found", wxYES_NO | wxICON_QUESTION, nullptr);
        // Yes changes the stored database directory; No empties the list even though databases
        // were found.
        if (answer == wxYES)
            state->databaseDir = defaultDir;
        else
            m_paths.clear();
        return;
    }
    const int answer = wxMessageBox("No databases found in your database directory.\nIt is possible it is set to the "
                                    "wrong location.\nWould you like to set it to a new location?",
                                    "No Databases Found", wxYES_NO | wxICON_WARNING, nullptr);
    // Declining leaves the list empty.
    if (answer != wxYES)
        return;
    const wxString chosen = wxDirSelector("Select database directory", state->databaseDir, wxDD_DEFAULT_STYLE,
                                          wxDefaultPosition, nullptr);
    // A cancelled folder picker leaves databaseDir unchanged, and that same folder is scanned
    // again.
    if (!chosen.empty())
        state->databaseDir = chosen;
    m_paths = ListDatabases(state->databaseDir);
}

void SelectDatabaseDialog::StartTitleThread()
{
    auto thread = std::make_unique<TitleGrabberThread>(m_paths, this);
    // If the thread fails to start, m_titleThread stays null and the rows keep their placeholder
    // text; the unstarted thread object is freed along with the local pointer.
    if (thread->Run() == wxTHREAD_NO_ERROR)
        m_titleThread = std::move(thread);
}

void SelectDatabaseDialog::StopTitleThread()
{
    // Null after a failed start or after a first stop, so a second call (a done event, then the
    // destructor) does nothing.
    if (m_titleThread == nullptr)
        return;
    // Asks the thread to stop and waits for it; events it queued die with this window.
    m_titleThread->Delete(nullptr, wxTHREAD_WAIT_BLOCK); // no events are dispatched meanwhile
    // A thread that has just finished its work is not joined by Delete, and may still be
    // inside the toolkit's own exit code, which uses the thread object: join it before the
    // object goes (a no-op when Delete has joined it).
    m_titleThread->Wait(wxTHREAD_WAIT_BLOCK);
    m_titleThread.reset();
}

wxString SelectDatabaseDialog::GetSelectedPath() const
{
    const int row = m_list->GetSelection();
    // No selection, or a row with no matching path, gives an empty path.
    if (row == wxNOT_FOUND || row < 0 || static_cast<size_t>(row) >= m_paths.size())
        return wxString();
    return m_paths[row];
}

wxString SelectDatabaseDialog::ChooseDatabaseFile()
{
    // Only existing .qmx files can be picked; an empty result means the picker was cancelled.
    return wxFileSelector("Select a question database", wxString(), wxString(), ".qmx",
                          "Quizmint Database (*.qmx)|*.qmx", wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
}

void SelectDatabaseDialog::OnBrowse(wxCommandEvent&)
{
    const wxString path = ChooseDatabaseFile();
    if (path.empty())
        return; // back to the list
    m_browsedPath = path;
    // Ending with ID_BROWSE_DATABASE tells the caller to use m_browsedPath rather than the list
    // selection.
    EndModal(ID_BROWSE_DATABASE);
}

void SelectDatabaseDialog::OnListDoubleClick(wxCommandEvent&)
{
    // A double click accepts the row it selected, the same as pressing OK.
    EndModal(wxID_OK);
}

void SelectDatabaseDialog::OnTitle(wxThreadEvent& event)
{
    const int row = event.GetInt();
    // An index outside the list is ignored.
    if (row >= 0 && static_cast<unsigned>(row) < m_list->GetCount())
        m_list->SetString(row, event.GetString());
}

void SelectDatabaseDialog::OnDropped(wxThreadEvent& event)
{
    const int row = event.GetInt();
    if (row < 0 || static_cast<unsigned>(row) >= m_list->GetCount() || static_cast<size_t>(row) >= m_paths.size())
        return;
    // The list row and its path are removed together, so that m_paths[i] keeps matching row i.
    m_list->Delete(row);
    m_paths.RemoveAt(row);
}

void SelectDatabaseDialog::OnTitlesDone(wxThreadEvent&)
{
    // The thread has left its loop; joining it returns at once.
    StopTitleThread();
}

} // namespace Quizmint
