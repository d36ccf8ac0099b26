// Fuzz entry point for merging a database update. The input is either an update archive
// as it stands, or (starting with "ZIPSPEC\n") a readable recipe for one: lines
// "NAME=TEXT" or "NAME=TEXT@COMMENT" add deflated entries, "!flip N" flips byte N of the
// archive written. Whatever the update holds, the installed archive is either left
// byte for byte as it was or replaced by one that opens as a database, keeps its
// catalogue and Lua library, and whose every entry reads whole.
#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "quizmint/app/online/database_update_merge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

namespace {

std::string read_all(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string archive_from_recipe(const std::string& recipe)
{
    wxMemoryOutputStream memory;
    std::vector<std::size_t> flips;
    {
        wxZipOutputStream zip(memory);
        std::istringstream lines(recipe);
        std::string line;
        std::getline(lines, line); // ZIPSPEC
        while (std::getline(lines, line)) {
            if (line.rfind("!flip ", 0) == 0) {
                flips.push_back(std::strtoul(line.c_str() + 6, nullptr, 10));
                continue;
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos || equals == 0)
                continue;
            std::string text = line.substr(equals + 1);
            std::string comment;
            const std::size_t at = text.rfind('@');
            if (at != std::string::npos) {
                comment = text.substr(at + 1);
                text.resize(at);
            }
            auto* entry = new wxZipEntry(wxString::FromUTF8(line.substr(0, equals).c_str()));
            entry->SetComment(wxString::FromUTF8(comment.c_str()));
            if (!zip.PutNextEntry(entry))
                break;
            zip.Write(text.data(), text.size());
        }
        zip.Close();
    }
    std::string bytes(memory.GetLength(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    for (std::size_t at : flips)
        if (!bytes.empty())
            bytes[at % bytes.size()] ^= 0x5a;
    return bytes;
}

struct Workspace {
    std::filesystem::path dir;
    std::filesystem::path pristine;
    std::string pristineBytes;
    Workspace()
    {
        char pattern[] = "/tmp/qm-fuzz-merge-XXXXXX";
        dir = mkdtemp(pattern);
        pristine = dir / "pristine.qmx";
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1); // the merge's scratch files
        const std::string catalogue =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<database><title>Fuzz</title><id>fz</id>"
            "<version>1.0.0</version><minversion>2.0.3</minversion><questions/></database>\n";
        Quizmint::ArchiveEntry header{"database.xml", std::vector<std::uint8_t>(catalogue.begin(), catalogue.end())};
        Quizmint::ArchiveEntry lua{"quizmint.lua", {'r', 'e', 't', 'u', 'r', 'n'}};
        if (!Quizmint::WriteArchiveFile(wxString(pristine.string()), {header, lua}))
            __builtin_trap();
        pristineBytes = read_all(pristine);
    }
    ~Workspace() { std::filesystem::remove_all(dir); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer initializer;
    static Workspace workspace;
    wxLogNull quiet;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string update = input.rfind("ZIPSPEC\n", 0) == 0 ? archive_from_recipe(input) : input;
    const auto database = workspace.dir / "db.qmx";
    const auto updatePath = workspace.dir / "update.zip";
    write_all(database, workspace.pristineBytes);
    write_all(updatePath, update);

    const MergeResult result = MergeDatabaseUpdate(wxString(database.string()), wxString(updatePath.string()));
    if (!result.committed) {
        if (read_all(database) != workspace.pristineBytes)
            __builtin_trap(); // a refused merge changed the archive
    } else {
        QuestionDatabase merged;
        if (!merged.Open(std::make_unique<Quizmint::ZipFileReader>(wxString(database.string()), true), true, nullptr))
            __builtin_trap(); // a committed archive that does not open
        Quizmint::ZipFileReader entries(wxString(database.string()), false);
        for (const char* needed : {"database.xml", "quizmint.lua"})
            if (!entries.HasEntry(needed))
                __builtin_trap(); // a committed archive that lost what the database needs
        for (const wxString& name : entries.GetEntryNames())
            if (entries.GetEntrySize(name) > 0 && !entries.ReadEntry(name, false))
                __builtin_trap(); // a committed entry that reads as damaged
    }
    // Nothing is left beside the archive, nor in the scratch folder.
    const auto scratch = workspace.dir / "cache/quizmint/updates";
    if (std::filesystem::exists(scratch) && !std::filesystem::is_empty(scratch))
        __builtin_trap();
    for (const auto& file : std::filesystem::directory_iterator(workspace.dir)) {
        const std::string name = file.path().filename().string();
        if (name != "pristine.qmx" && name != "db.qmx" && name != "update.zip" && name != "cache")
            __builtin_trap();
    }
    return 0;
}
