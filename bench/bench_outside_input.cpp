// bench-libs: qm_app qm_figures qm_tex_gui
// Reading outside input: catalogues and saved tests through the bounded XML reader, a
// catalogue through the database's header open, and expressions with long runs of
// letters. Each is measured at two sizes, the second twice the first: linear reading
// takes about twice the time for it.
// The cases of bench_outside_input_limits.cpp and bench_outside_input_sizes.cpp run in this
// executable too.
#include "mathcore/parse.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/app/database/archive_writer.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "util/xml_reader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

// A catalogue of about `bytes`: header, chapters, and questions with the usual
// attributes.
std::string catalogue_of(std::size_t bytes)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<database>\n  <title>Bench</title><id>bench-db</id>"
                      "<version>1.0.0</version><minversion>2.0.3</minversion><codes>true</codes>\n";
    for (int c = 1; c <= 40; ++c)
        xml += "  <chapter num=\"" + std::to_string(c) + "\">Chapter " + std::to_string(c) + "</chapter>\n";
    xml += "  <questions>\n";
    for (int n = 0; xml.size() < bytes; ++n) {
        const std::string id = std::to_string(n);
        xml += "    <question ch=\"" + std::to_string(n % 40 + 1) + "\" type=\"wmf\" uid=\"q" + id +
               "\" marks=\"2\" code=\"C" + id + "\" qanchor=\"3.5\" sanchor=\"1\" sbreaks=\"20,45\" qfile=\"wmf/q" +
               id + ".emf\" sfile=\"wmf/s" + id + ".emf\"/>\n";
    }
    return xml + "  </questions>\n</database>\n";
}

// A saved test of about `bytes`: half of it a base64 header, half questions with
// saved states.
std::string test_of(std::size_t bytes)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">\n"
                      " <database id=\"bench-db\">Bench</database>\n <headers coversheet=\"false\" "
                      "firstdifferent=\"false\">\n  <front>";
    for (std::size_t i = 0; i < bytes / 2; i += 4)
        xml += "QUJD";
    xml += "</front>\n </headers>\n <questions>\n";
    for (int n = 0; xml.size() < bytes; ++n)
        xml += "  <question uid=\"d" + std::to_string(n) +
               "\" marks=\"1\" space=\"0.000000\" type=\"dynamic\">"
               "<uistate><inputstates><input name=\"a\" value=\"12\"/></inputstates></uistate>"
               "<qdata/><sdata/></question>\n";
    return xml + " </questions>\n</test>\n";
}

void read_document(benchmark::State& state, const std::string& xml)
{
    for (auto _ : state) {
        const qmutil::XmlTree tree = qmutil::read_xml(xml);
        if (!tree.IsOk())
            state.SkipWithError("the document was refused");
        benchmark::DoNotOptimize(tree.GetRoot());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

void BM_ReadCatalogueXml(benchmark::State& state)
{
    read_document(state, catalogue_of(std::size_t(state.range(0)) * kMegabyte));
}
BENCHMARK(BM_ReadCatalogueXml)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ReadTestXml(benchmark::State& state)
{
    read_document(state, test_of(std::size_t(state.range(0)) * kMegabyte / 2));
}
// Arguments in half megabytes: 2.5 MB and 5 MB.
BENCHMARK(BM_ReadTestXml)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// The database list and test loading read catalogues through the header open.
void BM_OpenCatalogueHeader(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    const std::string xml = catalogue_of(std::size_t(state.range(0)) * kMegabyte);
    char folder[] = "/tmp/qm-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/bench.qmx";
    Quizmint::ArchiveEntry entry;
    entry.name = "database.xml";
    entry.bytes.assign(xml.begin(), xml.end());
    if (!Quizmint::WriteArchiveFile(wxString::FromUTF8(path), {entry})) {
        state.SkipWithError("the archive could not be written");
        return;
    }
    for (auto _ : state) {
        QuestionDatabase db;
        const bool open = db.Open(std::make_unique<Quizmint::ZipFileReader>(wxString::FromUTF8(path), true), true);
        if (!open)
            state.SkipWithError("the catalogue did not open");
    }
    std::filesystem::remove_all(folder);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_OpenCatalogueHeader)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// A formula that is one long run of defined letters.
void BM_ParseLongRunOfLetters(benchmark::State& state)
{
    parse p;
    p.set_variable('x', 2);
    const std::string text(std::size_t(state.range(0)), 'x');
    for (auto _ : state) {
        const int r = p.set_expression(text, 0, true);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseLongRunOfLetters)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// RTF that is one picture of hex digits, larger than a picture may be: read in time and
// memory near the text's size (a 147 MB one took 1.4 GB when copied into 32-bit characters).
void BM_ReadRtfOfPictureHex(benchmark::State& state)
{
    std::string rtf = "{\\rtf1{\\pict\\pngblip ";
    rtf.append(std::size_t(state.range(0)) * kMegabyte, 'a');
    rtf += "}x\\par}";
    for (auto _ : state) {
        const richtext::Document doc = richtext::read_rtf_bytes(rtf);
        benchmark::DoNotOptimize(doc.paragraphs.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
}
BENCHMARK(BM_ReadRtfOfPictureHex)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

// A metafile of one gradient triangle with corners at -2^31 and 2^31 - 1, drawn on a page
// (it took minutes when the whole triangle became a mesh pattern).
void BM_DrawFarGradientTriangle(benchmark::State& state)
{
    std::vector<uint8_t> emf(108, 0);
    const auto put = [&](std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    // Header: bounds and frame (0.01 mm) of 30 x 30 mm, the signature, the reference device.
    put(emf, 0, 1), put(emf, 4, 108), put(emf, 16, 300), put(emf, 20, 300), put(emf, 32, 3000), put(emf, 36, 3000);
    put(emf, 40, 0x464D4520), put(emf, 44, 0x10000), put(emf, 56, 3), put(emf, 72, 1024), put(emf, 76, 768);
    put(emf, 80, 320), put(emf, 84, 240);
    const std::vector<uint32_t> gradient = {118,    96,          0,           0,      0, 0,          3,           1,
                                            2,      0x80000000u, 0x80000000u, 0xff00, 0, 0x7fffffff, 0x80000000u, 0,
                                            0xff00, 0,           0x7fffffff,  0xff00, 0, 0,          1,           2};
    for (uint32_t v : gradient) {
        emf.resize(emf.size() + 4);
        put(emf, emf.size() - 4, v);
    }
    for (uint32_t v : {14u, 20u, 0u, 0u, 20u}) { // EOF
        emf.resize(emf.size() + 4);
        put(emf, emf.size() - 4, v);
    }
    put(emf, 48, uint32_t(emf.size())), put(emf, 52, 3);
    const auto picture = gfx::Metafile::FromEmf(emf);
    if (!picture) {
        state.SkipWithError("the metafile was refused");
        return;
    }
    gfx::ImageCanvas canvas(800, 800);
    for (auto _ : state)
        canvas.graphics().DrawImage(*picture, 0, 0, 800, 800);
}
BENCHMARK(BM_DrawFarGradientTriangle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
