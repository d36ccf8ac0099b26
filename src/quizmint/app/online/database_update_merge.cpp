#include "quizmint/app/online/database_update_merge.h"

#include "platform/private_files.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "util/replace_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>
#include <filesystem>
#include <wx/log.h>
#include <wx/mstream.h>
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

// What a database cannot open or generate without; an update may replace these, never delete them.
const char* const kNeededEntries[] = {"database.xml", "quizmint.lua", "quizmint.fmt"};

bool is_needed_entry(const wxString& name)
{
    for (const char* needed : kNeededEntries)
        if (name == needed)
            return true;
    return false;
}

// Reads every entry of the archive to its end, so that each one's length and checksum
// are checked; the copies were taken as they stood. Reading stops at the size an entry
// claims (and at the reader's largest entry), so a small entry that inflates without end
// costs no more than a large one.
bool every_entry_reads_whole(const std::string& archive)
{
    wxMemoryInputStream memory(archive.data(), archive.size());
    wxZipInputStream zip(memory);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            return zip.GetLastError() == wxSTREAM_EOF || zip.GetLastError() == wxSTREAM_NO_ERROR;
        const wxFileOffset size = entry->GetSize();
        if (size < 0 || static_cast<std::uint64_t>(size) > Quizmint::ZipFileReader::kMaxEntrySize)
            return false;
        wxFileOffset got = 0;
        for (;;) {
            zip.Read(buffer.data(), buffer.size());
            const size_t n = zip.LastRead();
            if (n == 0)
                break;
            got += wxFileOffset(n);
            if (got > size)
                return false;
        }
        if (got != size || zip.GetLastError() != wxSTREAM_EOF)
            return false;
    }
}

// Each entry of the archive in archive order: its name, the size it claims and whether its
// comment deletes it; read from the headers alone.
struct ClaimedEntry {
    wxString name;
    std::uint64_t size = 0;
    bool deletes = false;
};
std::vector<ClaimedEntry> claimed_entries(const wxString& path)
{
    std::vector<ClaimedEntry> entries;
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return entries;
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        const wxFileOffset size = entry->GetSize();
        entries.push_back(
            {entry->GetInternalName(), size > 0 ? std::uint64_t(size) : 0, entry->GetComment() == "delete"});
    }
    return entries;
}

// What the merged archive's entries would claim to hold in all. Copying an entry checks its
// checksum, which inflates it, so this is known before anything is copied.
std::uint64_t merged_claimed_total(const wxString& databasePath, const wxString& updatePath)
{
    std::set<wxString> updated;
    std::uint64_t total = 0;
    for (const ClaimedEntry& entry : claimed_entries(updatePath)) {
        updated.insert(entry.name);
        total += entry.deletes ? 0 : entry.size;
    }
    for (const ClaimedEntry& entry : claimed_entries(databasePath))
        total += updated.count(entry.name) != 0 ? 0 : entry.size;
    return total;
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
    wxFFileInputStream databaseFile(databasePath);
    wxFFileInputStream updateFile(updatePath);
    if (!databaseFile.IsOk())
        return refused("The database archive " + databasePath + " could not be read.");
    if (!updateFile.IsOk())
        return refused("The update " + updatePath + " could not be read.");
    if (const std::uint64_t total = merged_claimed_total(databasePath, updatePath);
        total > Quizmint::ZipFileReader::kMaxTotalSize) {
        const auto [merged, most] = Quizmint::ZipFileReader::SizeTexts(total, Quizmint::ZipFileReader::kMaxTotalSize);
        return refused("The update is too large: the merged database would hold " + merged +
                       " in all, and a database may hold at most " + most + "; the database was left as it was.");
    }
    wxZipInputStream database(databaseFile);
    wxZipInputStream update(updateFile);

    wxMemoryOutputStream merged;
    wxString deletesNeeded; // the first entry the database needs that the update deletes
    bool copied = false;
    bool closed = false;
    {
        wxZipOutputStream out(merged);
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
                         const bool deletes = entry.GetComment() == "delete";
                         if (deletes && is_needed_entry(entry.GetInternalName()) && deletesNeeded.empty())
                             deletesNeeded = entry.GetInternalName();
                         return !deletes;
                     },
                     advance) &&
                 copy_entries(
                     database, out,
                     [&](const wxZipEntry& entry) { return updated.count(entry.GetInternalName()) == 0; }, advance);
        closed = out.Close() && merged.IsOk();
    }
    if (!copied)
        return refused("The update could not be merged into " + databasePath + "; the database was left as it was.");
    if (!closed)
        return refused("The merged database could not be written; the database was left as it was.");
    if (!deletesNeeded.empty())
        return refused("The update deletes " + deletesNeeded +
                       ", which the database needs; the database was left as it was.");
    std::string bytes(merged.GetLength(), '\0');
    merged.CopyTo(bytes.data(), bytes.size());
    if (!every_entry_reads_whole(bytes))
        return refused("An entry of the update or of " + databasePath +
                       " is damaged (its checksum or length does not hold); the database was left as it was.");

    // The result must open as a database before it takes the installed archive's place.
    std::string error;
    const std::filesystem::path scratch = platform::updates_cache_dir();
    if (!platform::ensure_private_folder(scratch, error))
        return refused(wxString::FromUTF8(error));
    platform::PrivateFile check = platform::PrivateFile::Create(scratch, "merged-", ".qmx", error);
    if (!check.valid())
        return refused(wxString::FromUTF8(error));
    const std::string checkPath = check.path().string();
    const bool written = check.Write(bytes.data(), bytes.size()) && check.Close();
    const bool opens = written && opens_as_database(wxString::FromUTF8(checkPath));
    std::remove(checkPath.c_str());
    if (!opens)
        return refused("The merged database does not open; the database was left as it was.");

    wxString why;
    if (!replace_file_contents(databasePath, bytes.data(), bytes.size(), why))
        return refused("The merged database could not replace " + databasePath + " (" + why +
                       "); the database was left as it was.");
    MergeResult result;
    result.committed = true;
    return result;
}
