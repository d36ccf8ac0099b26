// bench-part-of: bench_outside_input
// Pictures from outside that once cost seconds or gigabytes: a metafile of a few
// kilobytes whose pictures, nested four deep, each draw the one below them 40 or 60 times
// (10 s and 70 s; 40 s and 3.8 GB as the picture of a test header), and an SVG circle
// whose dash pattern has 10,000 or 120,000 entries (16 s and 70 s). A TeX format that
// cannot be loaded ends the run at once. Each case runs once, in a child process whose
// peak resident memory is reported as peak_MB (the process's own start-up included).
#include "child_peak.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_document.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"
#include "util/xml_reader.h"

#include <benchmark/benchmark.h>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <wx/init.h>
#include <wx/log.h>

namespace {

using bench::report_peak;
using bench::run_in_child;

// Little-endian words of a metafile being written.
struct LeWords {
    std::vector<uint8_t> bytes;
    LeWords& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    LeWords& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    LeWords& raw(const std::vector<uint8_t>& v)
    {
        bytes.insert(bytes.end(), v.begin(), v.end());
        return *this;
    }
};

// An EMF+ picture of 100 x 100 mm (4 reference pixels a millimetre): the header, then the
// given EMF+ records, each in a comment of its own, then the end.
class PlusPicture {
public:
    PlusPicture()
    {
        // header: bounds, frame, signature, version, size and count (set last), handles,
        // description, palette, reference device in pixels and millimetres
        out_.u32(1).u32(88).u32(0).u32(0).u32(400).u32(400).u32(0).u32(0).u32(10000).u32(10000);
        out_.u32(0x464D4520).u32(0x10000).u32(0).u32(0).u32(1).u32(0).u32(0).u32(0).u32(1000).u32(1000);
        out_.u32(250).u32(250);
        record(0x4001, 0, LeWords().u32(0xDBC01002).u32(1).u32(96).u32(96).bytes); // EMF+ header
        record(0x4030, 2, LeWords().f32(1).bytes);                                 // page unit: pixel
    }
    void record(uint16_t type, uint16_t flags, std::vector<uint8_t> data)
    {
        data.resize((data.size() + 3) / 4 * 4);
        const auto size = uint32_t(data.size());
        out_.u32(70).u32(8 + 4 + 4 + 12 + size).u32(4 + 12 + size).u32(0x2B464D45);
        out_.u32(uint32_t(type) | uint32_t(flags) << 16).u32(12 + size).u32(size).raw(data);
        ++records_;
    }
    std::vector<uint8_t> finish()
    {
        out_.u32(14).u32(20).u32(0).u32(16).u32(20);
        std::vector<uint8_t> b = out_.bytes;
        for (int i = 0; i < 4; ++i) {
            b[48 + i] = uint8_t(b.size() >> (8 * i));
            b[52 + i] = uint8_t((records_ + 2) >> (8 * i));
        }
        return b;
    }

private:
    LeWords out_;
    uint32_t records_ = 0;
};

// Pictures nested four deep inside the outermost one, each drawing the one below it
// `draws` times over its whole frame; the innermost fills its frame.
std::vector<uint8_t> nested_pictures(int draws)
{
    PlusPicture leaf;
    leaf.record(0x400A, 0x8000, LeWords().u32(0xffff0000).u32(1).f32(0).f32(0).f32(400).f32(400).bytes);
    std::vector<uint8_t> picture = leaf.finish();
    for (int level = 0; level < 4; ++level) {
        PlusPicture outer;
        outer.record(0x4008, 0x0500 | 4,
                     LeWords().u32(0xDBC01002).u32(2).u32(3).u32(uint32_t(picture.size())).raw(picture).bytes);
        for (int i = 0; i < draws; ++i)
            outer.record(
                0x401A, 4,
                LeWords().u32(0xffffffff).u32(2).f32(0).f32(0).f32(400).f32(400).f32(0).f32(0).f32(400).f32(400).bytes);
        picture = outer.finish();
    }
    return picture;
}

// The nested pictures drawn on a page of 100 x 100 mm at 96 dpi.
void BM_DrawNestedPictures(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    const std::vector<uint8_t> emf = nested_pictures(int(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        peak = run_in_child([&] {
            const auto picture = gfx::Metafile::FromEmf(emf);
            if (!picture)
                ::_exit(1);
            gfx::ImageCanvas canvas(378, 378);
            canvas.graphics().DrawImage(*picture, 0, 0, 378, 378);
        });
    }
    report_peak(state, peak);
    state.counters["file_KB"] = double(emf.size()) / 1024.0;
}
BENCHMARK(BM_DrawNestedPictures)->Arg(4)->Arg(40)->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same pictures as the picture of a test header: rendered with the header's rich
// text, then the header drawn on a page.
void BM_RenderHeaderWithNestedPictures(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    const std::vector<uint8_t> emf = nested_pictures(int(state.range(0)));
    std::string rtf = "{\\rtf1 Name:{\\pict\\emfblip\\picw10000\\pich10000\\picwgoal2835\\pichgoal2835 ";
    static const char digits[] = "0123456789abcdef";
    for (const uint8_t b : emf) {
        rtf += digits[b >> 4];
        rtf += digits[b & 15];
    }
    rtf += "}\\par}";
    double peak = 0;
    for (auto _ : state) {
        peak = run_in_child([&] {
            const richtext::Document header = richtext::read_rtf_bytes(rtf);
            double height = 0;
            const auto picture = richtext::render_to_picture(header, 170, &height);
            if (!picture)
                ::_exit(1);
            gfx::ImageCanvas page(794, 1123);
            page.graphics().DrawImage(*picture, 0, 0, 643, height * 96 / 25.4);
        });
    }
    report_peak(state, peak);
}
BENCHMARK(BM_RenderHeaderWithNestedPictures)->Arg(60)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A circle stroked with a dash pattern of `entries` lengths, drawn as svg-render draws.
void BM_DrawCircleOfManyDashes(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
                      "<circle cx=\"100\" cy=\"100\" r=\"90\" style=\"fill:none;stroke:black;stroke-width:1;"
                      "stroke-dasharray:";
    for (int64_t i = 0; i < state.range(0); ++i)
        svg += i == 0 ? "0.0001" : ",0.0001";
    svg += "\"/></svg>";
    double peak = 0;
    for (auto _ : state) {
        peak = run_in_child([&] {
            const qmutil::XmlTree xml = qmutil::read_xml(svg);
            SVG::Document document;
            if (!document.LoadXml(xml.GetRoot()))
                ::_exit(1);
            SVG::GdiplusRenderer builder(nullptr);
            document.Build(builder);
            gfx::ImageCanvas canvas(267, 267);
            canvas.graphics().SetPageUnit(gfx::Unit::Point);
            SVG::GdiplusRenderer renderer(&canvas.graphics());
            document.Draw(renderer);
        });
    }
    report_peak(state, peak);
    state.counters["file_KB"] = double(svg.size()) / 1024.0;
}
BENCHMARK(BM_DrawCircleOfManyDashes)
    ->Arg(10000)
    ->Arg(120000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A run on a TeX format whose bytes are damaged past its first quarter: the run fails with
// the reason at once (the question it typesets fails, instead of being drawn empty).
void BM_RunTexOnDamagedFormat(benchmark::State& state)
{
    std::ifstream in(std::string(QM_DATA_DIR) + "/quizmint.fmt", std::ios::binary);
    std::string format((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (format.empty()) {
        state.SkipWithError("the format is not built");
        return;
    }
    for (std::size_t i = format.size() / 4; i < format.size(); i += 997)
        format[i] = char(format[i] ^ 0x5a);
    double peak = 0;
    for (auto _ : state) {
        peak = run_in_child([&] {
            texwx::load_format_bytes(format);
            try {
                texwx::run_tex(std::string("Question."), 150);
            } catch (const texwx::TexFormatError&) {
                return;
            }
            ::_exit(1);
        });
    }
    report_peak(state, peak);
}
BENCHMARK(BM_RunTexOnDamagedFormat)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
