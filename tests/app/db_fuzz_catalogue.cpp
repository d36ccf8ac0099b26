// Fuzz target: any text as a database catalogue. The database opens it fully (header,
// chapters, questions, custom chapter) and measures every question; nothing may crash.
#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

// mkstemp fills in the XXXXXX of the string's own buffer and creates the file. The descriptor is
// closed at once and only the name is kept. On failure the pattern itself comes back.
std::string make_scratch(const char* pattern)
{
    std::string name = pattern;
    const int fd = mkstemp(name.data());
    if (fd >= 0)
        close(fd);
    return name;
}

// A tiny metafile: header (frame 20 x 10 mm) and end record.
std::vector<std::uint8_t> small_metafile()
{
    std::vector<std::uint8_t> v;
    // Appends one 32-bit word, little-endian.
    auto put = [&v](std::uint32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(std::uint8_t(x >> (8 * i)));
    };
    for (std::uint32_t w : {1u, 88u, 0u, 0u, 79u, 39u, 0u, 0u, 2000u, 1000u, 0x464D4520u, 0x10000u, 108u, 2u})
        put(w);
    put(1); // handles
    for (int i = 0; i < 3; ++i)
        put(0);
    for (std::uint32_t w : {1000u, 1000u, 250u, 250u})
        put(w);
    for (std::uint32_t w : {14u, 20u, 0u, 16u, 20u})
        put(w);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built once per process: wx initialisation, silenced logging, the scratch archive and the
    // store folder, all reused for every input.
    static wxInitializer init;
    static wxLogNull quiet;
    static const std::string archive = make_scratch("/tmp/qm_fuzz_catalogue_XXXXXX");
    static const std::string storeDir = [] {
        char name[] = "/tmp/qm_fuzz_store_XXXXXX";
        // If mkdtemp fails, a folder that does not exist becomes the store folder.
        return std::string(mkdtemp(name) != nullptr ? name : "/nonexistent");
    }();
    QuestionDatabase::SetCustomStoreDir(wxString(storeDir));
    // The fuzz bytes become an enciphered database.xml beside one real metafile and one empty
    // entry.
    const std::vector<Quizmint::ArchiveEntry> entries = {
        {"database.xml", std::vector<std::uint8_t>(data, data + size), true},
        {"q.emf", small_metafile(), true},
        {"s.emf", std::vector<std::uint8_t>(), true},
    };
    if (!Quizmint::WriteArchiveFile(wxString(archive), entries))
        return 0;
    QuestionDatabase db;
    if (db.Open(std::make_unique<Quizmint::ZipFileReader>(wxString(archive), false), false)) {
        // Visits chapters by position from 1 until GetChapterAt returns null.
        for (int position = 1; Chapter* chapter = db.GetChapterAt(position); ++position) {
            for (Quizmint::Question* q : chapter->GetQuestions()) {
                for (int part = 0; part < 2; ++part) {
                    q->GetPartSize(part, -1);
                    q->GetPartSize(part, 0);
                    q->GetAnchor(part);
                }
            }
        }
        db.FindChapter(1);
        db.DropVariations();
    }
    QuestionDatabase header;
    // Reads the same archive once more, header only; the result is ignored.
    header.Open(std::make_unique<Quizmint::ZipFileReader>(wxString(archive), true), true);
    return 0;
}
