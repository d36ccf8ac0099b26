// Opening question databases for the program: the version check, the old-format
// converter, header-only reading and finding a database by its id.
#include "quizmint/app/app_state.h"

#include "quizmint/app/shell_execute.h"
#include "quizmint/app/user_interaction.h"
#include "util/gui_available.h"
#include "util/version_number.h"

#include <memory>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// The converter of the old database format: a separate program, not part of Quizmint,
// looked for in the program folder.
const char* const kConverterName = "Vormlift";

// Lowercases the path's extension before comparing, so "Bio.QMX" matches "qmx"; the extension
// argument must be given in lowercase.
bool HasExtension(const wxString& path, const wxString& extension)
{
    return wxFileName(path).GetExt().Lower() == extension;
}

} // namespace

bool AppState::OpenDatabase(const wxString& path)
{
    // Converting asks the user for a target file, so without a GUI the old format is refused at
    // once and the open database is left untouched.
    if (HasExtension(path, "mdb")) {
        if (!gui_available())
            return false;
        Quizmint::UserInteraction& user = Quizmint::user_interaction();
        const wxString converter = GetProgramDir() + "/" + kConverterName;
        if (!wxFileName::IsFileExecutable(converter)) {
            user.Report("This database appears to be in the old format. Converting it needs the separate "
                        "converter program \"" +
                            wxString(kConverterName) + "\", which is not installed in the program folder (" +
                            GetProgramDir() + "), so the database cannot be opened.",
                        "Convert old format?", Quizmint::MessageIcon::Information);
            return false;
        }
        if (!user.Ask("This database appears to be in the old format. Do you wish to convert it to the new "
                      "format and open it?",
                      "Convert old format?", Quizmint::MessageIcon::Question))
            return false;
        Quizmint::FileChoice choice;
        choice.message = "Save converted file as";
        choice.folder = databaseDir;
        // Drops the last four characters (the ".mdb") and keeps only the file name, so
        // "/d/bio.mdb" proposes "bio" with ".qmx" in the database folder.
        choice.fileName = wxFileName(path.Left(path.length() - 4) + ".qmx").GetName();
        choice.extension = ".qmx";
        choice.wildcard = "Quizmint Database(*.qmx)|*.qmx";
        choice.forSaving = true;
        const wxString target = user.ChooseFile(choice);
        if (target.empty())
            return false;
        int exitCode = -1;
        // Conversion counts only when the program ran, exited with 0 and left the target file
        // behind.
        if (!RunProgramElevated(converter, {path, target}, false, false, &exitCode) || exitCode != 0 ||
            !wxFileName::FileExists(target)) {
            wxLogError("The database \"%s\" could not be converted.", path);
            return false;
        }
        // The current database is closed only after a successful conversion, so every earlier
        // return keeps it open.
        m_database.Close();
        return m_database.Open(std::make_unique<Quizmint::ZipFileReader>(target, false), false, nullptr);
    }

    // From here the current database is already closed, so any failure below leaves none open.
    m_database.Close();
    Quizmint::ProgressRequest request;
    request.title = "Loading database";
    request.message = "Please wait while loading database...";
    const std::unique_ptr<Quizmint::ProgressReport> progress = Quizmint::user_interaction().ShowProgress(request);
    // First pass uses the same flag as ReadDatabaseHeader, so the minimum version can be checked
    // before the full load in the second pass.
    if (!m_database.Open(std::make_unique<Quizmint::ZipFileReader>(path, false), true, progress.get()))
        return false;
    const wxString minVersion = m_database.GetMinVersion();
    // An empty minimum version means no requirement; a database asking for "3.2" when the program
    // is "3.1" is closed and refused.
    if (!minVersion.empty() && VersionNumber(minVersion) > ProgramVersion()) {
        wxLogError("You need at least v%s of Quizmint to open this database,\nand you currently have v%s",
                   VersionNumber(minVersion).ToString(), wxString(kProgramVersionText));
        m_database.Close();
        return false;
    }
    if (!m_database.Open(std::make_unique<Quizmint::ZipFileReader>(path, false), false, progress.get()))
        return false;
    // ShowProgress may return null (no progress shown), hence the check.
    if (progress)
        progress->Hide();
    return true;
}

bool AppState::ReadDatabaseHeader(QuestionDatabase& database, const wxString& path)
{
    // The given database is closed even when the extension is wrong, so a non-".qmx" path leaves
    // it empty.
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
        // Logging is silenced only while opening the folder: an unset, missing or unreadable
        // folder just gives an empty result.
        if (databaseDir.empty() || !wxDir::Exists(databaseDir) || !dir.Open(databaseDir))
            return wxString();
    }
    wxString name;
    // Only plain files are listed; the first ".qmx" file whose header carries the id wins, in
    // whatever order the folder lists them.
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name)) {
        if (!HasExtension(name, "qmx"))
            continue;
        const wxString path = databaseDir + "/" + name;
        // A fresh database object per file keeps one file's header from leaking into the next
        // check.
        QuestionDatabase database;
        if (ReadDatabaseHeader(database, path) && database.GetId() == id)
            return path;
    }
    return wxString();
}
