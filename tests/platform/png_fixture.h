#pragma once
// PNG files written for tests: a blank (or black) 1-bit grey picture of any size, deflated
// row by row so that a picture of gigapixels takes kilobytes and no more memory to write.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace png_fixture {

inline void put32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xff);
}

inline void chunk(std::string& out, const char* type, const std::string& data)
{
    put32(out, uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

inline std::string blank_1bit(uint32_t width, uint32_t height, bool black = false)
{
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x01\x00\x00\x00\x00", 5); // depth 1, grey, deflate, no filter, not interlaced
    chunk(out, "IHDR", header);

    z_stream z{};
    deflateInit(&z, 9);
    std::vector<unsigned char> row(1 + (width + 7) / 8, black ? 0x00 : 0xff);
    row[0] = 0; // filter: none
    std::string compressed;
    std::vector<unsigned char> buffer(1 << 16);
    for (uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : uInt(row.size());
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", "");
    return out;
}

inline std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace png_fixture
