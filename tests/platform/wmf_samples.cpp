// Writes WMF fixtures into a folder: the seed corpus of the WMF fuzz target and pictures
// to look at with qmtool render-emf (which reads Windows metafiles too).
#include "emf_writer.h"
#include "wmf_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using qmtest::WmfBox;
using qmtest::WmfWriter;

namespace {

// Builds each fixture's bytes keyed by file name. The map keeps them in name order for main.
std::map<std::string, std::vector<uint8_t>> samples()
{
    std::map<std::string, std::vector<uint8_t>> out;
    {
        // 2000 x 1200 units at 1440 an inch.
        WmfWriter w(WmfBox{0, 0, 2000, 1200, 1440});
        w.create_brush(0, qmtest::kWmfRed);
        w.select(0);
        // The pen lands in slot 1, after the brush in slot 0.
        w.create_pen(0, 20, qmtest::kWmfBlack);
        w.select(1);
        w.rectangle(100, 100, 900, 700);
        w.ellipse(1000, 100, 1900, 1000);
        // Stored as corner height, corner width, bottom, right, top, left.
        w.words(0x061C, {100, 100, 1100, 900, 800, 100});                // rounded rectangle
        // Stored as end point, start point (y before x), then bottom 1150, right 1900, top 700,
        // left 1100.
        w.words(0x081A, {1000, 1500, 800, 1900, 1150, 1900, 700, 1100}); // pie
        w.move_to(100, 1100);
        w.line_to(1900, 1100);
        out["shapes.wmf"] = w.finish();
    }
    {
        WmfWriter w;
        // No placeable header: map mode 8 and the window decide the size.
        w.words(0x0103, {8});
        w.window(0, 0, 3000, 1000);
        w.create_font(-300, 400, "Times New Roman");
        w.select(0);
        w.words(0x0102, {1});
        // Byte 0x80 is the euro sign under the default charset.
        w.text_out(100, 100, "x + 2 = 5 \x80");
        w.create_font(-300, 700, "Symbol", 2);
        w.select(1);
        w.ext_text_out(1800, 100, 0, "abp\xb7", {150, 150, 150, 150});
        w.create_font(-200, 400, "Arial", 0, 300);
        w.select(2);
        // The colour's low word 0 comes first, then the high word 0xff, giving 0xff0000.
        w.words(0x0209, {0, 0xff}); // blue text
        w.ext_text_out(200, 800, 6, "slope", {}, std::vector<int16_t>{150, 500, 900, 900});
        out["text.wmf"] = w.finish();
    }
    {
        WmfWriter w;
        w.window(0, 1000, 1000, -1000); // y up
        w.create_pen(0, 10, qmtest::kWmfBlue);
        w.select(0);
        w.polyline({{0, 0}, {250, 900}, {500, 100}, {750, 600}, {1000, 0}});
        // A negative height with y up.
        w.stretch_dib(600, 700, 300, -300, 2, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff});
        w.create_region({{50, 50, 300, 200}, {400, 250, 500, 400}});
        w.create_brush(0, qmtest::kWmfGreen);
        // Region slot 1, brush slot 2.
        w.words(0x0228, {1, 2});            // fill the region with the green brush
        w.words(0x001E, {});                // SaveDC
        // Stored bottom, right, top, left: y 0 to 500, which is the lower half with y up.
        w.words(0x0416, {500, 1000, 0, 0}); // clip to the lower half (y up)
        w.create_brush(0, qmtest::kWmfRed);
        // The red brush took slot 3.
        w.select(3);
        w.ellipse(300, 300, 700, 700);
        w.words(0x0127, {-1});
        // Two polygons of three points each, then their six points.
        w.words(0x0538, {2, 3, 3, 800, 200, 900, 200, 850, 300, 800, 400, 900, 400, 850, 500});
        out["mapping.wmf"] = w.finish();
    }
    { // converted from an EMF that it carries in one comment escape
        qmtest::EmfWriter e(3000, 2000);
        e.create_brush(1, 0, qmtest::kGreenRef);
        e.select(1);
        e.ellipse(10, 10, 200, 150);
        const std::vector<uint8_t> emf = e.finish();
        WmfWriter w(WmfBox{0, 0, 1700, 1134, 1440});
        w.create_brush(0, qmtest::kWmfGreen);
        w.select(0);
        w.ellipse(0, 0, 1700, 1134);
        std::vector<uint8_t> p;
        auto u16 = [&](uint32_t v) {
            p.push_back(uint8_t(v));
            p.push_back(uint8_t(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xffff);
            u16(v >> 16);
        };
        for (uint32_t v : {0x000Fu, uint32_t(34 + emf.size())})
            u16(v);
        for (uint32_t v : {0x43464D57u, 1u, 0x10000u})
            u32(v);
        u16(0);
        for (uint32_t v : {0u, 1u, uint32_t(emf.size()), 0u, uint32_t(emf.size())})
            u32(v);
        p.insert(p.end(), emf.begin(), emf.end());
        w.bytes(0x0626, p);
        out["emf_inside.wmf"] = w.finish();
    }
    return out;
}

} // namespace

// Exits with 2 on wrong arguments and 1 if a file cannot be written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const auto& [name, bytes] : samples()) {
        std::ofstream f(std::filesystem::path(argv[1]) / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f)
            return 1;
    }
    return 0;
}
