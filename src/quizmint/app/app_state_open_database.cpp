// Opening question databases for the program: the version check, the old-format
// converter, header-only reading and finding a database by its id.
#include "quizmint/app/app_state.h"

#include "quizmint/app/shell_execute.h"
#include "util/gui_available.h"
#include "util/version_number.h"

#include <memory>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

namespace {

// The converter of the old database format: a separate program, not part of Quizmint,
// looked for in the program folder.
const char* const kConverterName = "Vormlift";

bool HasExtension(const wxString& path, const wxString& extension)
{
    return wxFileName(path).GetExt().Lower() == extension;
}

} // namespace

bool AppState::OpenDatabase(const wxString& path)
{
    if (HasExtension(path, "mdb")) {
        if (!gui_available())
            return false;
        const wxString converter = GetProgramDir() + "/" + kConverterName;
        if (!wxFileName::IsFileExecutable(converter)) {
            wxMessageBox("This database appears to be in the old format. Converting it needs the separate "
                         "converter program \"" +
                             wxString(kConverterName) + "\", which is not installed in the program folder (" +
                             GetProgramDir() + "), so the database cannot be opened.",
                         "Convert old format?", wxOK | wxICON_INFORMATION, nullptr);
            return false;
        }
        if (wxMessageBox("This database appears to be in the old format. Do you wish to convert it to the new "
                         "format and open it?",
                         "Convert old format?", wxYES_NO | wxICON_QUESTION, nullptr) != wxYES)
            return false;
        const wxString proposed = wxFileName(path.Left(path.length() - 4) + ".qmx").GetName();
        const wxString target = wxFileSelector("Save converted file as", databaseDir, proposed, ".qmx",
                                               "Quizmint Database(*.qmx)|*.qmx", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                                               nullptr);
        if (target.empty())
            return false;
        int exitCode = -1;
        if (!RunProgramElevated(converter, {path, target}, false, false, &exitCode) || exitCode != 0 ||
            !wxFileName::FileExists(target)) {
            wxLogError("The database \"%s\" could not be converted.", path);
            return false;
        }
        m_database.Close();
        return m_database.Open(std::make_unique<Quizmint::ZipFileReader>(target, false), false, nullptr);
    }

    m_database.Close();
    std::unique_ptr<wxProgressDialog> progress;
    if (gui_available())
        progress = std::make_unique<wxProgressDialog>("Loading database", "Please wait while loading database...", 100,
                                                      nullptr, 0);
    if (!m_database.Open(std::make_unique<Quizmint::ZipFileReader>(path, false), true, progress.get()))
        return false;
    const wxString minVersion = m_database.GetMinVersion();
    if (!minVersion.empty() && VersionNumber(minVersion) > ProgramVersion()) {
        wxLogError("You need at least v%s of Quizmint to open this database,\nand you currently have v%s",
                   VersionNumber(minVersion).ToString(), wxString(kProgramVersionText));
        m_database.Close();
        return false;
    }
    if (!m_database.Open(std::make_unique<Quizmint::ZipFileReader>(path, false), false, progress.get()))
        return false;
    if (progress)
        progress->Hide();
    return true;
}

bool AppState::ReadDatabaseHeader(QuestionDatabase& database, const wxString& path)
{
    database.Close();
    if (!HasExtension(path, "qmx"))
        return false;
    return database.Open(std::make_unique<Quizmint::ZipFileReader>(path, true), true, nullptr);
}

wxString AppState::FindDatabaseById(const wxString& id) const
{
    wxDir dir;
    {
        wxLogNull quiet;
        if (databaseDir.empty() || !wxDir::Exists(databaseDir) || !dir.Open(databaseDir))
            return wxString();
    }
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name)) {
        if (!HasExtension(name, "qmx"))
            continue;
        const wxString path = databaseDir + "/" + name;
        QuestionDatabase database;
        if (ReadDatabaseHeader(database, path) && database.GetId() == id)
            return path;
    }
    return wxString();
}
