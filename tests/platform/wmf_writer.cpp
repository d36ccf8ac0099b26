/*
 * Builds a Windows metafile as little-endian bytes for tests. The constructor can write a
 * placeable header with its checksum. It then writes a standard header whose size, object count
 * and largest-record fields start as zero. Each record helper packs its parameters and passes them
 * to words or bytes, which add the size and function and update the running largest size and
 * object count. finish copies the buffer, adds the end record and fills in those three header
 * fields. Records appear in the order they are called.
 */
#include "wmf_writer.h"

#include <algorithm>

namespace qmtest {

namespace {

// Writes the low 16 bits of x, low byte first, and drops the higher bits. A negative int16 cast to
// a word therefore comes out in two's complement.
void put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

// Writes the low word first, so 0x00CC0020 becomes the bytes 20 00 CC 00.
void put32(std::vector<uint8_t>& v, uint32_t x)
{
    put16(v, x & 0xffff);
    put16(v, x >> 16);
}

// Overwrites four bytes already present in v at offset at, low byte first, so the caller must have
// reserved them.
void patch32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

} // namespace

WmfWriter::WmfWriter(std::optional<WmfBox> placeable)
{
    // The placeable header is 22 bytes: the key, a zero word, the box, units per inch, a zero
    // 32-bit field and a checksum. The standard header then starts at offset 22 instead of 0.
    if (placeable) {
        put32(out_, 0x9AC6CDD7);
        put16(out_, 0);
        for (int16_t v : {placeable->left, placeable->top, placeable->right, placeable->bottom})
            put16(out_, uint16_t(v));
        put16(out_, placeable->units_per_inch);
        put32(out_, 0);
        uint16_t sum = 0;
        // The checksum is the XOR of the ten words written so far (bytes 0 to 19), read back low
        // byte first from out_.
        for (size_t i = 0; i < 20; i += 2)
            sum ^= uint16_t(out_[i] | (out_[i + 1] << 8));
        put16(out_, sum);
    }
    // finish patches fields relative to this offset, and the size field counts words from here, so
    // the placeable header is never part of that size.
    header_at_ = out_.size();
    put16(out_, 1);     // in memory
    put16(out_, 9);     // header words
    put16(out_, 0x300); // version
    put32(out_, 0);     // size in words: at the end
    put16(out_, 0);     // objects: at the end
    put32(out_, 0);     // largest record: at the end
    // This last word makes the standard header nine words (18 bytes), the count written above.
    put16(out_, 0);
}

// The size in words covers the 32-bit size and 16-bit function (3 words) plus the padded
// parameters. For example, 5 parameter bytes pad to 6, giving 3 + 3 = 6 words. The padding goes on
// a copy, so the caller's vector is unchanged.
void WmfWriter::bytes(uint16_t function, const std::vector<uint8_t>& params)
{
    std::vector<uint8_t> p = params;
    if (p.size() % 2)
        p.push_back(0);
    uint32_t size = uint32_t(3 + p.size() / 2);
    largest_ = std::max(largest_, size);
    put32(out_, size);
    put16(out_, function);
    // The parameters follow the function word directly. Each of the seven listed codes, among them
    // this file's pen, font, brush and region codes, raises the object count written at finish.
    // Selects and deletes leave it unchanged.
    out_.insert(out_.end(), p.begin(), p.end());
    // every creation takes a slot; counting them all is enough for the header
    if (function == 0x02FA || function == 0x02FB || function == 0x02FC || function == 0x06FF || function == 0x0142 ||
        function == 0x00F7 || function == 0x01F9)
        ++objects_;
}

// Each int keeps only its low 16 bits, so values from -32768 to 65535 encode as written; the
// record then goes through bytes.
void WmfWriter::words(uint16_t function, const std::vector<int>& params)
{
    std::vector<uint8_t> p;
    for (int v : params)
        put16(p, uint16_t(v));
    bytes(function, p);
}

void WmfWriter::window(int16_t org_x, int16_t org_y, int16_t ext_x, int16_t ext_y)
{
    // The origin and extent records each store y before x.
    words(0x020B, {org_y, org_x});
    words(0x020C, {ext_y, ext_x});
}

void WmfWriter::create_pen(uint16_t style, int16_t width, uint32_t colorref)
{
    // The width is followed by a zero word, then the colour split into low and high words:
    // kWmfBlue, 0xff0000, gives 0x0000 then 0x00ff.
    words(0x02FA, {style, width, 0, int(colorref & 0xffff), int(colorref >> 16)});
}

void WmfWriter::create_brush(uint16_t style, uint32_t colorref)
{
    // Writes the style, the colour as two words, then a trailing zero word.
    words(0x02FC, {style, int(colorref & 0xffff), int(colorref >> 16), 0});
}

void WmfWriter::create_font(int16_t height, int16_t weight, const std::string& face, uint8_t charset,
                            int16_t escapement)
{
    std::vector<uint8_t> p;
    // These are five words (10 bytes): height, a zero, the escapement twice, then the weight.
    for (int v : {int(height), 0, int(escapement), int(escapement), int(weight)})
        put16(p, uint16_t(v));
    // Eight single bytes follow, with the charset fourth, bringing the fixed part to 18 bytes.
    for (uint8_t b : {0, 0, 0, int(charset), 0, 0, 0, 0})
        p.push_back(b);
    // Keeping at most 31 characters and padding to 18 + 32 bytes means the 32-byte face field
    // always ends in at least one zero byte; longer names are cut.
    std::string name = face.substr(0, 31);
    p.insert(p.end(), name.begin(), name.end());
    p.resize(18 + 32, 0);
    bytes(0x02FB, p);
}

void WmfWriter::create_region(const std::vector<std::vector<int16_t>>& rects)
{
    std::vector<uint8_t> p;
    int16_t l = 0, t = 0, r = 0, b = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const auto& rc = rects[i];
        // Each rectangle is read as {left, top, right, bottom} and must have at least four values.
        // The first sets the bounding box and later ones widen it: {0,0,10,10} and {5,5,20,8} give
        // 0,0,20,10. With no rectangles the box stays all zero.
        l = i ? std::min(l, rc[0]) : rc[0];
        t = i ? std::min(t, rc[1]) : rc[1];
        r = i ? std::max(r, rc[2]) : rc[2];
        b = i ? std::max(b, rc[3]) : rc[3];
    }
    // Eleven header words, with the rectangle count sixth and the bounding box last.
    for (int v : {0, 6, 0, 0, 0, int(rects.size()), 0, int(l), int(t), int(r), int(b)})
        put16(p, uint16_t(v));
    // Each rectangle becomes one six-word scan: 2, top, bottom, left, right, 2.
    for (const auto& rc : rects)
        for (int v : {2, int(rc[1]), int(rc[3]), int(rc[0]), int(rc[2]), 2})
            put16(p, uint16_t(v));
    bytes(0x06FF, p);
}

void WmfWriter::select(uint16_t index)
{
    words(0x012D, {index});
}
void WmfWriter::delete_object(uint16_t index)
{
    words(0x01F0, {index});
}
void WmfWriter::rectangle(int16_t l, int16_t t, int16_t r, int16_t b)
{
    // Stored as bottom, right, top, left, so rectangle(1, 2, 3, 4) writes 4, 3, 2, 1.
    words(0x041B, {b, r, t, l});
}
void WmfWriter::ellipse(int16_t l, int16_t t, int16_t r, int16_t b)
{
    words(0x0418, {b, r, t, l});
}
void WmfWriter::move_to(int16_t x, int16_t y)
{
    words(0x0214, {y, x});
}
void WmfWriter::line_to(int16_t x, int16_t y)
{
    words(0x0213, {y, x});
}

void WmfWriter::polygon(const std::vector<std::pair<int16_t, int16_t>>& pts)
{
    std::vector<uint8_t> p;
    // The point count comes first, then each point with x before y, unlike the single-point
    // records.
    put16(p, uint16_t(pts.size()));
    for (auto [x, y] : pts) {
        put16(p, uint16_t(x));
        put16(p, uint16_t(y));
    }
    bytes(0x0324, p);
}

void WmfWriter::polyline(const std::vector<std::pair<int16_t, int16_t>>& pts)
{
    std::vector<uint8_t> p;
    put16(p, uint16_t(pts.size()));
    for (auto [x, y] : pts) {
        put16(p, uint16_t(x));
        put16(p, uint16_t(y));
    }
    bytes(0x0325, p);
}

void WmfWriter::text_out(int16_t x, int16_t y, const std::string& text)
{
    std::vector<uint8_t> p;
    // The length comes first, then the string's bytes padded to an even count, then y and x after
    // the text.
    put16(p, uint16_t(text.size()));
    p.insert(p.end(), text.begin(), text.end());
    if (p.size() % 2)
        p.push_back(0);
    put16(p, uint16_t(y));
    put16(p, uint16_t(x));
    bytes(0x0521, p);
}

void WmfWriter::ext_text_out(int16_t x, int16_t y, uint16_t options, const std::string& text,
                             const std::vector<int16_t>& dx, std::optional<std::vector<int16_t>> rect)
{
    std::vector<uint8_t> p;
    // The optional rectangle words follow exactly as passed, so callers must give them in the
    // file's order.
    for (int v : {int(y), int(x), int(text.size()), int(options)})
        put16(p, uint16_t(v));
    if (rect)
        for (int16_t v : *rect)
            put16(p, uint16_t(v));
    p.insert(p.end(), text.begin(), text.end());
    // Padding keeps the dx words on even offsets; dx goes out as given, one word per entry.
    if (p.size() % 2)
        p.push_back(0);
    for (int16_t d : dx)
        put16(p, uint16_t(d));
    bytes(0x0A32, p);
}

void WmfWriter::stretch_dib(int16_t x, int16_t y, int16_t w, int16_t h, int16_t bw, int16_t bh,
                            const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> p;
    put32(p, 0x00CC0020); // SRCCOPY
    put16(p, 0);          // DIB_RGB_COLORS
    // Source height and width, a zero source origin, then destination height, width, y and x, each
    // in reverse of the argument order.
    for (int v : {int(bh), int(bw), 0, 0, int(h), int(w), int(y), int(x)})
        put16(p, uint16_t(v));
    // BITMAPINFOHEADER, 32 bits, bottom-up rows
    put32(p, 40);
    // Width and height are written as positive numbers, which makes the rows bottom-up; that is
    // why the row loop below runs backwards.
    put32(p, uint32_t(bw));
    put32(p, uint32_t(bh));
    put16(p, 1);
    put16(p, 32);
    // Six zero fields complete the 40-byte header: 4+4+4+2+2 bytes, plus 24.
    for (int i = 0; i < 6; ++i)
        put32(p, 0);
    // pixels must hold bw*bh values, top row first, and the last row is written first. For a 2 by
    // 2 bitmap the order is pixels 2, 3, 0, 1.
    for (int row = bh - 1; row >= 0; --row)
        for (int col = 0; col < bw; ++col)
            put32(p, pixels[size_t(row) * size_t(bw) + size_t(col)]);
    bytes(0x0F43, p);
}

std::vector<uint8_t> WmfWriter::finish()
{
    // Working on a copy leaves out_ untouched, so more records can follow and finish can be called
    // again.
    std::vector<uint8_t> out = out_;
    put32(out, 3); // the end record
    put16(out, 0);
    // The size counts words from the standard header through the end record. With no placeable
    // header and no records, 18 + 6 bytes give 12 words.
    patch32(out, header_at_ + 6, uint32_t((out.size() - header_at_) / 2));
    // The object count and the largest record size go in at offsets 10 and 12 of the standard
    // header.
    out[header_at_ + 10] = uint8_t(objects_);
    out[header_at_ + 11] = uint8_t(objects_ >> 8);
    patch32(out, header_at_ + 12, largest_);
    return out;
}

} // namespace qmtest
