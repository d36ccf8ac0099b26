/*
 * Gives a test its question database in two ways. FolderDatabaseHost scans one folder by opening
 * each candidate file only to read its header id, and it owns the single database it opened.
 * AppStateDatabaseHost hands each request to the application state, and gives empty, false or null
 * when GetAppState has none. Its dialogs go through user_interaction. The base ShowError writes to
 * the log, and each host replaces it with its own reporting.
 */
#include "quizmint/app/testdoc/test_database_host.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "quizmint/app/user_interaction.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

void TestDatabaseHost::ShowError(const wxString& message, const wxString& caption)
{
    // The caption is prefixed to the message.
    wxLogError("%s: %s", caption, message);
}

wxString ReadDatabaseId(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return {};
    // wxLogNull silences the log while a file that is not a database is tried. The scratch
    // database is destroyed on return.
    wxLogNull quiet;
    QuestionDatabase scratch;
    if (!scratch.Open(std::make_unique<Quizmint::ZipFileReader>(path, true), true))
        return {};
    return scratch.GetId();
}

FolderDatabaseHost::FolderDatabaseHost(const wxString& folder) : m_folder(folder) {}

FolderDatabaseHost::~FolderDatabaseHost() = default;

wxString FolderDatabaseHost::FindDatabaseById(const wxString& id)
{
    // An empty id is never searched for, so it matches no file.
    if (id.empty() || m_folder.empty() || !wxDir::Exists(m_folder))
        return {};
    wxDir dir(m_folder);
    if (!dir.IsOpened())
        return {};
    wxString name;
    // Only files directly in the folder that match "*.qmx" are tried. The first one with the id,
    // in directory listing order, is returned.
    for (bool more = dir.GetFirst(&name, "*.qmx", wxDIR_FILES); more; more = dir.GetNext(&name)) {
        const wxString path = wxFileName(m_folder, name).GetFullPath();
        if (ReadDatabaseId(path) == id)
            return path;
    }
    return {};
}

bool FolderDatabaseHost::OpenDatabase(const wxString& path)
{
    // The old database is closed first. After a failed open the host therefore holds none, and
    // GetDatabase returns null.
    if (m_database)
        m_database->Close();
    auto database = std::make_unique<QuestionDatabase>();
    if (!database->Open(std::make_unique<Quizmint::ZipFileReader>(path, false), false)) {
        m_lastError = wxString::Format("Could not open database %s", path);
        m_database.reset();
        return false;
    }
    m_database = std::move(database);
    return true;
}

void FolderDatabaseHost::ShowError(const wxString& message, const wxString& caption)
{
    // The message is kept for GetLastError before it is logged.
    m_lastError = message;
    TestDatabaseHost::ShowError(message, caption);
}

QuestionDatabase* AppStateDatabaseHost::GetDatabase()
{
    AppState* state = GetAppState();
    // The state always has a database object, but it counts only when it is open.
    if (state == nullptr || !state->GetDatabase()->IsOpen())
        return nullptr;
    return state->GetDatabase();
}

wxString AppStateDatabaseHost::FindDatabaseById(const wxString& id)
{
    AppState* state = GetAppState();
    return state != nullptr && !id.empty() ? state->FindDatabaseById(id) : wxString();
}

bool AppStateDatabaseHost::OpenDatabase(const wxString& path)
{
    AppState* state = GetAppState();
    return state != nullptr && state->OpenDatabase(path);
}

wxString AppStateDatabaseHost::LocateDatabase(const wxString& title, const wxString& id)
{
    Quizmint::UserInteraction& user = Quizmint::user_interaction();
    // Declining the offer to browse returns an empty path with no file dialog.
    if (!user.Ask("Can't find the database '" + title + "'.\nWould you like to browse for it?.", "File Not Found",
                  Quizmint::MessageIcon::Error))
        return {};
    Quizmint::FileChoice choice;
    choice.message = "Please locate the database '" + title + "'";
    choice.wildcard = "Quizmint Databases (*.qmx)|*.qmx";
    // The loop ends only with a file whose header id matches or with a cancelled dialog. A wrong
    // file is reported by its own title, and the user is asked again.
    for (;;) {
        const wxString path = user.ChooseFile(choice);
        if (path.empty())
            return {};
        QuestionDatabase chosen;
        if (AppState::ReadDatabaseHeader(chosen, path) && chosen.GetId() == id)
            return path;
        user.Report("This database ('" + chosen.GetTitle() + "') is not the required database '" + title + "'.",
                    "Not correct database", Quizmint::MessageIcon::Error);
    }
}

void AppStateDatabaseHost::ShowError(const wxString& message, const wxString& caption)
{
    Quizmint::user_interaction().Report(message, caption, Quizmint::MessageIcon::Error);
}
