#include "quizmint/app/online/database_update_merge.h"

#include "platform/private_files.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"

#include <cstdio>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

// Copies the entries of `in` that `keep` accepts; false when reading or copying failed.
template <typename Keep>
bool copy_entries(wxZipInputStream& in, wxZipOutputStream& out, Keep keep,
                  const std::function<void(const wxString&)>& step)
{
    for (;;) {
        std::unique_ptr<wxZipEntry> entry(in.GetNextEntry());
        if (!entry)
            return in.GetLastError() == wxSTREAM_EOF || in.GetLastError() == wxSTREAM_NO_ERROR;
        const wxString name = entry->GetInternalName();
        if (keep(*entry) && !out.CopyEntry(entry.release(), in))
            return false;
        step(name);
    }
}

// True when the archive at path opens as a question database.
bool opens_as_database(const wxString& path)
{
    auto reader = std::make_unique<Quizmint::ZipFileReader>(path, false);
    if (!reader->IsIndexComplete())
        return false;
    QuestionDatabase database;
    return database.Open(std::make_unique<Quizmint::ZipFileReader>(path, true), true, nullptr);
}

MergeResult refused(const wxString& error)
{
    MergeResult result;
    result.error = error;
    return result;
}

} // namespace

MergeResult MergeDatabaseUpdate(const wxString& databasePath, const wxString& updatePath,
                                const std::function<void(const wxString&, int)>& progress)
{
    wxLogNull quiet; // every failure is answered in the result
    struct stat original {};
    if (stat(databasePath.utf8_str(), &original) != 0)
        return refused("The database archive " + databasePath + " could not be read.");

    wxFFileInputStream databaseFile(databasePath);
    wxFFileInputStream updateFile(updatePath);
    if (!databaseFile.IsOk())
        return refused("The database archive " + databasePath + " could not be read.");
    if (!updateFile.IsOk())
        return refused("The update " + updatePath + " could not be read.");
    wxZipInputStream database(databaseFile);
    wxZipInputStream update(updateFile);

    const wxFileName target(databasePath);
    std::string error;
    platform::PrivateFile temp = platform::PrivateFile::Create(target.GetPath().utf8_string(),
                                                               "." + target.GetFullName().utf8_string() + ".",
                                                               ".tmp", error);
    if (!temp.valid())
        return refused("The database folder cannot be written: " + wxString::FromUTF8(error));
    const std::string tempPath = temp.path().string();
    const auto discard = [&](const wxString& why) {
        std::remove(tempPath.c_str());
        return refused(why);
    };

    bool copied = false;
    bool closed = false;
    {
        wxFileOutputStream file(temp.Release()); // owns the descriptor from here on
        wxZipOutputStream out(file);
        const int total = database.GetTotalEntries() + update.GetTotalEntries();
        const double step = total > 0 ? 100.0 / total : 0.0;
        double position = 0;
        const auto advance = [&](const wxString& name) {
            if (progress)
                progress(name, int(position));
            position += step;
        };
        std::set<wxString> updated;
        copied = copy_entries(
                     update, out,
                     [&](const wxZipEntry& entry) {
                         updated.insert(entry.GetInternalName());
                         return entry.GetComment() != "delete";
                     },
                     advance) &&
                 copy_entries(
                     database, out,
                     [&](const wxZipEntry& entry) { return updated.count(entry.GetInternalName()) == 0; },
                     advance);
        closed = out.Close() && file.IsOk() && file.GetFile()->Flush();
    }
    if (!copied)
        return discard("The update could not be merged into " + databasePath + "; the database was left as it was.");
    if (!closed)
        return discard("The merged database could not be written; the database was left as it was.");
    chmod(tempPath.c_str(), original.st_mode & 07777);
    if (!opens_as_database(wxString::FromUTF8(tempPath)))
        return discard("The merged database does not open; the database was left as it was.");
    if (std::rename(tempPath.c_str(), databasePath.utf8_str()) != 0)
        return discard("The merged database could not replace " + databasePath + "; the database was left as it was.");
    MergeResult result;
    result.committed = true;
    return result;
}
