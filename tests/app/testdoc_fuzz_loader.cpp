// Fuzz target: any bytes as a test file. They are read as enciphered "test" XML, as plain
// XML and as the older line-based format, against a small database in a folder of its
// own; whatever loads is laid out, counted and saved again. Nothing may crash.
#include "platform/emf_writer.h"
#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// An EMF of the given size holding one rectangle, used as both question and solution picture.
std::vector<std::uint8_t> picture(int w, int h)
{
    qmtest::EmfWriter writer(w, h);
    writer.rectangle(10, 10, 200, 60);
    return writer.finish();
}

std::vector<std::uint8_t> text_bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string make_database_folder()
{
    // A fresh folder for each process, so earlier runs' files cannot leak in. If it cannot be
    // made, a path that does not exist is returned and no archive is written.
    char name[] = "/tmp/qm_fuzz_testdoc_XXXXXX";
    if (mkdtemp(name) == nullptr)
        return "/nonexistent";
    // Two chapters and two questions, both pointing at the same two pictures. Only w1 has marks
    // and code.
    const std::string body =
        "<chapter num=\"1\">Linear</chapter><chapter num=\"2\">Quadratic</chapter>"
        "<questions><question ch=\"1\" uid=\"w1\" marks=\"2\" code=\"L1\" qfile=\"q1.emf\" sfile=\"s1.emf\"/>"
        "<question ch=\"2\" uid=\"w2\" qfile=\"q1.emf\" sfile=\"s1.emf\"/></questions>";
    const std::string catalogue =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<database><title>Fixture</title><author>QA</author>"
        "<date>2009-03-01 12:00:00</date><id>fixture-db</id><version>1.0.0</version><minversion>2.0.3"
        "</minversion>" +
        body + "</database>\n";
    const std::vector<Quizmint::ArchiveEntry> entries = {
        {"database.xml", text_bytes(catalogue), true},
        {"q1.emf", picture(15000, 4000), true},
        {"s1.emf", picture(7000, 2000), true},
    };
    Quizmint::WriteArchiveFile(wxString(std::string(name) + "/fixture-db.qmx"), entries);
    return name;
}

void exercise(TestDocument& doc)
{
    // The results are discarded; these calls only need to run on whatever loaded.
    doc.GetPageCount();
    doc.GetFirstQuestionOnPage(1);
    std::vector<unsigned char> bytes;
    doc.SaveToBytes(bytes, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The statics are built once per process: wx is initialised, log output is silenced, and the
    // database folder is made a single time for all inputs.
    static wxInitializer init;
    static wxLogNull quiet;
    static const std::string folder = make_database_folder();
    FolderDatabaseHost host{wxString(folder)};
    // Attempt 0 reads enciphered XML, 1 reads plain XML, and 2 reads the line-based format, each
    // with a fresh document over the same bytes.
    for (int attempt = 0; attempt < 3; ++attempt) {
        TestDocument doc;
        doc.SetDatabaseHost(&host);
        wxMemoryInputStream stream(data, size);
        bool loaded = false;
        if (attempt == 0)
            loaded = doc.LoadFromStream(stream, false, nullptr);
        else if (attempt == 1)
            loaded = doc.LoadXml(stream, false, nullptr);
        else
            loaded = doc.LoadOldFormat(stream, false, nullptr);
        if (loaded)
            exercise(doc);
        // Runs on every attempt, whether the load succeeded or not.
        doc.ClearQuestions();
    }
    return 0;
}
