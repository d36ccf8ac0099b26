// qmtool pack / unpack: builds a question database archive from a folder (every entry
// enciphered, "database.xml" first) and takes one apart for inspection.
#include "command_registry.h"

#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/database/zip_file_reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <wx/log.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxPackedFile = Quizmint::ZipFileReader::kMaxEntrySize;

bool read_bytes(const fs::path& path, std::vector<std::uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int run_pack(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qmtool pack DIR OUT.qmx\n");
        return 2;
    }
    const fs::path dir = args[1];
    std::error_code ec;
    if (!fs::is_regular_file(dir / "database.xml", ec)) {
        std::fprintf(stderr, "pack: '%s' has no database.xml\n", dir.string().c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file())
            names.push_back(fs::relative(it->path(), dir).generic_string());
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
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

int run_unpack(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qmtool unpack IN.qmx DIR\n");
        return 2;
    }
    wxLogStderr toStderr;
    wxLog* previous = wxLog::SetActiveTarget(&toStderr);
    Quizmint::ZipFileReader reader(wxString::FromUTF8(args[1]), false);
    int status = 0;
    if (reader.GetArchiveOrder().empty()) {
        std::fprintf(stderr, "unpack: '%s' is not a readable archive\n", args[1].c_str());
        status = 1;
    }
    for (const wxString& name : reader.GetArchiveOrder()) {
        const std::string narrow = name.utf8_string();
        if (!safe_entry_name(narrow)) {
            std::fprintf(stderr, "unpack: skipping unsafe entry name '%s'\n", narrow.c_str());
            status = 1;
            continue;
        }
        auto bytes = reader.ReadEntry(name, true);
        const fs::path target = fs::path(args[2]) / narrow;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary);
        if (bytes)
            out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        if (!out.good()) {
            std::fprintf(stderr, "unpack: cannot write '%s'\n", target.string().c_str());
            status = 1;
        }
    }
    wxLog::SetActiveTarget(previous);
    return status;
}

} // namespace

QMTOOL_COMMAND("pack", "pack DIR OUT.qmx - build a question database archive from a folder", run_pack);
QMTOOL_COMMAND("unpack", "unpack IN.qmx DIR - write the deciphered entries of a database into a folder", run_unpack);
