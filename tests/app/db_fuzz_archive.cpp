// Fuzz target: any bytes as a database archive. The reader indexes it (full and
// header-only) and reads every entry; nothing may crash, hang or read out of bounds.
#include "quizmint/app/database/zip_file_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

const std::string& scratch_path()
{
    static const std::string path = [] {
        char name[] = "/tmp/qm_fuzz_archive_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    return path;
}

struct Cleanup {
    ~Cleanup() { std::remove(scratch_path().c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer init;
    static Cleanup cleanup;
    static wxLogNull quiet;
    {
        FILE* f = std::fopen(scratch_path().c_str(), "wb");
        if (f == nullptr)
            return 0;
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    for (bool headerOnly : {false, true}) {
        Quizmint::ZipFileReader reader(wxString(scratch_path()), headerOnly);
        for (const wxString& name : reader.GetArchiveOrder()) {
            auto bytes = reader.ReadEntry(name, true);
            if (bytes && bytes->size() > Quizmint::ZipFileReader::kMaxEntrySize)
                std::abort();
        }
        reader.Open("database.xml");
        reader.Open("missing\\entry");
    }
    return 0;
}
