// bench-part-of: bench_outside_input
// Outside input that names a size: a paragraph shape of 2^31 - 1 lines, an angle label as
// wide as a line of text, a JPEG whose header claims 65500 x 65500 pixels, XML with one
// huge attribute or comment, and a prefs.dat of 200 MB. Each ends in a message or a picture; the times here
// show that none of them costs more than the input's size. Peaks: run one benchmark at a
// time under /usr/bin/time -v.
#include "platform/emf/emf_bitmap.h"
#include "quizmint/app/prefs_file.h"
#include "quizmint/figures/heatmap/heatmap_solver.h"
#include "quizmint/figures/tex_label.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"
#include "util/xml_reader.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/init.h>

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// \parshape with a count of lines that memory cannot hold: TeX's capacity message.
void BM_ParshapeOfTheLargestInteger(benchmark::State& state)
{
    const std::string format = file_bytes(std::string(QM_DATA_DIR) + "/plain.fmt");
    if (format.empty()) {
        state.SkipWithError("no plain.fmt in this build");
        return;
    }
    texwx::load_format_bytes(format);
    for (auto _ : state) {
        try {
            texwx::run_tex(std::string("\\parshape=2147483647 0pt 100pt\n"), 0);
            state.SkipWithError("the run ended without a message");
        } catch (const texwx::TexError& e) {
            benchmark::DoNotOptimize(e.log_bytes().size());
        }
    }
}
BENCHMARK(BM_ParshapeOfTheLargestInteger)->Unit(benchmark::kMillisecond);

// One angle label of `characters` x 7 pixels by 12 at the vertex of a right angle drawn
// on a 600 x 300 bitmap: the placement run (maps, angle restriction, single placement).
void BM_PlaceWideAngleLabel(benchmark::State& state)
{
    const int width = int(state.range(0)) * 7, height = 12;
    const int w = 600, h = 300, vx = 100, vy = 200;
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3, 255);
    auto black = [&](int x, int y) { std::fill_n(&rgb[(std::size_t(y) * w + x) * 3], 3, std::uint8_t(0)); };
    for (int x = vx; x < w - 10; ++x)
        black(x, vy);
    for (int y = 10; y <= vy; ++y)
        black(vx, y);
    // Letters: ink in two of every seven columns and three of every twelve rows.
    qm::tex_label object;
    std::vector<std::uint8_t> mask(std::size_t(width) * height, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x % 7 < 2 || y % 12 < 3)
                mask[std::size_t(y) * width + x] = 0;
    const std::vector<qm::LabelMask> masks = {{mask, width, height, &object}};
    auto figure = [](int b) { return static_cast<int>(std::lround((b - 66.5) * 1.277)); };
    for (auto _ : state) {
        qm::heatmap::HeatMapSolver solver(masks, 50, 0, 0);
        solver.setImage(rgb.data(), w, h);
        qm::heatmap::HeatMapLabel* label = solver.addLabel(qm::heatmap::Point(0, 0), "wide", &object);
        solver.makeAngleLabel(*label, qm::heatmap::Point(figure(w - 10), figure(vy)),
                              qm::heatmap::Point(figure(vx), figure(vy)), qm::heatmap::Point(figure(vx), figure(10)),
                              3.14159265358979 / 2);
        solver.run();
        benchmark::DoNotOptimize(label->placed);
    }
}
BENCHMARK(BM_PlaceWideAngleLabel)->Arg(12)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// The 8 x 8 JPEG of the tests with its frame header claiming 65500 x 65500 pixels.
void BM_DecodeJpegClaimingGigapixels(benchmark::State& state)
{
    std::string jpeg = file_bytes(std::string(QM_SOURCE_DIR) + "/tests/platform/data/images/red_8x8.jpg");
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos || frame + 9 > jpeg.size()) {
        state.SkipWithError("no JPEG fixture");
        return;
    }
    jpeg[frame + 5] = jpeg[frame + 7] = char(0xFF);
    jpeg[frame + 6] = jpeg[frame + 8] = char(0xDC);
    for (auto _ : state) {
        auto bitmap = gfx::decode_compressed_image(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
        benchmark::DoNotOptimize(bitmap.get());
    }
}
BENCHMARK(BM_DecodeJpegClaimingGigapixels)->Unit(benchmark::kMillisecond);

// XML whose one token (an attribute or a comment) is `megabytes` long, read with the
// reader's defaults.
void read_one_token(benchmark::State& state, const std::string& before, const std::string& after)
{
    const std::string xml = before + std::string(std::size_t(state.range(0)) * kMegabyte, 'a') + after;
    for (auto _ : state) {
        const qmutil::XmlTree tree = qmutil::read_xml(xml);
        benchmark::DoNotOptimize(tree.GetRoot());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}

void BM_ReadXmlWithOneHugeAttribute(benchmark::State& state)
{
    read_one_token(state, "<svg><path d=\"", "\"/></svg>");
}
BENCHMARK(BM_ReadXmlWithOneHugeAttribute)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadXmlWithOneHugeComment(benchmark::State& state)
{
    read_one_token(state, "<test><!--", "--></test>");
}
BENCHMARK(BM_ReadXmlWithOneHugeComment)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

// A prefs.dat of `megabytes` (settings with long names), read as the program starts.
void BM_ReadHugePrefsFile(benchmark::State& state)
{
    static wxInitializer initializer;
    const std::string path = "/tmp/qm-bench-prefs-" + std::to_string(::getpid()) + ".dat";
    {
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>";
        const std::string setting = "<setting" + std::string(1000, 's') + " value=\"1\"/>\n";
        for (std::size_t n = 0; n < std::size_t(state.range(0)) * kMegabyte; n += setting.size())
            out << setting;
        out << "</config>\n";
    }
    for (auto _ : state) {
        const qmutil::XmlTree tree = ReadPrefsTree(wxString::FromUTF8(path));
        benchmark::DoNotOptimize(tree.GetRoot());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadHugePrefsFile)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
