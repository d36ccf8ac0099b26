// qmtool emf-draw: writes a simple enhanced metafile (text and lines) from a plain
// description, so the sample database's pictures are made from readable sources.
//
// Description lines (millimetres, "#" starts a comment):
//   size W H                        picture frame (first)
//   font HEIGHT [bold] [italic] [serif|sans|mono]
//   text X Y rest of the line       the text's baseline starts at (X, Y)
//   line X1 Y1 X2 Y2
//   width W                         pen width for lines
#include "command_registry.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// With the reference device in the header set to 2100 by 2970 pixels over 210 by 297 mm, one
// millimetre is 10 device units. So a 12.5 mm coordinate becomes 125.
constexpr int kUnitsPerMm = 10; // device units of the reference device

// Builds the whole metafile in memory. The header must be the first record. Each later record is
// appended in call order, and finish() patches the header's totals. The records field counts every
// record written, header included.
struct EmfOut {
    std::vector<std::uint8_t> bytes;
    std::uint32_t records = 0;
    std::int32_t right = 0, bottom = 0;

    static void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
    {
        for (int i = 0; i < 4; ++i)
            v.push_back(std::uint8_t(x >> (8 * i)));
    }
    static void put16(std::vector<std::uint8_t>& v, std::uint16_t x)
    {
        v.push_back(std::uint8_t(x));
        v.push_back(std::uint8_t(x >> 8));
    }
    // Parameters are padded with zeros to a multiple of four bytes. The stored size covers the
    // 8-byte type and size prefix too. For example, 6 parameter bytes become 8, and the record's
    // size is 16.
    void record(std::uint32_t type, std::vector<std::uint8_t> params)
    {
        while (params.size() % 4)
            params.push_back(0);
        put32(bytes, type);
        put32(bytes, std::uint32_t(params.size() + 8));
        bytes.insert(bytes.end(), params.begin(), params.end());
        ++records;
    }
    void words(std::uint32_t type, std::initializer_list<std::int32_t> params)
    {
        std::vector<std::uint8_t> p;
        for (auto w : params)
            put32(p, std::uint32_t(w));
        record(type, p);
    }
    // The bounds are in device units, inclusive, hence the minus one. The frame is in hundredths
    // of a millimetre. An 80 by 60 mm picture gives bounds 0,0 to 799,599 and a frame of 8000 by
    // 6000.
    void header(double wMm, double hMm)
    {
        const auto w = std::int32_t(wMm * 100), h = std::int32_t(hMm * 100);
        right = std::int32_t(wMm * kUnitsPerMm);
        bottom = std::int32_t(hMm * kUnitsPerMm);
        std::vector<std::uint8_t> p;
        for (std::int32_t v : {0, 0, right - 1, bottom - 1, 0, 0, w, h})
            put32(p, std::uint32_t(v));
        put32(p, 0x464D4520); // " EMF"
        put32(p, 0x10000);
        put32(p, 0); // total bytes, set at the end
        put32(p, 0); // records, set at the end
        put16(p, 8); // handles
        put16(p, 0);
        put32(p, 0);
        put32(p, 0);
        put32(p, 0); // description, palette
        put32(p, 2100);
        put32(p, 2970); // reference device in pixels
        put32(p, 210);
        put32(p, 297); // and in millimetres
        record(1, p);
    }
    // Appends the closing record, then writes the file length and record count into the header's
    // zeroed slots.
    std::vector<std::uint8_t> finish()
    {
        words(14, {0, 16, 20});
        auto set32 = [&](std::size_t at, std::uint32_t x) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = std::uint8_t(x >> (8 * i));
        };
        // The header record's 8-byte prefix, 32 bytes of bounds and frame, the signature and the
        // version put the total-bytes field at offset 48 and the record count at 52.
        set32(48, std::uint32_t(bytes.size()));
        set32(52, records);
        return bytes;
    }
};

// The whole word must parse, with no trailing characters, and lie strictly between -10000 and
// 10000. NaN and infinities fail that range test.
bool number(const std::string& text, double& out)
{
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && out > -10000 && out < 10000;
}

// Rounds half away from zero: 1.25 mm becomes 12.5 + 0.5, truncated to 13, and -1.25 mm becomes
// -13.
std::int32_t units(double mm)
{
    return std::int32_t(mm * kUnitsPerMm + (mm >= 0 ? 0.5 : -0.5));
}

// UTF-8 to UTF-16 code units (BMP only; anything else becomes "?").
std::u16string utf16(const std::string& s)
{
    std::u16string out;
    // Continuation bytes are taken by their low six bits only. A lead byte whose sequence would
    // run past the end, or an unknown lead byte, yields one "?". A four-byte lead skips four bytes
    // and also yields one "?".
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        char32_t cp = '?';
        std::size_t n = 1;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < s.size())
            cp = char32_t(c & 0x1F) << 6 | (s[i + 1] & 0x3F), n = 2;
        else if ((c & 0xF0) == 0xE0 && i + 2 < s.size())
            cp = char32_t(c & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F), n = 3;
        else
            n = (c & 0xF8) == 0xF0 ? 4 : 1;
        out.push_back(cp <= 0xFFFF ? char16_t(cp) : u'?');
        i += n;
    }
    return out;
}

// The fixed part of the parameters is 68 bytes, so the string starts 76 bytes into the record. A
// 3-character string adds 6 bytes, padded to 8, which gives a record of 84 bytes.
void text_record(EmfOut& emf, std::int32_t x, std::int32_t y, const std::u16string& s)
{
    std::vector<std::uint8_t> p;
    for (int i = 0; i < 4; ++i)
        EmfOut::put32(p, 0); // bounds
    EmfOut::put32(p, 1);     // GM_COMPATIBLE
    EmfOut::put32(p, 0);     // exScale
    EmfOut::put32(p, 0);     // eyScale
    EmfOut::put32(p, std::uint32_t(x));
    EmfOut::put32(p, std::uint32_t(y));
    EmfOut::put32(p, std::uint32_t(s.size()));
    EmfOut::put32(p, 8 + 68); // string offset from the record start
    EmfOut::put32(p, 0);      // options
    for (int i = 0; i < 4; ++i)
        EmfOut::put32(p, 0); // clip rectangle
    EmfOut::put32(p, 0);     // no spacing array
    for (char16_t c : s)
        EmfOut::put16(p, std::uint16_t(c));
    emf.record(84, p);
}

// The height is stored negated in device units, so 3.5 mm gives -35. The face name fills 32 UTF-16
// units by widening each byte, which fits the ASCII face names chosen in run_emf_draw. Unused
// units stay zero.
void font_record(EmfOut& emf, std::uint32_t handle, double heightMm, bool bold, bool italic, const std::string& face)
{
    std::vector<std::uint8_t> p;
    EmfOut::put32(p, handle);
    EmfOut::put32(p, std::uint32_t(-units(heightMm)));
    for (int i = 0; i < 3; ++i)
        EmfOut::put32(p, 0);
    EmfOut::put32(p, bold ? 700 : 400);
    p.push_back(italic ? 1 : 0);
    for (int i = 0; i < 7; ++i)
        p.push_back(0);
    for (std::size_t i = 0; i < 32; ++i)
        EmfOut::put16(p, i < face.size() ? std::uint16_t(static_cast<unsigned char>(face[i])) : 0);
    emf.record(82, p);
}

int run_emf_draw(const std::vector<std::string>& args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qmtool emf-draw DESCRIPTION.txt OUT.emf\n");
        return 2;
    }
    std::ifstream in(args[1]);
    if (!in) {
        std::fprintf(stderr, "emf-draw: cannot read '%s'\n", args[1].c_str());
        return 1;
    }
    EmfOut emf;
    bool sized = false;
    // Every font and every line takes a new handle number, counted from 1.
    std::uint32_t nextHandle = 1;
    double penWidth = 0.3;
    std::string line;
    int lineNo = 0;
    // Reports the file name and current line number, then returns exit status 1. After the loop,
    // lineNo is the last line read.
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "emf-draw: %s:%d: %s\n", args[1].c_str(), lineNo, why);
        return 1;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string op;
        // Blank lines and lines whose first word begins with "#" are skipped; a "#" after a
        // command's words is not treated specially.
        if (!(words >> op) || op[0] == '#')
            continue;
        std::vector<double> n;
        // Reads exactly count numbers from the rest of the line. Words after them are ignored, so
        // "size 80 60 extra" is accepted.
        auto numbers = [&](std::size_t count) {
            n.assign(count, 0);
            for (std::size_t i = 0; i < count; ++i) {
                std::string w;
                if (!(words >> w) || !number(w, n[i]))
                    return false;
            }
            return true;
        };
        if (op == "size") {
            // "size" is accepted once only, and it writes the header plus the drawing state that
            // every later record relies on.
            if (sized || !numbers(2) || n[0] <= 0 || n[1] <= 0)
                return fail("bad size");
            emf.header(n[0], n[1]);
            emf.words(17, {1});  // MM_TEXT
            emf.words(18, {1});  // transparent text background
            emf.words(24, {0});  // black text
            emf.words(22, {24}); // text aligned at its baseline
            sized = true;
            continue;
        }
        if (!sized)
            return fail("size must come first");
        if (op == "font") {
            double height = 0;
            std::string w;
            if (!(words >> w) || !number(w, height) || height <= 0)
                return fail("bad font height");
            bool bold = false, italic = false;
            std::string face = "Times New Roman";
            while (words >> w) {
                if (w == "bold")
                    bold = true;
                else if (w == "italic")
                    italic = true;
                else if (w == "sans")
                    face = "Arial";
                else if (w == "mono")
                    face = "Courier New";
                else if (w != "serif")
                    return fail("unknown font word");
            }
            // The new font is selected as soon as it is made, so it applies to every later "text"
            // until the next "font".
            const std::uint32_t handle = nextHandle++;
            font_record(emf, handle, height, bold, italic, face);
            emf.words(37, {std::int32_t(handle)});
        } else if (op == "width") {
            if (!numbers(1) || n[0] < 0)
                return fail("bad width");
            penWidth = n[0];
        } else if (op == "line") {
            if (!numbers(4))
                return fail("bad line");
            // Each line gets its own pen in the current width, for example the default 0.3 mm as 3
            // units. It is drawn from (X1, Y1) to (X2, Y2), and the handle is released after the
            // stock pen is put back.
            const std::uint32_t handle = nextHandle++;
            emf.words(38, {std::int32_t(handle), 0, units(penWidth), 0, 0}); // solid black pen
            emf.words(37, {std::int32_t(handle)});
            emf.words(27, {units(n[0]), units(n[1])});
            emf.words(54, {units(n[2]), units(n[3])});
            emf.words(37, {std::int32_t(0x80000007)}); // stock black pen again
            emf.words(40, {std::int32_t(handle)});
        } else if (op == "text") {
            if (!numbers(2))
                return fail("bad text position");
            std::string rest;
            std::getline(words, rest);
            // Only leading spaces are stripped, so the text keeps inner and trailing spaces, and
            // an empty remainder writes an empty string.
            const auto start = rest.find_first_not_of(' ');
            text_record(emf, units(n[0]), units(n[1]), utf16(start == std::string::npos ? "" : rest.substr(start)));
        } else {
            return fail("unknown command");
        }
    }
    if (!sized)
        return fail("no size");
    const auto bytes = emf.finish();
    std::ofstream out(args[2], std::ios::binary);
    // One write of the whole buffer; the stream state checked next covers both opening and
    // writing.
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.good()) {
        std::fprintf(stderr, "emf-draw: cannot write '%s'\n", args[2].c_str());
        return 1;
    }
    return 0;
}

} // namespace

QMTOOL_COMMAND("emf-draw", "emf-draw DESCRIPTION.txt OUT.emf - write a metafile of text and lines", run_emf_draw);
