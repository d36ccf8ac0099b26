// Writes the EMF fixtures the tests use into a folder: the seed corpus of the EMF fuzz
// target and pictures to look at with qmtool render-emf.
#include "emf_program_pictures.h"
#include "emf_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <climits>
#include <map>
#include <string>

using qmtest::EmfWriter;

namespace {

// Each fixture is built in its own block with its own writer, so handles and records never carry
// over from one file to the next; the map is keyed by file name.
std::map<std::string, std::vector<uint8_t>> samples()
{
    std::map<std::string, std::vector<uint8_t>> out;
    {
        // The default device has 4 pixels per millimetre, so this frame gives bounds of 200 by 120
        // device pixels.
        EmfWriter w(5000, 3000);
        // Objects are created under a handle and then selected before drawing. Colours here are
        // COLORREF values with red in the low byte, which is why kRedRef is 0x0000ff.
        w.create_brush(1, 0, qmtest::kRedRef);
        w.select(1);
        w.create_pen(2, 0, 8, qmtest::kBlack);
        w.select(2);
        w.rectangle(10, 10, 90, 70);
        w.ellipse(100, 10, 190, 100);
        w.move_to(10, 110);
        w.line_to(190, 110);
        out["shapes.emf"] = w.finish();
    }
    {
        EmfWriter w(6000, 2000);
        // Each font gets a new handle and must be selected before its text. Negative heights are
        // used throughout, and the third font also passes an escapement.
        w.create_font(1, -40, 400, false, "Times New Roman");
        w.select(1);
        w.words(18, {1});
        w.text(10, 10, u"x + 2 = 5");
        w.create_font(2, -40, 700, true, "Arial");
        w.select(2);
        w.words(24, {int32_t(qmtest::kBlueRef)});
        w.text(150, 10, u"Bold");
        w.create_font(3, -24, 400, false, "Times New Roman", 300); // turned 30 degrees
        w.select(3);
        w.text(20, 48, u"slope");
        out["text.emf"] = w.finish();
    }
    {
        EmfWriter w(4000, 4000);
        w.words(17, {8});
        w.words(9, {1000, -1000});
        w.words(11, {160, 160});
        w.words(12, {0, 160});
        w.create_pen(1, 0, 10, qmtest::kBlueRef);
        w.select(1);
        w.polyline({{0, 0}, {250, 900}, {500, 100}, {750, 600}, {1000, 0}});
        // Unlike the COLORREF constants, these pixels are 0x00RRGGBB. The 2x2 bitmap is red and
        // green over blue and white, stretched to a 300-unit square at (600, 700).
        w.stretch_dib(600, 700, 300, 300, 2, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff});
        out["mapping.emf"] = w.finish();
    }
    {
        EmfWriter w(3000, 3000);
        // The triangle is recorded as a path and closed. The green brush is selected only after
        // EndPath, yet it still fills the path when StrokeAndFillPath draws it.
        w.words(59, {}); // BeginPath
        w.move_to(10, 10);
        w.line_to(110, 10);
        w.line_to(60, 110);
        w.words(61, {}); // CloseFigure
        w.words(60, {}); // EndPath
        w.create_brush(1, 0, qmtest::kGreenRef);
        w.select(1);
        w.words(63, {0, 0, 0, 0}); // StrokeAndFillPath
        w.words(30, {0, 0, 60, 120});
        w.create_brush(2, 0, qmtest::kBlack);
        w.select(2);
        w.ellipse(10, 70, 110, 115);
        out["path_clip.emf"] = w.finish();
    }
    {
        EmfWriter w(4000, 4000);
        w.create_brush(1, 0, qmtest::kBlack);
        w.select(1);
        w.rectangle(0, 0, 80, 160);
        w.create_brush(2, 0, qmtest::kRedRef);
        w.select(2);
        w.bitblt(0, 0, 160, 80, 0x005A0049); // brush xor picture
        w.words(20, {7});                    // xor pen
        w.create_pen(3, 0, 8, qmtest::kWhite);
        w.select(3);
        w.move_to(0, 120);
        w.line_to(160, 120);
        w.words(15, {150, 150, int32_t(qmtest::kBlueRef)}); // one pixel
        w.words(25, {int32_t(qmtest::kGreenRef)});
        w.text(0, 0, u"", {}, 2, {100, 100, 140, 140}); // opaque, no characters
        w.bitblt(0, 0, 160, 160, 0x00AA0029);           // leaves everything
        out["raster_ops.emf"] = w.finish();
    }
    {
        // EMF+ only: page transform, a solid brush, a path, a font, a rectangle fill and a string
        auto words = [](std::initializer_list<uint32_t> v) {
            std::vector<uint8_t> b;
            for (uint32_t x : v)
                for (int i = 0; i < 4; ++i)
                    b.push_back(uint8_t(x >> (8 * i)));
            return b;
        };
        const uint32_t one = 0x3f800000, v = 0xDBC01002;
        EmfWriter w(4000, 4000);
        // dual is false, so only the EMF+ records draw this picture.
        w.plus_header(false);
        w.plus(0x4030, 2, words({one}));
        w.plus(0x4008, 0x0100, words({v, 0, 0xff2040c0}));
        // Each compressed point word holds x in its low 16 bits and y in its high 16, giving the
        // points (0,0), (80,0) and (80,80).
        auto path = words({v, 3, 0x4000}); // compressed points
        for (uint32_t p : {0x00000000u, 0x00000050u, 0x00500050u})
            path.insert(path.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
        // One byte per point follows the points, then a zero.
        path.insert(path.end(), {0, 1, 0x81, 0});
        w.plus(0x4008, 0x0301, path);
        w.plus(0x4014, 1, words({0}));
        w.plus(0x400A, 0xC000, words({0xffc00000, 1, 0x00100010, 0x00200020}));
        auto font = words({v, 0x41a00000, 2, 1, 0, 5});
        // Each ASCII character becomes one UTF-16 unit; the 5 in the preceding words is the length
        // of "Arial".
        for (char c : std::string("Arial"))
            font.insert(font.end(), {uint8_t(c), 0});
        w.plus(0x4008, 0x0602, font);
        auto text = words({0xff000000, 0xffffffff, 3, 0x41200000, 0x42c80000, 0, 0});
        // Encoded the same way as the font name, with 3, the length of "x=2", given in the words
        // before it.
        for (char c : std::string("x=2"))
            text.insert(text.end(), {uint8_t(c), 0});
        w.plus(0x401C, 0x8002, text);
        out["emf_plus.emf"] = w.finish();
    }
    {
        // One gradient triangle with its corners at -2^31 and 2^31 - 1.
        EmfWriter w(3000, 3000);
        // The record is spelled out by hand through bytes(): zero bounds, 3 vertices, 1 triangle
        // in mode 2, then each vertex as x, y and two words of two 16-bit channels each, and
        // finally the indices 0, 1 and 2.
        std::vector<int32_t> words = {0, 0, 0, 0, 3, 1, 2};
        words.insert(words.end(), {INT32_MIN, INT32_MIN, 0xff00, 0, INT32_MAX, INT32_MIN, 0, 0xff00});
        words.insert(words.end(), {0, INT32_MAX, 0xff00, 0, 0, 1, 2});
        std::vector<uint8_t> bytes;
        // The cast to unsigned makes the shifts well defined for negative words such as INT32_MIN.
        for (int32_t word : words)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(uint32_t(word) >> (8 * i)));
        w.bytes(118, bytes);
        out["gradient_far_triangle.emf"] = w.finish();
    }
    // map::merge leaves an entry in the source when its name already exists, so a sample written
    // above takes the place of a program picture with the same name.
    out.merge(qmtest::emf_program_pictures());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 on wrong usage and 1 when a write fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Creates any missing parent folders and accepts a folder that already exists.
    std::filesystem::create_directories(argv[1]);
    for (const auto& [name, bytes] : samples()) {
        std::ofstream f(std::filesystem::path(argv[1]) / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The stream state is checked after each file, and the first failed write ends the run,
        // leaving the files already written in place.
        if (!f)
            return 1;
    }
    return 0;
}
