// qmtool pack / unpack: builds a question database archive from a folder (every entry
// enciphered, "database.xml" first) and takes one apart for inspection.
#include "command_registry.h"

#include "folder_file_reader.h"
#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/database/zip_file_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <wx/log.h>

namespace fs = std::filesystem;

namespace {

// Each packed file must fit this bound, which is the zip reader's per-entry limit
// (ZipFileReader::kMaxEntrySize).
constexpr std::uintmax_t kMaxPackedFile = Quizmint::ZipFileReader::kMaxEntrySize;

// Replaces out with the whole file. It is false only when the file cannot be opened or the stream
// reports a hard read error; reaching end of file is not a failure, so an empty file gives an
// empty vector and true.
bool read_bytes(const fs::path& path, std::vector<std::uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// args[0] is the command name, args[1] the folder and args[2] the archive to write. Exit 2 means a
// usage error and 1 any other failure; the archive is written only after every listed file was
// sized and read.
int run_pack(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qmtool pack DIR OUT.qmx\n");
        return 2;
    }
    const fs::path dir = args[1];
    std::error_code ec;
    // With the error_code overload, a missing or unreadable folder counts as having no
    // database.xml instead of throwing.
    if (!fs::is_regular_file(dir / "database.xml", ec)) {
        std::fprintf(stderr, "pack: '%s' has no database.xml\n", dir.string().c_str());
        return 1;
    }
    std::vector<std::string> names;
    // increment(ec) keeps a listing error from throwing: the loop stops at the first error and the
    // check after it reports ec.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // is_regular_file follows symlinks, so a link to a file passes here and is judged by
        // InsideFolder below; directories are reached only through the recursion and are not
        // stored as entries.
        if (!it->is_regular_file())
            continue;
        // Names are relative to the folder with '/' separators on every platform: folder "q" and
        // file "q/img/a.png" give "img/a.png".
        const std::string name = it->path().lexically_relative(dir).generic_string();
        // A link to a file elsewhere is not part of the database: the folder is all it reads.
        if (!qmtool::InsideFolder(dir, name)) {
            std::fprintf(stderr, "pack: '%s' leads out of the folder; left out\n", name.c_str());
            continue;
        }
        names.push_back(name);
    }
    if (ec) {
        std::fprintf(stderr, "pack: cannot list '%s': %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The catalogue first, so a header-only reader stops at once; the rest by name.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool aCat = a == "database.xml", bCat = b == "database.xml";
        return aCat != bCat ? aCat : a < b;
    });
    std::vector<Quizmint::ArchiveEntry> entries;
    for (const std::string& name : names) {
        const fs::path file = dir / name;
        // One oversized file stops the whole pack, so no archive is written without it.
        if (fs::file_size(file, ec) > kMaxPackedFile) {
            std::fprintf(stderr, "pack: '%s' is too large\n", name.c_str());
            return 1;
        }
        Quizmint::ArchiveEntry entry;
        entry.name = wxString::FromUTF8(name);
        if (!read_bytes(file, entry.bytes)) {
            std::fprintf(stderr, "pack: cannot read '%s'\n", file.string().c_str());
            return 1;
        }
        entries.push_back(std::move(entry));
    }
    // The entries go to the writer in the sorted order built above.
    if (!Quizmint::WriteArchiveFile(wxString::FromUTF8(args[2]), entries)) {
        std::fprintf(stderr, "pack: cannot write '%s'\n", args[2].c_str());
        return 1;
    }
    std::printf("%zu entries packed into %s\n", entries.size(), args[2].c_str());
    return 0;
}

// An entry name that stays inside the target folder: relative, no "..", no empty parts.
bool safe_entry_name(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    std::size_t start = 0;
    // The condition is <= so the part after the last '/' is checked too. For "a/b", the parts are
    // "a" (end 1) and "b" (end clamped to 3); start then becomes 4 and ends the loop. For "a//b",
    // the empty middle part returns false.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// What unpack writes in all, at most: what the program reads of one archive. The directory
// of a small archive may list many entries over one large compressed block.
constexpr std::uint64_t kMaxUnpackedTotal = Quizmint::ZipFileReader::kMaxTotalSize;

bool write_bytes(const fs::path& target, const std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    // The error is ignored here: if the directories cannot be made, opening the file fails and the
    // function returns false.
    fs::create_directories(target.parent_path(), ec);
    {
        std::ofstream out(target, std::ios::binary);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // close() flushes the buffer, so good() is checked again after it to catch bytes that
        // failed only when they were written out.
        if (out.good()) {
            out.close();
            if (out.good())
                return true;
        }
    }
    fs::remove(target, ec); // no half-written file stays behind
    return false;
}

int run_unpack(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::uint64_t maxTotal = kMaxUnpackedTotal;
    // "--max-total" takes the next argument. As the last argument it has no value, so it becomes
    // positional and fails the count check. Every other argument is positional.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--max-total" && i + 1 < args.size()) {
            char* end = nullptr;
            maxTotal = std::strtoull(args[++i].c_str(), &end, 10);
            // This rejects an empty value and any trailing characters, such as "10k".
            if (end == args[i].c_str() || *end != '\0') {
                std::fprintf(stderr, "unpack: '--max-total' needs a number of bytes\n");
                return 2;
            }
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: qmtool unpack IN.qmx DIR [--max-total BYTES]\n");
        return 2;
    }
    const std::string& archive = positional[0];
    const fs::path folder = positional[1];
    wxLogStderr toStderr;
    wxLog* previous = wxLog::SetActiveTarget(&toStderr);
    Quizmint::ZipFileReader reader(wxString::FromUTF8(archive), false);
    int status = 0;
    // An archive with no entries counts as unreadable: the loop below does nothing and the summary
    // reports 0 entries written.
    if (reader.GetArchiveOrder().empty()) {
        std::fprintf(stderr, "unpack: '%s' is not a readable archive\n", archive.c_str());
        status = 1;
    }
    std::uint64_t total = 0;
    std::size_t written = 0;
    for (const wxString& name : reader.GetArchiveOrder()) {
        const std::string narrow = name.utf8_string();
        // An unsafe name is skipped and sets status 1; the remaining entries are still written.
        if (!safe_entry_name(narrow)) {
            std::fprintf(stderr, "unpack: skipping unsafe entry name '%s'\n", narrow.c_str());
            status = 1;
            continue;
        }
        // An empty entry is an empty file; any other entry must be read in full.
        std::vector<std::uint8_t> bytes;
        // An entry of size 0 is written as an empty file without calling ReadEntry.
        if (reader.GetEntrySize(name) != 0) {
            auto read = reader.ReadEntry(name, true);
            if (!read) {
                std::fprintf(stderr, "unpack: entry '%s' cannot be read in full; not written\n", narrow.c_str());
                status = 1;
                continue;
            }
            bytes = std::move(*read);
        }
        // Comparing against the remaining budget cannot wrap, because total only grows by entries
        // that fit. With maxTotal 100 and total 60, an entry of 50 exceeds the 40 left, so
        // unpacking stops and no later entry is written.
        if (bytes.size() > maxTotal - total) {
            std::fprintf(stderr, "unpack: stopped at entry '%s': the entries would write more than %llu bytes in all\n",
                         narrow.c_str(), static_cast<unsigned long long>(maxTotal));
            status = 1;
            break;
        }
        // narrow has passed safe_entry_name, so it is relative and has no ".." part; the target
        // therefore stays under folder.
        const fs::path target = folder / narrow;
        if (!write_bytes(target, bytes)) {
            std::fprintf(stderr, "unpack: cannot write '%s'\n", target.string().c_str());
            status = 1;
            continue;
        }
        // Only entries that were written count toward the total and the summary.
        total += bytes.size();
        ++written;
    }
    // This report also comes after a run that stopped early, so a damaged directory is named in
    // either case.
    if (!reader.GetArchiveOrder().empty() && !reader.IsIndexComplete()) {
        std::fprintf(stderr, "unpack: '%s' is damaged: its directory lists %d entries, but only %d could be read\n",
                     archive.c_str(), reader.GetListedEntryCount(), reader.GetReadEntryCount());
        status = 1;
    }
    // No return lies between setting toStderr and this line, so the previous log target is always
    // restored before toStderr is destroyed.
    wxLog::SetActiveTarget(previous);
    std::printf("%zu entries written to %s\n", written, folder.string().c_str());
    return status;
}

} // namespace

QMTOOL_COMMAND("pack", "pack DIR OUT.qmx - build a question database archive from a folder", run_pack);
QMTOOL_COMMAND("unpack",
               "unpack IN.qmx DIR [--max-total BYTES] - write the deciphered entries of a database into a folder",
               run_unpack);
